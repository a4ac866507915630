#pragma once

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/random/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "game/flow/PhaseController.h"
#include "game/play/Bot.h"
#include "game/play/PlaySession.h"
#include "game/play/Replay.h"
#include "game/play/ReplayPlayer.h"
#include "game/play/ReplayRecorder.h"
#include "game/vehicles/IVehicle.h"
#include "tests/game/GameWorld.h"
#include "tests/support/TempFolder.h"

namespace Game::Play::Testing {

/// What a run showed, frame by frame: enough to tell two rides apart to the bit.
struct TraceFrame {
    std::int64_t frame = 0;
    int phase = -1;
    bool hasVehicle = false;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float timeScale = 0.0f;
    bool operator==(const TraceFrame&) const = default;
};

struct Trace {
    std::vector<TraceFrame> frames;
    std::vector<std::string> log;
};

inline TraceFrame Observe()
{
    TraceFrame t;
    t.frame = Engine::Time::FrameCount();
    t.timeScale = Engine::Time::TimeScale();
    if (const PhaseController* phases = PhaseController::Instance()) {
        t.phase = static_cast<int>(phases->CurrentPhase());
        if (const auto* vehicle = dynamic_cast<const Engine::Component*>(phases->Vehicle())) {
            t.hasVehicle = true;
            t.position = vehicle->GetTransform().Position();
            t.rotation = vehicle->GetTransform().Rotation();
        }
    }
    return t;
}

/// The store a later run (no tutorial) on level `level` starts from.
inline std::map<std::string, int> LaterRunOn(int level) { return {{"Level", level}, {"Tutorial", 0}, {"SkyBoxMaterials", 0}}; }

/// Plays `replay` in `world` (Prepare, the scene load, every frame), with the trace of what it showed.
inline Trace PlayBack(Engine::World& world, Engine::MemoryLogSink& log, const Replay& replay, bool* diverged = nullptr)
{
    ReplayPlayer player(replay);
    Trace trace;
    std::string error;
    if (!player.Prepare(error) || !world.LoadSceneNow(replay.header.scene)) {
        trace.log.push_back("not played: " + error);
        return trace;
    }
    while (!player.Done()) {
        world.Step(player.BeginFrame());
        player.EndFrame();
        trace.frames.push_back(Observe());
    }
    if (diverged) *diverged = player.Diverged();
    trace.log = log.Texts();
    return trace;
}

/// One offscreen surface of `width` x `height` for the whole test program (nullptr with `error` when the
/// machine can't make a GLES 3.0 context). Kept open until the process ends: closing it unloads the GL
/// driver, whose own unfreed allocations the leak checker could then no longer tell apart from ours.
inline Engine::Window* SharedOffscreenWindow(int width, int height, std::string& error)
{
    static Engine::Window* window = nullptr;
    static std::string failure;
    if (!window && failure.empty()) {
        auto opened = std::make_unique<Engine::Window>();
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = width;
        settings.height = height;
        if (opened->Open(settings, failure)) window = opened.release();
        else if (failure.empty()) failure = "the offscreen surface didn't open";
    }
    if (window && window->DrawableSize() != glm::ivec2(width, height)) {
        error = "the shared offscreen surface is " + std::to_string(window->DrawableSize().x) + " x " +
                std::to_string(window->DrawableSize().y);
        return nullptr;
    }
    error = failure;
    return window;
}

/// A copy of the shipped content in a fresh temporary folder, the content folder while it lives, so
/// a test can change a level or add a scene without touching the tree.
class ContentCopy {
public:
    ContentCopy()
    {
        std::filesystem::copy(std::filesystem::path(ORVIK_SOURCE_DIR) / "content", m_root, std::filesystem::copy_options::recursive);
        Use(m_root.string());
    }
    ~ContentCopy() { Use(std::string(ORVIK_SOURCE_DIR) + "/content"); }
    ContentCopy(const ContentCopy&) = delete;
    ContentCopy& operator=(const ContentCopy&) = delete;

    std::string Read(const std::string& relative) const { return m_folder.Read(relative); }
    void Write(const std::string& relative, const std::string& text) const
    {
        m_folder.Write(relative, text);
        Use(m_root.string());
    }
    /// Adds scene `name`: the game scene with its level list replaced by `levels` (prefab paths).
    void AddScene(const std::string& name, const std::vector<std::string>& levels) const
    {
        nlohmann::json scene = nlohmann::json::parse(Read("scenes/Main.json"));
        std::function<bool(nlohmann::json&)> replace = [&](nlohmann::json& json) {
            if (json.is_object() && json.value("type", "") == "GameManager") {
                json["m_levels"] = nlohmann::json::array();
                for (const std::string& level : levels) json["m_levels"].push_back({{"prefab", level}});
                return true;
            }
            if (json.is_structured())
                for (nlohmann::json& child : json)
                    if (replace(child)) return true;
            return false;
        };
        if (!replace(scene)) throw std::runtime_error("the game scene has no GameManager");
        Write("scenes/" + name + ".json", scene.dump(1));
    }
    /// Copies the broken-level fixtures (tests/game/play/content/prefabs/levels) into the copy.
    void AddFixtureLevels() const
    {
        namespace fs = std::filesystem;
        for (const auto& entry : fs::directory_iterator(fs::path(ORVIK_SOURCE_DIR) / "tests/game/play/content/prefabs/levels"))
            fs::copy_file(entry.path(), m_root / "prefabs/levels" / entry.path().filename(), fs::copy_options::overwrite_existing);
        Use(m_root.string());
    }

private:
    static void Use(const std::string& path)
    {
        Engine::Application::SetContentPath(path);
        Engine::World::ClearContentCache();
        Engine::Texture2D::ClearCache();
    }
    Engine::Testing::TempFolder m_folder{"play"};
    const std::filesystem::path& m_root = m_folder.Path();
};

}  // namespace Game::Play::Testing
