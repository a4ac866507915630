#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "analytics/attribution/AttributionTypes.h"
#include "analytics/social/SocialTypes.h"
#include "core/ads/AdsTypes.h"
#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "game/GameTypes.h"
#include "look/LookTypes.h"

namespace Orvik::Fuzz {

/// Once per fuzzing process: every type content files name, the shipped content folder (prefabs and
/// assets that inputs refer to resolve as in the game), no log output, and a current world.
inline void SetUpOnce()
{
    static const bool done = [] {
        Engine::Log::ClearSinks();
        Engine::Application::SetContentPath(ORVIK_CONTENT_DIR);
        Game::RegisterGameTypes();
        Look::RegisterLookTypes();
        Orvik::Core::Ads::RegisterAdsTypes();
        Orvik::Analytics::Attribution::RegisterAttributionTypes();
        Orvik::Analytics::Social::RegisterSocialTypes();
        static Engine::World world;
        Engine::World::SetCurrent(&world);
        return true;
    }();
    (void)done;
}

inline std::string AsText(const std::uint8_t* data, std::size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

}  // namespace Orvik::Fuzz
