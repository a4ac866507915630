#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/World.h"
#include "tests/engine/scene/Recorder.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {

/// A fresh headless world with the Recorder type registered and an empty hook log.
class SceneFixture : public ::testing::Test {
protected:
    SceneFixture()
    {
        RegisterType<Recorder>("Recorder");
        HookLog().clear();
        Recorder::s_onAnyHook = nullptr;
    }
    ~SceneFixture() override
    {
        HookLog().clear();
        Recorder::s_onAnyHook = nullptr;
    }

    World& GetWorld() { return m_headless.GetWorld(); }
    /// Creates an object with a Recorder (hooks run at once when it is active).
    Recorder* CreateRecorded(const std::string& name, GameObject* parent = nullptr)
    {
        return m_headless.Create(name, parent)->AddComponent<Recorder>();
    }
    /// The hook log since the last call, then cleared.
    static std::vector<std::string> TakeLog()
    {
        std::vector<std::string> out;
        out.swap(HookLog());
        return out;
    }

    HeadlessWorld m_headless;
};

}  // namespace Engine::Testing
