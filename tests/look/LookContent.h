#pragma once

#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/World.h"

namespace Look::Testing {

/// Copies one object written as in a scene file into `world`; its creation hooks run inside the call,
/// with the fields the file sets. nullptr (and a failed expectation) when the file is faulty.
inline Engine::GameObject* InstantiateObject(Engine::World& world, const nlohmann::json& object)
{
    std::string error;
    auto scene = Engine::SceneLoader::LoadDocument(nlohmann::json{{"objects", nlohmann::json::array({object})}},
                                                   "test object", error);
    EXPECT_TRUE(scene) << error;
    return scene ? world.Instantiate(*scene->roots.front()) : nullptr;
}

/// Global shader values, keywords and the sky back to nothing, so tests don't see each other's looks.
inline void ClearLook()
{
    Engine::ShaderGlobals::Clear();
    Engine::RenderSettings::Reset();
}

}  // namespace Look::Testing
