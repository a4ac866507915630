/*
 * Prepares JSON text for the parser and words what goes wrong with it. One scan serves both the
 * nesting check and the whitespace removal; it tells apart only strings, brackets, separators and
 * whitespace, and leaves syntax errors for the parser to find. Other helpers turn byte offsets
 * into line and column for messages, and cut values to short excerpts without serialising them
 * whole. Messages about texts with secrets leave out the parser's own wording, since that quotes
 * the input.
 */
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
    // Stops only once past the budget, not at it, so BoundedExcerpt can tell a value that fits
    // exactly from one that was cut.
    if (out.size() > budget) return;
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const auto& item : value) {
            // Leaving here skips the closing bracket, which would lie in the part that is cut off
            // anyway.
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
            // A key cut to `budget` characters still passes the budget once its two quotes are
            // added, so a shortened key never looks complete. The cut may split a UTF-8 sequence;
            // the replace handler keeps dump from throwing on it.
            out += Json(it.key().substr(0, budget)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
            out += ':';
            AppendBounded(it.value(), out, budget);
        }
        out += '}';
    } else if (value.is_string()) {
        const auto& text = value.template get_ref<const typename Json::string_t&>();
        out += Json(text.substr(0, budget + 1)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } else {
        // Numbers, booleans and null print short, so they need no cut beforehand.
        out += value.dump();
    }
}

template <class Json>
std::string BoundedExcerpt(const Json& value, std::size_t maxChars)
{
    std::string out;
    AppendBounded(value, out, maxChars);
    // With a limit of 60, a 61-character text keeps 57 characters and gains "...", while one of
    // exactly 60 stays whole.
    if (out.size() > maxChars) out = out.substr(0, maxChars > 3 ? maxChars - 3 : 0) + "...";
    return out;
}

}  // namespace

