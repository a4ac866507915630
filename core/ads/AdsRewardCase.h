#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Modules::Core {

/// The simulated outcome of a rewarded request.
enum class AdsRewardCase : int {
    None = 0,           ///< every rewarded request is refused
    RewardWatched = 1,  ///< watched to the end: the caller's success callback runs
    CloseReward = 2,    ///< closed: the caller's close callback runs
    NoInternet = 3,     ///< no video available: the show fails at once, the caller's error callback runs
};

}  // namespace Modules::Core

ENGINE_ENUM_NAMES(Modules::Core::AdsRewardCase, {Modules::Core::AdsRewardCase::None, "None"},
                  {Modules::Core::AdsRewardCase::RewardWatched, "RewardWatched"},
                  {Modules::Core::AdsRewardCase::CloseReward, "CloseReward"},
                  {Modules::Core::AdsRewardCase::NoInternet, "NoInternet"});
