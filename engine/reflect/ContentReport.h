#pragma once

#include <string>
#include <string_view>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"

namespace Engine {

class Component;

/// A content value quoted in an error text: formatted as a bounded excerpt (JsonExcerpt), so a huge or
/// deep value is never written out whole.
struct Excerpt {
    const nlohmann::json& value;
};

/// An error text about content, formatted with fmt; pass values as Excerpt{value} and secrets through
/// MaskSecret, never raw.
template <class... Args>
std::string ContentText(fmt::format_string<Args...> format, Args&&... args)
{
    return fmt::format(format, std::forward<Args>(args)...);
}

/// `<Type> on "<object>"`: how every error about a component's content names the component.
std::string ComponentPlace(const Component& component);

/// Logs the error `<Type> on "<object>": <field> <problem>` about a serialized field that content left
/// unusable.
void ReportField(const Component& component, std::string_view field, std::string_view problem);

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
