#include <array>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "engine/reflect/JsonText.h"

namespace Engine {
namespace {

/// What a byte inside a string asks of the reader: nothing (copy it), the end of the string, an
/// escape, the start of a multi-byte UTF-8 sequence, or a refusal (a control character).
enum class StringByte : unsigned char { Plain, Quote, Escape, Multi, Refused };

constexpr std::array<StringByte, 256> StringBytes = [] {
    std::array<StringByte, 256> kinds{};
    for (int c = 0; c < 0x20; ++c) kinds[c] = StringByte::Refused;
    kinds['"'] = StringByte::Quote;
    kinds['\\'] = StringByte::Escape;
    for (int c = 0x80; c < 0x100; ++c) kinds[c] = StringByte::Multi;
    return kinds;
}();

constexpr bool IsSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

/// A number as the library's parser stores it: whole numbers as unsigned (no sign) or signed (a minus)
/// when they fit, every other number a double.
struct NumberToken {
    enum class Kind { Unsigned, Signed, Double } kind = Kind::Unsigned;
    std::uint64_t whole = 0;
    std::int64_t negative = 0;
    double fraction = 0.0;
};

/// The tokens of text that is valid JSON, for the readers below: each accepts exactly the grammar and
/// the UTF-8 the library's parser accepts and gives up at the first thing it does not, leaving the
/// reason to that parser.
class Scanner {
protected:
    Scanner(std::string_view text, int maxDepth) : m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(maxDepth) {}

    /// A byte-order mark is skipped only as the text's first three bytes.
    bool SkipByteOrderMark()
    {
        if (m_p != m_end && static_cast<unsigned char>(*m_p) == 0xEF) {
            if (m_end - m_p < 3 || static_cast<unsigned char>(m_p[1]) != 0xBB || static_cast<unsigned char>(m_p[2]) != 0xBF) return false;
            m_p += 3;
        }
        return true;
    }

    /// The whole text as one value, read by `value`: a byte-order mark, space around the value, and
    /// nothing after it (the parser takes a NUL where a token would start as the end).
    template <class ReadValue>
    bool Document(ReadValue&& value)
    {
        if (!SkipByteOrderMark()) return false;
        SkipSpace();
        if (!value()) return false;
        SkipSpace();
        return m_p == m_end || *m_p == '\0';
    }

    void SkipSpace()
    {
        // Indentation comes in runs of spaces, taken eight at a time: a run's end is found in the
        // word that holds it, and only line breaks and tabs go a byte at a time.
        constexpr std::uint64_t EightSpaces = 0x2020202020202020ull;
        for (;;) {
            if (m_end - m_p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, m_p, sizeof word);
                const std::uint64_t others = word ^ EightSpaces;  // zero in the bytes that are spaces
                if (others == 0) {
                    m_p += 8;
                    continue;
                }
                if constexpr (std::endian::native == std::endian::little) m_p += std::countr_zero(others) / 8;
            }
            if (m_p == m_end || !IsSpace(*m_p)) return;
            ++m_p;
        }
    }

    /// `word` ("true", "false", "null") at m_p, stepped over.
    bool Literal(std::string_view word)
    {
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0) return false;
        m_p += word.size();
        return true;
    }

    /// A bracketed list whose opening bracket is at m_p: its items, each read by `item` from where it
    /// starts, separated by commas, up to `close`.
    template <class Item>
    bool List(char close, Item&& item)
    {
        ++m_p;
        SkipSpace();
        if (m_p != m_end && *m_p == close) {
            ++m_p;
            return true;
        }
        for (;;) {
            if (!item()) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == close) {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
            SkipSpace();
        }
    }

    /// Whether a member's key starts at m_p.
    bool AtKey() const { return m_p != m_end && *m_p == '"'; }

    /// The colon after a member's key, with the space around it.
    bool Colon()
    {
        SkipSpace();
        if (m_p == m_end || *m_p != ':') return false;
        ++m_p;
        SkipSpace();
        return true;
    }

