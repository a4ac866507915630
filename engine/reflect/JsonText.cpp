#include "engine/reflect/JsonText.h"

#include <array>
#include <cstring>
#include <string>

#include "engine/reflect/ContentReport.h"


namespace Engine {
namespace {

/// Line and column (both from 1) of a byte offset.
std::pair<std::size_t, std::size_t> LineColumn(std::string_view text, std::size_t offset)
{
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return {line, column};
}

/// Appends `value` to `out` until `out` holds more than `budget` characters. Each nesting level appends
/// at least one character, so the recursion is no deeper than the budget.
template <class Json>
void AppendBounded(const Json& value, std::string& out, std::size_t budget)
{
    if (out.size() > budget) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            AppendBounded(item, out, budget);
        }
        out += ']';
    } else if (value.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (out.size() > budget) return;
            if (!first) out += ',';
            first = false;
            out += Json(it.key().substr(0, budget)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
            AppendBounded(it.value(), out, budget);
        }
        out += '}';
    } else if (value.is_string()) {
        const auto& text = value.template get_ref<const typename Json::string_t&>();
        out += Json(text.substr(0, budget + 1)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        out += value.dump();
    }
}

template <class Json>
std::string BoundedExcerpt(const Json& value, std::size_t maxChars)
{
    std::string out;
    AppendBounded(value, out, maxChars);
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace

std::optional<std::string> CheckJsonDepth(std::string_view text, int maxDepth)
{
    // Content files are mostly strings, numbers and indentation: a string's end is found with memchr,
    // and only quotes and brackets stop the scan between strings.
    static constexpr auto Stops = [] {
        std::array<bool, 256> stops{};
        for (const unsigned char c : {'"', '[', ']', '{', '}'}) stops[c] = true;
        return stops;
    }();
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    int depth = 0;
    for (const char* p = begin; p < end; ++p) {
        while (p < end && !Stops[static_cast<unsigned char>(*p)]) ++p;
        if (p == end) break;
        const char c = *p;
        if (c == '"') {
            // The closing quote is the first one after an even run of backslashes.
            const char* const opening = p;
            for (;;) {
                p = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
                if (!p) return std::nullopt;
                std::size_t slashes = 0;
                for (const char* q = p - 1; q > opening && *q == '\\'; --q) ++slashes;
                if (slashes % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) {
                const auto [line, column] = LineColumn(text, static_cast<std::size_t>(p - begin));
                return fmt::format("{} at line {}, column {}", NestedDeeper({}, maxDepth), line, column);
            }
        } else if (depth > 0) {
            --depth;
        }
    }
    return std::nullopt;
}

std::string DescribeJsonError(const nlohmann::json::parse_error& error, std::string_view text, bool showExcerpt)
{
    if (showExcerpt) return fmt::format("not valid JSON: {}", error.what());
    const auto [line, column] = LineColumn(text, error.byte > 0 ? error.byte - 1 : 0);
    return fmt::format("not valid JSON at line {}, column {} (the parser's excerpt is left out: the file holds secret values)", line,
                       column);
}

std::string DescribeJsonError(const nlohmann::json::out_of_range& error, bool showExcerpt)
{
    if (showExcerpt) return fmt::format("not valid JSON: a number out of range: {}", error.what());
    return "not valid JSON: a number out of range (the parser's excerpt is left out: the file holds secret values)";
}

std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars) { return BoundedExcerpt(value, maxChars); }

std::string JsonExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars) { return BoundedExcerpt(value, maxChars); }

std::string MaskSecret(std::string_view secret)
{
    constexpr std::size_t ShownCharacters = 4;
    constexpr std::size_t ShortestShownSecret = 12;
    if (secret.empty()) return "(empty)";
    if (secret.size() < ShortestShownSecret) return "****";
    return fmt::format("****{}", secret.substr(secret.size() - ShownCharacters));
}

}  // namespace Engine
