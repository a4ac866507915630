/*
 * Formats counts for display, strips prefixes and suffixes, and turns Pascal-case names into kebab
 * case. Counts of other types are converted to 64-bit integers and end in one overload, which
 * picks the unit. The two strip functions share a bytewise comparison. The kebab conversion
 * inserts hyphens with a PCRE2 substitution, then trims and lower-cases the result.
 */
#include "core/utils/StringUtils.h"

// Must be defined before pcre2.h is included, as it selects the 8-bit names used below.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <cstdio>
#include <locale>
#include <memory>
#include <stdexcept>

namespace Orvik::Core::Utils {
namespace {

std::string TwoDecimals(float quotient, const char* unit)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(quotient));
    std::string text(buffer);
    // snprintf follows the C locale, while this reads the C++ global locale, so a '.' in the text
    // is exchanged for the latter's separator.
    const char point = std::use_facet<std::numpunct<char>>(std::locale()).decimal_point();
    for (char& c : text)
        if (c == '.') c = point;
    return text + unit;
}

bool EqualChars(char a, char b, StringComparison comparison)
{
    // The casts are needed because tolower is undefined for negative char values other than EOF.
    // Folding works byte by byte, so multi-byte characters are not folded as a whole.
    if (comparison == StringComparison::OrdinalIgnoreCase)
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    return a == b;
}

// The caller must make sure that `at + part.size()` does not exceed the length of `text`, as no
// bound is checked here. An empty `part` matches.
bool EqualRange(const std::string& text, std::size_t at, const std::string& part, StringComparison comparison)
{
    for (std::size_t i = 0; i < part.size(); ++i)
        if (!EqualChars(text[at + i], part[i], comparison)) return false;
    return true;
}

/// The kebab-case expression, compiled once.
struct KebabPattern {
    pcre2_code* code = nullptr;
    KebabPattern()
    {
        int error = 0;
        PCRE2_SIZE offset = 0;
        // Matches a capital followed by a small letter, or a capital preceded by one, except at
        // the start of the text. In "HTMLParser" only "Pa" matches, giving "HTML-Parser"; in
        // "getURL" only the "U" does, giving "get-URL". Only ASCII letters count.
        const char* pattern = "(?<!^)([A-Z][a-z]|(?<=[a-z])[A-Z])";
        code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern), PCRE2_ZERO_TERMINATED, 0, &error, &offset, nullptr);
        if (!code) throw std::logic_error("the kebab-case expression does not compile");
    }
    ~KebabPattern() { pcre2_code_free(code); }
};

const KebabPattern& Kebab()
{
    static const KebabPattern pattern;
    return pattern;
}

}  // namespace

std::string StringUtils::ToFormatedValue(std::int64_t _this)
{
    const float x = static_cast<float>(_this);
    // Millions are tested first, since such values also pass the thousands test: 1234567 gives
    // 1.234567 and prints as "1.23M". Negative quotients fail both tests and fall through to the
    // plain digits.
    if (x / C_MILLION >= 1.0f) return TwoDecimals(x / C_MILLION, "M");
    if (x / C_THOUSAND >= 1.0f) return TwoDecimals(x / C_THOUSAND, "K");
    return std::to_string(_this);
}

std::string StringUtils::ToFormatedValue(double _this)
{
    // 2^63 is exact as a double; every double below it converts without overflow.
    constexpr double Limit = 9223372036854775808.0;
    // NaN needs its own test because it fails both range comparisons and would reach the cast,
    // which is undefined for it. The lower bound uses a strict comparison, as -2^63 itself fits.
    if (std::isnan(_this)) return ToFormatedValue(std::int64_t{0});
    if (_this >= Limit) return ToFormatedValue(std::numeric_limits<std::int64_t>::max());
    if (_this < -Limit) return ToFormatedValue(std::numeric_limits<std::int64_t>::min());
    return ToFormatedValue(static_cast<std::int64_t>(_this));
}

std::string StringUtils::RemoveSuffix(const std::string& _this, const std::string& suffix, StringComparison comparisonType)
{
    // The length test must come first, or the unsigned subtraction would wrap around. For
    // "GiftView" and "View" the comparison starts at 4 and "Gift" remains.
    if (suffix.size() > _this.size() || !EqualRange(_this, _this.size() - suffix.size(), suffix, comparisonType)) return _this;
    return _this.substr(0, _this.size() - suffix.size());
}

std::string StringUtils::RemovePrefix(const std::string& _this, const std::string& prefix, StringComparison comparisonType)
{
    if (prefix.size() > _this.size() || !EqualRange(_this, 0, prefix, comparisonType)) return _this;
    return _this.substr(prefix.size());
}

std::string StringUtils::PascalToKebabCase(const std::string& _this)
{
    if (_this.empty()) return _this;
    const KebabPattern& pattern = Kebab();
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> match(
        pcre2_match_data_create_from_pattern(pattern.code, nullptr), &pcre2_match_data_free);
    const auto* replacement = reinterpret_cast<PCRE2_SPTR>("-$1");
    // Each match consumes at least one character and adds one hyphen, so the output is at most
    // twice the input; the extra bytes leave room for the terminating zero PCRE2 writes.
    PCRE2_SIZE length = _this.size() * 2 + 16;
    std::string out(length, '\0');
    int rc = pcre2_substitute(pattern.code, reinterpret_cast<PCRE2_SPTR>(_this.data()), _this.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, match.get(), nullptr,
                              replacement, PCRE2_ZERO_TERMINATED, reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    // With the overflow-length flag, PCRE2 has put the required size, terminator included, into
    // `length`, so one retry with that size is enough.
    if (rc == PCRE2_ERROR_NOMEMORY) {
        out.assign(length, '\0');
        rc = pcre2_substitute(pattern.code, reinterpret_cast<PCRE2_SPTR>(_this.data()), _this.size(), 0,
                              PCRE2_SUBSTITUTE_GLOBAL, match.get(), nullptr, replacement, PCRE2_ZERO_TERMINATED,
                              reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
    }
    // A result of 0 means that nothing matched and the text was copied unchanged; only negative
    // values are errors.
    if (rc < 0) throw std::runtime_error("PascalToKebabCase: substitution failed");
    // After success `length` excludes the terminating zero, so this cuts off the unused part of
    // the buffer.
    out.resize(length);

    const std::locale locale;
    std::size_t begin = 0, end = out.size();
    while (begin < end && std::isspace(out[begin], locale)) ++begin;
    while (end > begin && std::isspace(out[end - 1], locale)) --end;
    std::string result = out.substr(begin, end - begin);
    for (char& c : result) c = std::tolower(c, locale);
    return result;
}

}  // namespace Orvik::Core::Utils