    /// Reads the string whose opening quote is at m_p, appending its characters to `out`.
    bool String(std::string& out)
    {
        ++m_p;
        for (;;) {
            const char* const run = m_p;
            while (m_p != m_end && StringBytes[static_cast<unsigned char>(*m_p)] == StringByte::Plain) ++m_p;
            out.append(run, m_p);
            if (m_p == m_end) return false;
            switch (StringBytes[static_cast<unsigned char>(*m_p)]) {
                case StringByte::Quote: ++m_p; return true;
                case StringByte::Escape:
                    if (!Escape(out)) return false;
                    break;
                case StringByte::Multi:
                    if (!Utf8(out)) return false;
                    break;
                default: return false;
            }
        }
    }

    /// One well-formed UTF-8 sequence (no overlong forms, no surrogates, nothing past U+10FFFF).
    bool Utf8(std::string& out)
    {
        const auto byte = [&](std::ptrdiff_t i) { return static_cast<unsigned char>(m_p[i]); };
        const unsigned char lead = byte(0);
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) length = 2;
        else if (lead == 0xE0) length = 3, low = 0xA0;
        else if (lead >= 0xE1 && lead <= 0xEC) length = 3;
        else if (lead == 0xED) length = 3, high = 0x9F;
        else if (lead >= 0xEE && lead <= 0xEF) length = 3;
        else if (lead == 0xF0) length = 4, low = 0x90;
        else if (lead >= 0xF1 && lead <= 0xF3) length = 4;
        else if (lead == 0xF4) length = 4, high = 0x8F;
        else return false;
        if (m_end - m_p < length) return false;
        if (byte(1) < low || byte(1) > high) return false;
        for (int i = 2; i < length; ++i)
            if (byte(i) < 0x80 || byte(i) > 0xBF) return false;
        out.append(m_p, static_cast<std::size_t>(length));
        m_p += length;
        return true;
    }

    /// Four hexadecimal digits after "\u".
    bool Hex4(unsigned& value)
    {
        if (m_end - m_p < 4) return false;
        value = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_p[i];
            unsigned digit = 0;
            if (c >= '0' && c <= '9') digit = static_cast<unsigned>(c - '0');
            else if (c >= 'a' && c <= 'f') digit = static_cast<unsigned>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') digit = static_cast<unsigned>(c - 'A' + 10);
            else return false;
            value = value * 16 + digit;
        }
        m_p += 4;
        return true;
    }

    bool Escape(std::string& out)
    {
        ++m_p;
        if (m_p == m_end) return false;
        const char c = *m_p++;
        switch (c) {
            case '"': out += '"'; return true;
            case '\\': out += '\\'; return true;
            case '/': out += '/'; return true;
            case 'b': out += '\b'; return true;
            case 'f': out += '\f'; return true;
            case 'n': out += '\n'; return true;
            case 'r': out += '\r'; return true;
            case 't': out += '\t'; return true;
            case 'u': break;
            default: return false;
        }
        unsigned code = 0;
        if (!Hex4(code)) return false;
        if (code >= 0xDC00 && code <= 0xDFFF) return false;
        if (code >= 0xD800 && code <= 0xDBFF) {
            // A high surrogate must be followed at once by an escaped low one.
            unsigned second = 0;
            if (m_end - m_p < 2 || m_p[0] != '\\' || m_p[1] != 'u') return false;
            m_p += 2;
            if (!Hex4(second) || second < 0xDC00 || second > 0xDFFF) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (second - 0xDC00);
        }
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
        return true;
    }

    /// A number, as the parser stores it. A double out of range is left to the parser.
    bool ScanNumber(NumberToken& out)
    {
        const char* const start = m_p;
        const bool negative = *m_p == '-';
        if (negative) ++m_p;
        if (m_p == m_end) return false;
        if (*m_p == '0') {
            ++m_p;
        } else if (*m_p >= '1' && *m_p <= '9') {
            while (m_p != m_end && IsDigit(*m_p)) ++m_p;
        } else {
            return false;
        }
        bool whole = true;
        if (m_p != m_end && *m_p == '.') {
            ++m_p;
            if (m_p == m_end || !IsDigit(*m_p)) return false;
            while (m_p != m_end && IsDigit(*m_p)) ++m_p;
            whole = false;
        }
        if (m_p != m_end && (*m_p == 'e' || *m_p == 'E')) {
            ++m_p;
            if (m_p != m_end && (*m_p == '+' || *m_p == '-')) ++m_p;
            if (m_p == m_end || !IsDigit(*m_p)) return false;
            while (m_p != m_end && IsDigit(*m_p)) ++m_p;
            whole = false;
        }
        if (whole) {
            if (negative) {
                const auto [end, failed] = std::from_chars(start, m_p, out.negative);
                if (failed == std::errc() && end == m_p) {
                    out.kind = NumberToken::Kind::Signed;
                    return true;
                }
            } else {
                const auto [end, failed] = std::from_chars(start, m_p, out.whole);
                if (failed == std::errc() && end == m_p) {
                    out.kind = NumberToken::Kind::Unsigned;
                    return true;
                }
            }
            // Too large for a whole number: the parser falls back to a double, and so does this.
        }
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
        const auto [end, failed] = std::from_chars(start, m_p, out.fraction);
        if (failed != std::errc() || end != m_p) return false;
        out.kind = NumberToken::Kind::Double;
        return true;
#else
        // A standard library without floating-point from_chars (the browser build's) leaves such
        // texts to the parser.
        return false;
#endif
    }

    const char* m_p;
    const char* const m_end;
    const int m_maxDepth;
};

