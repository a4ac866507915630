#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonTape.h"

namespace Engine {

/// How deep arrays and objects may nest in any JSON text the engine and the framework read (content
/// files, settings assets, stored documents). Real files nest a dozen levels; the limit keeps every
/// reader that walks a value (copies, dumps, loaders) far from the end of the stack.
inline constexpr int MaxJsonDepth = 128;

/// Longest excerpt of a value or a text that an error line shows, in characters.
inline constexpr std::size_t MaxExcerpt = 60;

/// Where the nesting of `text` first goes past `maxDepth`: "nested deeper than N at line L, column C";
/// nothing when it stays within. Reads strings and escapes, nothing else; syntax is the parser's job.
std::optional<std::string> CheckJsonDepth(std::string_view text, int maxDepth = MaxJsonDepth);

/// CheckJsonDepth's answer, and `compact` set to `text` without the whitespace between tokens (one
/// space stays where two tokens would otherwise meet): the same value, valid exactly when `text` is,
/// and quicker to parse. Strings are copied as they are.
std::optional<std::string> CompactJsonText(std::string_view text, std::string& compact, int maxDepth = MaxJsonDepth);

/// The message of a parser error. With `showExcerpt` false the parser's "last read" text is left out
/// (files that hold secrets), keeping only the place and the kind of fault.
std::string DescribeJsonError(const nlohmann::json::parse_error& error, std::string_view text, bool showExcerpt);
/// The message of a number the parser could not hold, with the number itself only when `showExcerpt`.
std::string DescribeJsonError(const nlohmann::json::out_of_range& error, bool showExcerpt);

/// Reads `text` into `out` when it is valid JSON nested no deeper than `maxDepth`, giving the value
/// nlohmann's parser gives (the same number kinds, the later of two equal keys); false, with `out`
/// unchanged, for any other text, which says nothing of why: ParseJsonText then asks the parser.
bool TryParseJson(std::string_view text, nlohmann::json& out, int maxDepth = MaxJsonDepth);
bool TryParseJson(std::string_view text, nlohmann::ordered_json& out, int maxDepth = MaxJsonDepth);
/// The same reading into a flat, read-only tape: it takes exactly the texts the readings above take.
bool TryParseJson(std::string_view text, JsonTape& out, int maxDepth = MaxJsonDepth);
/// A tape's value as the library's value, as the parser would have read it: the same kind of every
/// number, and of two equal keys the later one.
nlohmann::json ToJson(const JsonTape::Value& value);

/// Parses `text` after checking its depth. On failure returns false and sets `error` to
/// "nested deeper than ..." or "not valid JSON: ..." (syntax, or a number no double holds). Works for nlohmann::json and ordered_json.
/// `showExcerpt` is a bool or a callable giving one, asked only when a message needs it (so a costly
/// question, such as whether the text holds secrets, costs nothing for a text that parses).
template <class Json, class ShowExcerpt = bool>
bool ParseJsonText(std::string_view text, Json& out, std::string& error, ShowExcerpt showExcerpt = true, int maxDepth = MaxJsonDepth)
{
    const auto excerpt = [&showExcerpt]() -> bool {
        if constexpr (std::is_invocable_r_v<bool, ShowExcerpt&>) return showExcerpt();
        else return static_cast<bool>(showExcerpt);
    };
    // Valid text is read in one pass; only text it refuses goes the parser's way, for the exact message.
    if (TryParseJson(text, out, maxDepth)) return true;
    std::string compact;
    if (auto deep = CompactJsonText(text, compact, maxDepth)) {
        error = *deep;
        return false;
    }
    // Content files are mostly indentation, which the parser reads a byte at a time. A compact text
    // that fails is parsed again as written, for the error's own line and column.
    try {
        out = Json::parse(compact);
        return true;
    } catch (const nlohmann::json::exception&) {
    }
    try {
        out = Json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        error = DescribeJsonError(e, text, excerpt());
        return false;
    } catch (const nlohmann::json::out_of_range& e) {
        // A number beyond a double's range ("1e999") fails as out_of_range, not as a parse error.
        error = DescribeJsonError(e, excerpt());
        return false;
    }
    return true;
}

/// A bounded excerpt of a value for error lines: its JSON text cut to `maxChars` (with "..." when cut),
/// written without serialising more of the value than is shown, so a huge or deep value costs little.
std::string JsonExcerpt(const nlohmann::json& value, std::size_t maxChars = MaxExcerpt);
std::string JsonExcerpt(const nlohmann::ordered_json& value, std::size_t maxChars = MaxExcerpt);

/// How a secret appears in any log line: "****" and the last four characters for secrets of 12
/// characters or more, "****" alone for shorter ones, "(empty)" for an empty one.
std::string MaskSecret(std::string_view secret);

}  // namespace Engine
