#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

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

/// A recursive reader for text that is valid JSON: it builds the value nlohmann's parser builds (the
/// same kinds of number, the last of two equal keys winning) and gives up at the first thing it does
/// not accept, leaving the reason to that parser. It accepts exactly the grammar and the UTF-8 that
/// parser accepts, so what it reads it reads the same; anything it refuses is read again by the parser.
template <class Json>
class StrictReader {
public:
    StrictReader(std::string_view text, int maxDepth) : m_p(text.data()), m_end(text.data() + text.size()), m_maxDepth(maxDepth) {}

    bool Document(Json& out)
    {
        // A byte-order mark is skipped only as the text's first three bytes.
        if (m_p != m_end && static_cast<unsigned char>(*m_p) == 0xEF) {
            if (m_end - m_p < 3 || static_cast<unsigned char>(m_p[1]) != 0xBB || static_cast<unsigned char>(m_p[2]) != 0xBF) return false;
            m_p += 3;
        }
        SkipSpace();
        if (!Value(out, 0)) return false;
        SkipSpace();
        // The parser takes a NUL where a token would start as the end of the input.
        return m_p == m_end || *m_p == '\0';
    }

private:
    void SkipSpace()
    {
        // Indentation comes in long runs of spaces, taken eight at a time.
        constexpr std::uint64_t EightSpaces = 0x2020202020202020ull;
        for (;;) {
            if (m_end - m_p >= 8) {
                std::uint64_t word;
                std::memcpy(&word, m_p, sizeof word);
                if (word == EightSpaces) {
                    m_p += 8;
                    continue;
                }
            }
            if (m_p == m_end || !IsSpace(*m_p)) return;
            ++m_p;
        }
    }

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
        if (static_cast<std::size_t>(m_end - m_p) < word.size() || std::memcmp(m_p, word.data(), word.size()) != 0) return false;
        m_p += word.size();
        out = std::move(value);
        return true;
    }

    bool Object(Json& out, int depth)
    {
        if (depth > m_maxDepth) return false;
        ++m_p;
        out = Json::object();
        auto& object = out.template get_ref<typename Json::object_t&>();
        SkipSpace();
        if (m_p != m_end && *m_p == '}') {
            ++m_p;
            return true;
        }
        for (;;) {
            if (m_p == m_end || *m_p != '"') return false;
            m_key.clear();
            if (!String(m_key)) return false;
            SkipSpace();
            if (m_p == m_end || *m_p != ':') return false;
            ++m_p;
            SkipSpace();
            // A key given twice keeps its first place and takes the later value, as the parser does.
            Json& slot = object.emplace(m_key, Json()).first->second;
            if (!Value(slot, depth)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == '}') {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
            SkipSpace();
        }
    }

    bool Array(Json& out, int depth)
    {
        if (depth > m_maxDepth) return false;
        ++m_p;
        out = Json::array();
        auto& array = out.template get_ref<typename Json::array_t&>();
        SkipSpace();
        if (m_p != m_end && *m_p == ']') {
            ++m_p;
            return true;
        }
        for (;;) {
            array.emplace_back();
            if (!Value(array.back(), depth)) return false;
            SkipSpace();
            if (m_p == m_end) return false;
            if (*m_p == ']') {
                ++m_p;
                return true;
            }
            if (*m_p != ',') return false;
            ++m_p;
            SkipSpace();
        }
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

    /// A number: whole numbers as unsigned (no sign) or signed (a minus) when they fit, every other
    /// number a double, as the parser stores them. A double out of range is left to the parser.
    bool Number(Json& out)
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
                typename Json::number_integer_t value = 0;
                const auto [end, failed] = std::from_chars(start, m_p, value);
                if (failed == std::errc() && end == m_p) {
                    out = value;
                    return true;
                }
            } else {
                typename Json::number_unsigned_t value = 0;
                const auto [end, failed] = std::from_chars(start, m_p, value);
                if (failed == std::errc() && end == m_p) {
                    out = value;
                    return true;
                }
            }
            // Too large for a whole number: the parser falls back to a double, and so does this.
        }
        typename Json::number_float_t value = 0;
        const auto [end, failed] = std::from_chars(start, m_p, value);
        if (failed != std::errc() || end != m_p) return false;
        out = value;
        return true;
    }

    const char* m_p;
    const char* const m_end;
    const int m_maxDepth;
    /// The key being read, reused across keys.
    std::string m_key;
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

}  // namespace Engine
