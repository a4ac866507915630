#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/scene/Component.h"
#include "game/play/Replay.h"

namespace Engine {
class World;
class Material;
}  // namespace Engine

namespace Game {
class GameManager;
}

namespace Game::Play {

/// One recorded pose of a ride: scaled seconds since the ride started (the start button) and where
/// the vehicle stood at the end of that frame.
struct GhostSample {
    float time = 0.0f;
    ReplayPose pose;
    bool operator==(const GhostSample&) const = default;
};

/// The best completed ride of one level, as its ghost rides it again.
struct GhostRide {
    std::string levelTemplate;
    /// The level's content fingerprint when it was ridden: a changed level drops its ghost.
    std::string levelFingerprint;
    /// Scaled seconds from the start to the level-complete panel.
    float seconds = 0.0f;
    /// In time order; the first is the pose at the start.
    std::vector<GhostSample> samples;

    /// The pose `time` seconds into the ride: a recorded sample's own pose at its time, interpolated
    /// between two samples, the first before the start and the last after the finish.
    ReplayPose PoseAt(float time) const;
};

/// A ghost as file text (JSON Lines: a header, then one [t, x, y, z, qw, qx, qy, qz] per frame, then
/// an end line; see docs/replays.md); ParseGhost gives it back to the bit.
std::string WriteGhost(const GhostRide& ghost);
/// Never throws: bad bytes give nothing and `error` naming the line.
std::optional<GhostRide> ParseGhost(std::string_view bytes, std::string& error);

/// The player's ghost of a level: <data folder>/ghosts/<level name>.jsonl.
std::string GhostPath(const std::string& levelTemplate);
/// The stored ghost of a level when there is one recorded on the level as it is now; a damaged file
/// is logged as a warning and counts as none.
std::optional<GhostRide> LoadGhost(const std::string& levelTemplate);
/// Stores a ghost (through a temporary file); false with `error` set on failure.
bool SaveGhost(const GhostRide& ghost, std::string& error);

/// The persistent setting that shows ghosts: "Ghost" 1 (or absent) shows them, 0 turns them off.
inline constexpr const char* GhostSettingKey = "Ghost";
bool GhostsEnabled();

/// Watches the rides of a run and keeps the vehicle's pose after every frame from the start button on;
/// when a ride completes faster than the level's stored ghost (or the level has none), the ride becomes
/// the new ghost. Failed rides are dropped. AfterFrame() after every World::Step.
class GhostRecorder {
public:
    /// `save`: store new bests with SaveGhost (off in tests that only look at onBest).
    explicit GhostRecorder(bool save = true) : m_save(save) {}

    void AfterFrame();
    /// Told of each completed ride that beat the stored ghost.
    std::function<void(const GhostRide&)> onBest;

private:
    bool m_save;
    Engine::Handle<GameManager> m_scene;
    bool m_started = false;
    bool m_ended = false;
    double m_startedAt = 0.0;
    GhostRide m_ride;
};

/// A ghost in the scene: a translucent copy of the live vehicle's look (its meshes only, so nothing
/// collides with it or pushes it) that takes the recorded pose for the ride's time in every late
/// frame, the ride's time counting from the frame the start button was pressed, as when recorded.
class GhostRider final : public Engine::Component {
public:
    /// Puts the ghost of `ride` into `world` (nullptr for a ride without samples); it takes the look of
    /// the level's vehicle in its first late frame that has one, and goes with the scene.
    static GhostRider* Spawn(Engine::World& world, GhostRide ride);
    /// Opacity of the ghost's look.
    static constexpr float Alpha = 0.35f;

    const GhostRide& Ride() const { return m_ride; }
    /// The material the ghost's meshes share.
    const std::shared_ptr<Engine::Material>& Look() const { return m_look; }

protected:
    void LateUpdate() override;

private:
    void CopyLook();

    GhostRide m_ride;
    std::shared_ptr<Engine::Material> m_look;
    bool m_looksLikeVehicle = false;
    bool m_started = false;
    double m_startedAt = 0.0;
};

/// Shows the stored ghost of the level on every scene load while ghosts are enabled.
/// AfterFrame() after the first scene load and after every World::Step: a ghost must be in place
/// before the scene's first frame, or it would start its ride a frame late.
class GhostShow {
public:
    void AfterFrame(Engine::World& world);

private:
    Engine::Handle<GameManager> m_scene;
};

}  // namespace Game::Play
