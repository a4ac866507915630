#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Orvik::Core::Analytics {

/// One parameter value of an analytics event: a text, a whole number, a number or a flag. The events
/// this system sends carry texts only.
class AnalyticsValue {
public:
    using Variant = std::variant<std::string, std::int64_t, float, double, bool>;

    AnalyticsValue(std::string text) : m_value(std::move(text)) {}  // NOLINT: implicit, so maps read like literals
    AnalyticsValue(const char* text) : m_value(std::string(text ? text : "")) {}
    AnalyticsValue(int number) : m_value(std::int64_t{number}) {}
    AnalyticsValue(std::int64_t number) : m_value(number) {}
    AnalyticsValue(float number) : m_value(number) {}
    AnalyticsValue(double number) : m_value(number) {}
    AnalyticsValue(bool flag) : m_value(flag) {}

    /// The value as text: a text as it is, numbers in their shortest exact form ("0.5", "30"), flags as
    /// "True" or "False".
    std::string ToString() const;

    /// The held alternative.
    const Variant& Value() const { return m_value; }

    /// Equal when both hold the same alternative with the same value.
    friend bool operator==(const AnalyticsValue& a, const AnalyticsValue& b) { return a.m_value == b.m_value; }

private:
    Variant m_value;
};

}  // namespace Orvik::Core::Analytics
