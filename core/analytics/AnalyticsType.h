#pragma once

namespace Orvik::Core::Analytics {

/// Flags naming the analytics services an event is addressed to; combine with | and test with &.
enum class AnalyticsType : int {
    Facebook = 1,
    AppMetrica = 2,
    Firebase = 4,
    Appsflyer = 8,
    Amplitude = 16,
    UA = 12,       ///< Firebase and Appsflyer
    Default = 19,  ///< Facebook, AppMetrica and Amplitude
    All = 31,
};

/// The union of two sets of services.
constexpr AnalyticsType operator|(AnalyticsType a, AnalyticsType b)
{
    return static_cast<AnalyticsType>(static_cast<int>(a) | static_cast<int>(b));
}

/// The services both sets name.
constexpr AnalyticsType operator&(AnalyticsType a, AnalyticsType b)
{
    return static_cast<AnalyticsType>(static_cast<int>(a) & static_cast<int>(b));
}

/// True when `set` names every service of `flags`.
constexpr bool HasFlag(AnalyticsType set, AnalyticsType flags) { return (set & flags) == flags; }

}  // namespace Orvik::Core::Analytics
