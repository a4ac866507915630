#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/scene/SceneLoader.h"
#include "platform/di/ProjectContext.h"
#include "tests/support/HeadlessWorld.h"
#include "tests/support/LogCapture.h"

namespace BootTest {

using Strings = std::vector<std::string>;

/// A fresh headless world and a fresh project context (no pre-install handlers) for every test.
class BootFixture : public ::testing::Test {
protected:
    BootFixture() { Orvik::DI::ProjectContext::ResetForTests(); }
    ~BootFixture() override { Orvik::DI::ProjectContext::ResetForTests(); }

    /// The log lines of one level, in order.
    Strings Lines(Engine::LogLevel level) { return Engine::Testing::LogTexts(world.Log(), level); }

    /// The root of a one-object template built from `object` (a scene-file object); kept for the test.
    Engine::GameObject& Template(const nlohmann::json& object)
    {
        std::string error;
        auto scene = Engine::SceneLoader::LoadDocument(nlohmann::json{{"objects", {object}}}, "test template", error);
        EXPECT_TRUE(scene) << error;
        m_templates.push_back(scene);
        return *scene->roots.front();
    }

    Engine::Testing::HeadlessWorld world;

private:
    std::vector<std::shared_ptr<Engine::SceneTemplate>> m_templates;
};

}  // namespace BootTest
