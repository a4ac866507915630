#pragma once

#include <cstdint>
#include <string>

namespace Orvik::Core::Utils {

/// How two texts are compared by RemoveSuffix and RemovePrefix.
enum class StringComparison { Ordinal = 0, OrdinalIgnoreCase = 1 };

/// Number and name formatting.
class StringUtils {
public:
    static constexpr float C_THOUSAND = 1000.0f;
    static constexpr float C_MILLION = 1000000.0f;

    /// A short display text for a count: "2.50M", "1.50K" (two decimals, the locale's decimal separator)
    /// or the plain digits below a thousand and for negative values.
    static std::string ToFormatedValue(std::int64_t _this);
    static std::string ToFormatedValue(int _this) { return ToFormatedValue(static_cast<std::int64_t>(_this)); }
    /// Truncates toward zero first; values beyond the 64-bit range (infinities too) count as the nearest
    /// end of that range, and NaN counts as 0.
    static std::string ToFormatedValue(double _this);

    /// `_this` without `suffix` when it ends with it, otherwise unchanged.
    static std::string RemoveSuffix(const std::string& _this, const std::string& suffix,
                                    StringComparison comparisonType = StringComparison::Ordinal);
    /// `_this` without `prefix` when it starts with it, otherwise unchanged.
    static std::string RemovePrefix(const std::string& _this, const std::string& prefix,
                                    StringComparison comparisonType = StringComparison::Ordinal);
    /// "PascalToKebabCase" gives "pascal-to-kebab-case", "HTMLParser" gives "html-parser"; trimmed and
    /// lower-cased by the current locale; the empty text stays empty.
    static std::string PascalToKebabCase(const std::string& _this);
};

}  // namespace Orvik::Core::Utils
