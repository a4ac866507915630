/*
 * Turns the value's held alternative into text by visiting it with one overload per type.
 */
#include "core/analytics/AnalyticsValue.h"

#include <charconv>
#include <cmath>

#include "engine/base/FloatText.h"

namespace Orvik::Core::Analytics {
namespace {

// Being a template, it hands a float on as a float: widened to double, 0.1f would be
// 0.10000000149011612.
template <class F>
std::string NumberText(F number)
{
    // NaN and infinities get fixed words here, so only finite numbers reach Shortest.
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "Infinity" : "-Infinity";
    return Engine::FloatText::Shortest(number);
}

struct TextOf {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(std::int64_t number) const { return std::to_string(number); }
    std::string operator()(float number) const { return NumberText(number); }
    std::string operator()(double number) const { return NumberText(number); }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
};

}  // namespace

std::string AnalyticsValue::ToString() const { return std::visit(TextOf{}, m_value); }

}  // namespace Orvik::Core::Analytics
