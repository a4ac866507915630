#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"

// How an error about content or input is written, in one place for the engine, the framework and the
// game: the text is formatted with fmt (never glued with +), names its place in one of the forms below
// (a component, a file, a field, an asset), quotes what came from the file bounded (Cut, Excerpt) and a
// secret only masked (MaskSecret). A log line keeps its wording once tests or players rely on it.

namespace Engine {

class Component;

/// A content value quoted in an error text: formatted as a bounded excerpt (JsonExcerpt), so a huge or
/// deep value is never written out whole.
struct Excerpt {
    const nlohmann::json& value;
};

/// A text taken from content (a key, an id, a name, a kind) quoted in an error text: written as it is
/// when it is at most MaxExcerpt characters long, else its first characters and "..." (never half a
/// UTF-8 character).
struct Cut {
    std::string_view text;
};

/// An error text about content or input, formatted with fmt. Values from the content go in as
/// Excerpt{value} or Cut{text}, secrets only through MaskSecret, never raw.
template <class... Args>
std::string ContentText(fmt::format_string<Args...> format, Args&&... args)
{
    return fmt::format(format, std::forward<Args>(args)...);
}

/// `<Type> on "<object>"`: how every error about a component's content names the component.
std::string ComponentPlace(const Component& component);

/// `<Type> on "<object>": <text>`: an error about a component.
template <class... Args>
std::string ComponentText(const Component& component, fmt::format_string<Args...> format, Args&&... args)
{
    return ComponentPlace(component) + ": " + fmt::format(format, std::forward<Args>(args)...);
}

/// `<file>: <text>`: an error about a file, named by its path as the content knows it
/// ("resources/Name.json", "scenes/Main.json").
template <class... Args>
std::string FileText(std::string_view file, fmt::format_string<Args...> format, Args&&... args)
{
    return fmt::format("{}: {}", file, fmt::format(format, std::forward<Args>(args)...));
}

/// `field "<field>": <problem>`: a serialized field whose value could not be read.
std::string FieldText(std::string_view field, std::string_view problem);

/// `asset "<name>" is not a <type>`: a reference to an asset of another type.
std::string AssetNotA(std::string_view name, std::string_view type);

/// `asset "<name>": <problem>`, and `asset "<name>": not found` when `problem` is empty.
std::string AssetMissing(std::string_view name, std::string_view problem = {});

/// `<what> nested deeper than <limit>` ("nested deeper than <limit>" when `what` is empty): the one
/// wording of every depth limit a reader puts on content.
std::string NestedDeeper(std::string_view what, int limit);

/// Logs the error `<Type> on "<object>": <field> <problem>` about a serialized field that content left
/// unusable.
void ReportField(const Component& component, std::string_view field, std::string_view problem);

/// ReportField with the problem formatted from `format` and at least one value.
template <class First, class... Args>
void ReportField(const Component& component, std::string_view field, fmt::format_string<First, Args...> format, First&& first,
                 Args&&... args)
{
    ReportField(component, field, std::string_view(fmt::format(format, std::forward<First>(first), std::forward<Args>(args)...)));
}

}  // namespace Engine

template <>
struct fmt::formatter<Engine::Excerpt> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const Engine::Excerpt& excerpt, FormatContext& context) const
    {
        const std::string text = Engine::JsonExcerpt(excerpt.value);
        return fmt::formatter<std::string_view>::format(text, context);
    }
};

template <>
struct fmt::formatter<Engine::Cut> : fmt::formatter<std::string_view> {
    template <class FormatContext>
    auto format(const Engine::Cut& cut, FormatContext& context) const
    {
        if (cut.text.size() <= Engine::MaxExcerpt) return fmt::formatter<std::string_view>::format(cut.text, context);
        std::size_t keep = Engine::MaxExcerpt - 3;
        while (keep > 0 && (static_cast<unsigned char>(cut.text[keep]) & 0xC0) == 0x80) --keep;  // not inside a UTF-8 character
        const std::string text = fmt::format("{}...", cut.text.substr(0, keep));
        return fmt::formatter<std::string_view>::format(text, context);
    }
};