/// A recursive reader for text that is valid JSON: it builds the value nlohmann's parser builds (the
/// same kinds of number, the last of two equal keys winning). What it reads it reads the same as that
/// parser; anything it refuses is read again by the parser.
template <class Json>
class StrictReader : Scanner {
public:
    StrictReader(std::string_view text, int maxDepth) : Scanner(text, maxDepth) {}

    bool Document(Json& out)
    {
        return Scanner::Document([&] { return Value(out, 0); });
    }

private:
    bool Value(Json& out, int depth)
    {
        if (m_p == m_end) return false;
        switch (*m_p) {
            case '{': return Object(out, depth + 1);
            case '[': return Array(out, depth + 1);
            case '"': {
                out = typename Json::string_t();
                return String(out.template get_ref<typename Json::string_t&>());
            }
            case 't': return Literal("true", Json(true), out);
            case 'f': return Literal("false", Json(false), out);
            case 'n': return Literal("null", Json(nullptr), out);
            default: return Number(out);
        }
    }

    bool Literal(std::string_view word, Json value, Json& out)
    {
        if (!Scanner::Literal(word)) return false;
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth)
    {
        if (depth > m_maxDepth) return false;
        out = Json::object();
        auto& object = out.template get_ref<typename Json::object_t&>();
        return List('}', [&] {
            m_key.clear();
            if (!AtKey() || !String(m_key) || !Colon()) return false;
            // A key given twice keeps its first place and takes the later value, as the parser does.
            Json& slot = object.emplace(m_key, Json()).first->second;
            return Value(slot, depth);
        });
    }

    bool Array(Json& out, int depth)
    {
        if (depth > m_maxDepth) return false;
        out = Json::array();
        auto& array = out.template get_ref<typename Json::array_t&>();
        return List(']', [&] {
            array.emplace_back();
            return Value(array.back(), depth);
        });
    }

    bool Number(Json& out)
    {
        NumberToken number;
        if (!ScanNumber(number)) return false;
        switch (number.kind) {
            case NumberToken::Kind::Unsigned: out = static_cast<typename Json::number_unsigned_t>(number.whole); break;
            case NumberToken::Kind::Signed: out = static_cast<typename Json::number_integer_t>(number.negative); break;
            case NumberToken::Kind::Double: out = static_cast<typename Json::number_float_t>(number.fraction); break;
        }
        return true;
    }

    /// The key being read, reused across keys.
    std::string m_key;
};

/// The same reading into a JsonTape's entries: each value appended where it starts, its extent and
/// its count of members or elements filled in where it ends.
class TapeReader : Scanner {
public:
    using Entry = JsonTape::Entry;
    using Kind = JsonTape::Kind;