namespace {

// Other must stay the zero value: the table below is zero-initialised and names only the bytes
// that differ, so digits, letters, signs and bytes above 0x7F fall under it.
enum class JsonByte : unsigned char { Other, Space, Quote, Open, Close, Separator };

constexpr std::array<JsonByte, 256> JsonBytes = [] {
    std::array<JsonByte, 256> kinds{};
    for (const unsigned char c : {' ', '\t', '\n', '\r'}) kinds[c] = JsonByte::Space;
    kinds['"'] = JsonByte::Quote;
    kinds['['] = kinds['{'] = JsonByte::Open;
    kinds[']'] = kinds['}'] = JsonByte::Close;
    kinds[':'] = kinds[','] = JsonByte::Separator;
    return kinds;
}();

// The cast matters where char is signed: a byte above 0x7F would otherwise be a negative index.
JsonByte KindOf(char c) { return JsonBytes[static_cast<unsigned char>(c)]; }

/// The closing quote of the string opened at `opening`: the first quote after an even run of
/// backslashes; null when the string is left open.
const char* StringEnd(const char* opening, const char* end)
{
    const char* p = opening;
    for (;;) {
        // Starting at p + 1 steps past the opening quote at first, and past the last escaped quote
        // on later rounds.
        p = static_cast<const char*>(std::memchr(p + 1, '"', static_cast<std::size_t>(end - p - 1)));
        if (!p) return nullptr;
        std::size_t slashes = 0;
        // Two backslashes before a quote are one escaped backslash, so the quote closes the
        // string; with one or three the quote itself is escaped and the search goes on.
        for (const char* q = p - 1; q > opening && *q == '\\'; --q) ++slashes;
        if (slashes % 2 == 0) return p;
    }
}

/// One pass over `text` for the nesting check; with `compact`, also writes the text without the
/// whitespace between tokens. A run of whitespace between two characters that could belong to one
/// token ("1 2", "tr ue", "- 1") stays as one space, so the compact text is valid exactly when the
/// text is, and holds the same value.
std::optional<std::string> ScanJson(std::string_view text, int maxDepth, std::string* compact)
{
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    if (compact) {
        // `text` must not view `compact`'s own characters, as they are dropped before the scan
        // reads anything. The result is never longer than `text`, so one reservation is enough.
        compact->clear();
        compact->reserve(text.size());
    }
    int depth = 0;
    const char* p = begin;
    while (p < end) {
        const char* const run = p;
        while (p < end && KindOf(*p) == JsonByte::Other) ++p;
        if (compact) compact->append(run, p);
        if (p == end) break;
        switch (KindOf(*p)) {
            case JsonByte::Space: {
                while (p < end && KindOf(*p) == JsonByte::Space) ++p;
                if (!compact) break;
                const auto joins = [](char c) { return KindOf(c) == JsonByte::Other; };
                // A byte-order mark counts only as the text's first byte.
                const bool beforeMark = compact->empty() && p < end && static_cast<unsigned char>(*p) == 0xEF;
                // Without the space, whitespace followed by a mark would compact to a text that
                // starts with the mark, which the parser skips, and invalid text would pass.
                // Otherwise "[ 1 , 2 ]" becomes "[1,2]", while "1 2" keeps its space.
                if (beforeMark || (!compact->empty() && p < end && joins(compact->back()) && joins(*p))) *compact += ' ';
                break;
            }
            case JsonByte::Quote: {
                const char* const close = StringEnd(p, end);
                // An unclosed string runs to the end of the text and is copied as it stands, so
                // the parser still rejects it. Brackets inside strings are passed over here and
                // never count as nesting.
                const char* const after = close ? close + 1 : end;
                if (compact) compact->append(p, after);
                p = after;
                break;
            }
            case JsonByte::Open:
                // With a limit of 2, "[[[" fails on the third bracket and reports column 3.
                // `compact` then holds only the part before that bracket.
                if (++depth > maxDepth) {
                    const auto [line, column] = LineColumn(text, static_cast<std::size_t>(p - begin));
                    return fmt::format("{} at line {}, column {}", NestedDeeper({}, maxDepth), line, column);
                }
                if (compact) *compact += *p;
                ++p;
                break;
            case JsonByte::Close:
                // Stray closing brackets can't push the depth below zero, which would let later
                // nesting go past the limit unnoticed. Whether brackets match in kind is not
                // checked.
                if (depth > 0) --depth;
                [[fallthrough]];
            default:
                if (compact) *compact += *p;
                ++p;
                break;
        }
    }
    // No message means the nesting is within the limit, not that the text is valid JSON.
    return std::nullopt;
}

}  // namespace

std::optional<std::string> CheckJsonDepth(std::string_view text, int maxDepth) { return ScanJson(text, maxDepth, nullptr); }

std::optional<std::string> CompactJsonText(std::string_view text, std::string& compact, int maxDepth)
{
    return ScanJson(text, maxDepth, &compact);
}

std::string DescribeJsonError(const nlohmann::json::parse_error& error, std::string_view text, bool showExcerpt)
{
    if (showExcerpt) return fmt::format("not valid JSON: {}", error.what());
    // The parser counts bytes from 1, so byte 1 becomes offset 0; the test keeps a zero from
    // wrapping around. `text` must be the very text the parser read, not its compacted form, or
    // the place would be wrong.
    const auto [line, column] = LineColumn(text, error.byte > 0 ? error.byte - 1 : 0);
    return fmt::format("not valid JSON at line {}, column {} (the parser's excerpt is left out: the file holds secret values)", line,
                       column);
}

std::string DescribeJsonError(const nlohmann::json::out_of_range& error, bool showExcerpt)
{
    // The library's message quotes the number itself, which is why it appears only when excerpts
    // are allowed.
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
    // An 11-character secret shows nothing of itself; from 12 on, at least eight characters stay
    // hidden. The four stars are fixed, so they don't give away the length.
    if (secret.size() < ShortestShownSecret) return "****";
    return fmt::format("****{}", secret.substr(secret.size() - ShownCharacters));
}

}  // namespace Engine