    TapeReader(std::string_view text, int maxDepth, std::vector<Entry>& entries, std::string& strings)
        : Scanner(text, maxDepth), m_entries(entries), m_strings(strings)
    {
    }

    bool Document()
    {
        return Scanner::Document([&] { return Value(0); });
    }

private:
    std::uint32_t Append(Kind kind)
    {
        const auto at = static_cast<std::uint32_t>(m_entries.size());
        m_entries.emplace_back().kind = kind;
        m_entries.back().end = at + 1;
        return at;
    }

    bool Value(int depth)
    {
        if (m_p == m_end) return false;
        switch (*m_p) {
            case '{': return Object(depth + 1);
            case '[': return Array(depth + 1);
            case '"': return StringEntry();
            case 't': return LiteralEntry("true", Kind::True);
            case 'f': return LiteralEntry("false", Kind::False);
            case 'n': return LiteralEntry("null", Kind::Null);
            default: return Number();
        }
    }

    bool LiteralEntry(std::string_view word, Kind kind)
    {
        if (!Literal(word)) return false;
        Append(kind);
        return true;
    }

    bool StringEntry()
    {
        const std::uint32_t at = Append(Kind::String);
        const std::size_t offset = m_strings.size();
        if (!String(m_strings)) return false;
        m_entries[at].text = {static_cast<std::uint32_t>(offset), static_cast<std::uint32_t>(m_strings.size() - offset)};
        return true;
    }

    void Close(std::uint32_t at, std::uint32_t count)
    {
        m_entries[at].end = static_cast<std::uint32_t>(m_entries.size());
        m_entries[at].count = count;
    }

    bool Object(int depth)
    {
        if (depth > m_maxDepth) return false;
        const std::uint32_t at = Append(Kind::Object);
        std::uint32_t count = 0;
        const bool read = List('}', [&] {
            if (!AtKey() || !StringEntry() || !Colon() || !Value(depth)) return false;
            ++count;
            return true;
        });
        if (!read) return false;
        Close(at, count);
        return true;
    }

    bool Array(int depth)
    {
        if (depth > m_maxDepth) return false;
        const std::uint32_t at = Append(Kind::Array);
        std::uint32_t count = 0;
        const bool read = List(']', [&] {
            if (!Value(depth)) return false;
            ++count;
            return true;
        });
        if (!read) return false;
        Close(at, count);
        return true;
    }

    bool Number()
    {
        NumberToken number;
        if (!ScanNumber(number)) return false;
        switch (number.kind) {
            case NumberToken::Kind::Unsigned: m_entries[Append(Kind::Unsigned)].whole = number.whole; break;
            case NumberToken::Kind::Signed: m_entries[Append(Kind::Signed)].negative = number.negative; break;
            case NumberToken::Kind::Double: m_entries[Append(Kind::Double)].fraction = number.fraction; break;
        }
        return true;
    }

    std::vector<Entry>& m_entries;
    std::string& m_strings;
};

template <class Json>
bool ReadStrict(std::string_view text, Json& out, int maxDepth)
{
    Json value;
    if (!StrictReader<Json>(text, maxDepth).Document(value)) return false;
    out = std::move(value);
    return true;
}

}  // namespace

bool TryParseJson(std::string_view text, nlohmann::json& out, int maxDepth) { return ReadStrict(text, out, maxDepth); }

bool TryParseJson(std::string_view text, nlohmann::ordered_json& out, int maxDepth) { return ReadStrict(text, out, maxDepth); }

bool TryParseJson(std::string_view text, JsonTape& out, int maxDepth)
{
    // Indices and string offsets are 32 bits; every entry and every character comes from the text.
    if (text.size() >= 0xFFFFFFFFu) return false;
    std::vector<JsonTape::Entry> entries;
    std::string strings;
    // About one entry for every 16 bytes of an indented document, and a quarter of it strings.
    entries.reserve(text.size() / 16 + 4);
    strings.reserve(text.size() / 4);
    if (!TapeReader(text, maxDepth, entries, strings).Document()) return false;
    out.m_entries = std::move(entries);
    out.m_strings = std::move(strings);
    return true;
}

}  // namespace Engine
