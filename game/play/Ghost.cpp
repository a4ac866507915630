/*
 * Keeps the fastest completed ride of a level as a file of timed poses and plays it back as a
 * translucent copy of the vehicle. GhostRecorder samples the vehicle after each frame of a started
 * ride and, when the complete panel shows, stores the ride if it beats the one on disk. In a new
 * scene GhostShow loads the stored ride and spawns a GhostRider, which copies the vehicle's meshes
 * and follows the samples. Recorder and rider both count time from when they first see
 * MIsStartLevel() true, so their clocks correspond.
 */
#include "game/play/Ghost.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <glm/gtx/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Shader.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/play/LineReader.h"
#include "game/play/PlaySession.h"
#include "game/play/ReplayRecorder.h"
#include "game/vehicles/IVehicle.h"

namespace Game::Play {
namespace {

using Json = nlohmann::json;

constexpr int GhostFormatVersion = 1;
/// Drawn after the opaque scene (queues above 2500 are drawn back to front).
constexpr int GhostRenderQueue = 3000;

bool Shown(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }

/// The template the current scene placed, or "" without one.
std::string CurrentTemplate(const GameManager& manager)
{
    if (!manager.CurrentLevelTemplate().empty()) return manager.CurrentLevelTemplate();
    // An entry that is not a prefab path is named by its text in the scene file.
    std::vector<std::string> templates;
    std::string error;
    const std::string scene = Engine::World::Current() ? Engine::World::Current()->ActiveSceneName() : std::string();
    if (manager.CurrentLevel() < 0 || !ReadLevelTemplates(scene, templates, error)) return {};
    return manager.CurrentLevel() < static_cast<int>(templates.size()) ? templates[static_cast<std::size_t>(manager.CurrentLevel())]
                                                                        : std::string();
}

bool ReadNumber(const Json& value, float& out)
{
    if (!value.is_number()) return false;
    const double v = value.get<double>();
    // 3.0e38 lies just below the largest float, about 3.4e38, so the cast can't overflow: 1e39 is
    // refused. On false, `out` keeps its value.
    if (!std::isfinite(v) || std::fabs(v) > 3.0e38) return false;
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// The samples must be in ascending time order, which the binary search relies on and ParseGhost()
// enforces for files. Times outside the ride are held at its first or last pose, and a ride
// without samples gives a default pose.
ReplayPose GhostRide::PoseAt(float time) const
{
    if (samples.empty()) return {};
    if (time <= samples.front().time) return samples.front().pose;
    if (time >= samples.back().time) return samples.back().pose;
    // The first sample at or after `time`.
    const auto after = std::lower_bound(samples.begin(), samples.end(), time,
                                        [](const GhostSample& sample, float t) { return sample.time < t; });
    if (after->time == time) return after->pose;
    // Stepping back is valid because `time` lies after the first sample here.
    const GhostSample& before = *(after - 1);
    const float span = after->time - before.time;
    // With samples at 1.0 and 1.5 s, time 1.2 gives 0.2 / 0.5 = 0.4, a pose 40% of the way to the
    // later sample.
    const float f = span > 0.0f ? (time - before.time) / span : 1.0f;
    return {glm::mix(before.pose.position, after->pose.position, f), glm::slerp(before.pose.rotation, after->pose.rotation, f)};
}

// Puts one JSON value on each line: the header, the samples, then the end line. The sample count
// stands in both the header and the end line, which lets ParseGhost() notice a file cut short. The
// rotation goes out w first, and the parser reads it in that order.
std::string WriteGhost(const GhostRide& ghost)
{
    Json header = {{"orvik_ghost", GhostFormatVersion}, {"build", BuildVersion()},       {"level_template", ghost.levelTemplate},
                   {"level_fingerprint", ghost.levelFingerprint}, {"seconds", ghost.seconds}, {"samples", ghost.samples.size()}};
    std::string text = header.dump() + "\n";
    for (const GhostSample& s : ghost.samples) {
        const ReplayPose& p = s.pose;
        text += Json::array({s.time, p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x, p.rotation.y, p.rotation.z}).dump();
        text += '\n';
    }
    text += Json{{"end", ghost.samples.size()}}.dump() + "\n";
    return text;
}

// Goes through the text once: the first line must be the header, then come the samples, then a
// single end line. The first broken rule stops the parse with its line number in `error`, and no
// partial ride is returned.
std::optional<GhostRide> ParseGhost(std::string_view bytes, std::string& error)
{
    GhostRide ghost;
    std::size_t expected = 0;
    bool haveHeader = false;
    bool ended = false;
    LineReader lines(bytes);
    auto fail = [&](const std::string& what) {
        error = Engine::ContentText("line {}: {}", std::max(lines.Line(), 1), what);
        return std::nullopt;
    };
    std::string_view text;
    while (lines.Next(text)) {
        if (ended) return fail("text after the end line");
        // The last argument turns parse exceptions off; bad text comes back as a discarded value
        // instead.
        const Json json = Json::parse(text.begin(), text.end(), nullptr, false);
        if (json.is_discarded()) return fail("not valid JSON");
        if (!haveHeader) {
            // `json` is const, and operator[] on a const object needs the key to exist, so
            // contains() is tested first here and below.
            if (!json.is_object() || !json.contains("orvik_ghost")) return fail("not an Orvik ghost (no \"orvik_ghost\")");
            if (json["orvik_ghost"] != GhostFormatVersion)
                return fail(Engine::ContentText("ghost format {} is not format 1", Engine::JsonExcerpt(json["orvik_ghost"])));
            for (const char* key : {"level_template", "level_fingerprint"})
                if (!json.contains(key) || !json[key].is_string()) return fail(Engine::ContentText("the header has no text \"{}\"", key));
            if (!json.contains("seconds") || !ReadNumber(json["seconds"], ghost.seconds)) return fail("\"seconds\" is not a number");
            if (!json.contains("samples") || !json["samples"].is_number_unsigned() || json["samples"].get<std::uint64_t>() > MaxReplayFrames)
                return fail("\"samples\" is not a frame count");
            ghost.levelTemplate = json["level_template"].get<std::string>();
            ghost.levelFingerprint = json["level_fingerprint"].get<std::string>();
            expected = json["samples"].get<std::size_t>();
            haveHeader = true;
            continue;
        }
        if (json.is_object() && json.contains("end")) {
            // Both counts must match what was read: a header of 3 followed by two samples and an
            // end of 2 still fails.
            if (json["end"] != ghost.samples.size() || ghost.samples.size() != expected)
                return fail(Engine::ContentText("the end line's count doesn't match the {} samples", ghost.samples.size()));
            ended = true;
            continue;
        }
        if (ghost.samples.size() >= expected) return fail(Engine::ContentText("more samples than the header's {}", expected));
        if (!json.is_array() || json.size() != 8) return fail("a sample is not [t, x, y, z, qw, qx, qy, qz]");
        GhostSample s;
        float* values[8] = {&s.time, &s.pose.position.x, &s.pose.position.y, &s.pose.position.z,
                            &s.pose.rotation.w, &s.pose.rotation.x, &s.pose.rotation.y, &s.pose.rotation.z};
        for (std::size_t i = 0; i < 8; ++i)
            if (!ReadNumber(json[i], *values[i])) return fail("a sample value is not a finite number");
        // Equal times pass; PoseAt() needs only that time never falls.
        if (!ghost.samples.empty() && s.time < ghost.samples.back().time) return fail("the samples go back in time");
        ghost.samples.push_back(s);
    }
    if (!haveHeader) return fail("the file is empty");
    if (!ended) return fail("the file ends without its end line (cut short?)");
    return ghost;
}

std::string GhostPath(const std::string& levelTemplate)
{
    // Without a slash find_last_of gives npos, and npos + 1 wraps to 0, which keeps the whole
    // text. "Levels/Jump 2.prefab" becomes "Jump_2_prefab": the dot is replaced as well as the
    // space.
    std::string name = levelTemplate.substr(levelTemplate.find_last_of('/') + 1);
    for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') c = '_';
    return Engine::Application::PersistentDataPath() + "/ghosts/" + (name.empty() ? std::string("level") : name) + ".jsonl";
}

std::optional<GhostRide> LoadGhost(const std::string& levelTemplate)
{
    const std::string path = GhostPath(levelTemplate);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string error;
    std::optional<GhostRide> ghost = ParseGhost(bytes.str(), error);
    if (!ghost) {
        Engine::Log::Warning(Engine::ContentText("The ghost {} is damaged ({}): no ghost for {}", path, error, levelTemplate));
        return std::nullopt;
    }
    // A ghost of another level, or of this level before it changed, would ride through the scenery.
    if (ghost->levelTemplate != levelTemplate || ghost->levelFingerprint != FingerprintContent(levelTemplate)) return std::nullopt;
    return ghost;
}

// Writes a neighbouring ".part" file and renames it over the ghost only once the write has
// succeeded, so a failed write leaves the previous ghost as it was. The inner block closes the
// stream before the rename.
bool SaveGhost(const GhostRide& ghost, std::string& error)
{
    namespace fs = std::filesystem;
    const fs::path path(GhostPath(ghost.levelTemplate));
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const fs::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << WriteGhost(ghost);
        if (!out.flush()) {
            error = Engine::ContentText("can't write {}", temporary.string());
            return false;
        }
    }
    fs::rename(temporary, path, ec);
    if (ec) {
        error = Engine::ContentText("can't move {} to {}: {}", temporary.string(), path.string(), ec.message());
        return false;
    }
    return true;
}

// Ghosts are on by default: a missing key or any value but 0 enables them.
bool GhostsEnabled() { return !Engine::PlayerPrefs::HasKey(GhostSettingKey) || Engine::PlayerPrefs::GetInt(GhostSettingKey) != 0; }

// Recording has three states per scene: waiting for the start, sampling, and ended. A new
// GameManager puts it back to waiting with an empty ride, so samples of two scenes don't mix.
void GhostRecorder::AfterFrame()
{
    GameManager* manager = GameManager::Instance();
    if (!manager) return;
    if (m_scene.Get() != manager) {
        m_scene = manager;
        m_started = m_ended = false;
        m_ride = {};
    }
    if (m_ended) return;
    if (!m_started) {
        if (!manager->MIsStartLevel()) return;
        m_started = true;
        m_startedAt = Engine::Time::ElapsedTime();
        m_ride.levelTemplate = CurrentTemplate(*manager);
        m_ride.levelFingerprint = m_ride.levelTemplate.empty() ? std::string() : FingerprintContent(m_ride.levelTemplate);
    }
    const float time = static_cast<float>(Engine::Time::ElapsedTime() - m_startedAt);
    // A frame without a vehicle pose adds no sample; PoseAt() later bridges the gap by
    // interpolation.
    if (const std::optional<ReplayPose> pose = VehiclePose()) m_ride.samples.push_back({time, *pose});
    const UIManager* panels = UIManager::Instance();
    if (!panels) return;
    // There is no return here: if the complete panel shows in the same frame, the ride still
    // counts as completed.
    if (Shown(panels->MGameOverPanel())) m_ended = true;
    if (!Shown(panels->MCompletePanel())) return;
    m_ended = true;
    m_ride.seconds = time;
    if (m_ride.levelTemplate.empty() || m_ride.samples.empty()) return;
    const std::optional<GhostRide> stored = LoadGhost(m_ride.levelTemplate);
    // An equal time keeps the stored ghost. LoadGhost() returns nothing for a ghost of a level
    // that has changed since, so there a completed ride is a new best whatever its time.
    if (stored && stored->seconds <= m_ride.seconds) return;
    if (m_save) {
        std::string error;
        if (SaveGhost(m_ride, error))
            Engine::Log::Info("New best ride of " + m_ride.levelTemplate + ": its ghost is kept in " + GhostPath(m_ride.levelTemplate));
        else
            Engine::Log::Warning(Engine::ContentText("The ghost of {} was not kept: {}", m_ride.levelTemplate, error));
    }
    if (onBest) onBest(m_ride);
}

// Needs at least one sample; otherwise nothing is created and the result is nullptr. The root
// starts at the ride's opening pose and has no meshes until LateUpdate() finds a vehicle to copy.
GhostRider* GhostRider::Spawn(Engine::World& world, GhostRide ride)
{
    if (ride.samples.empty()) return nullptr;
    Engine::GameObject* root = world.CreateGameObject("Ghost");
    GhostRider* rider = root->AddComponent<GhostRider>();
    rider->m_ride = std::move(ride);
    rider->m_look = std::make_shared<Engine::Material>();
    rider->m_look->SetName("Ghost");
    rider->m_look->SetShader(Engine::Shader::Find("Unlit"));
    rider->m_look->SetColor("_Color", Engine::Color(0.75f, 0.9f, 1.0f, Alpha));
    rider->m_look->SetInt("_SrcBlend", 5);   // SrcAlpha
    rider->m_look->SetInt("_DstBlend", 10);  // OneMinusSrcAlpha
    rider->m_look->SetRenderQueue(GhostRenderQueue);
    const ReplayPose start = rider->m_ride.PoseAt(0.0f);
    root->GetTransform().SetPositionAndRotation(start.position, start.rotation);
    return rider;
}

void GhostRider::CopyLook()
{
    const PhaseController* phases = PhaseController::Instance();
    const auto* vehicle = phases ? dynamic_cast<const Engine::Component*>(phases->Vehicle()) : nullptr;
    if (!vehicle) return;
    m_looksLikeVehicle = true;
    // The meshes keep their places relative to the vehicle's body, with the ghost where the body is.
    const Engine::GameObject& body = vehicle->GetGameObject();
    Engine::Transform& root = GetTransform();
    root.SetPositionAndRotation(body.GetTransform().Position(), body.GetTransform().Rotation());
    for (const Engine::MeshRenderer* renderer : body.GetComponentsInChildren<Engine::MeshRenderer>()) {
        const Engine::MeshFilter* filter = renderer->GetComponent<Engine::MeshFilter>();
        if (!filter || !filter->SharedMesh()) continue;
        const Engine::Transform& from = renderer->GetGameObject().GetTransform();
        Engine::GameObject* part = GetWorld()->CreateGameObject("Ghost " + renderer->GetGameObject().Name(), &GetGameObject());
        part->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
        // Parts hang directly under the root, without the vehicle's own parents in between, so the
        // world scale becomes the local one: a mesh scaled 0.5 under a parent scaled 2 gets 1.
        part->GetTransform().SetLocalScale(from.LossyScale());
        part->AddComponent<Engine::MeshFilter>()->SetSharedMesh(filter->SharedMesh());
        part->AddComponent<Engine::MeshRenderer>()->SetSharedMaterial(m_look);
    }
}

// CopyLook() moves the root to the vehicle, so it has to run before the ghost's own pose is
// applied at the end. Time stays 0 until the level starts, which holds the ghost at its opening
// pose; past its last sample it stands still.
void GhostRider::LateUpdate()
{
    if (!m_looksLikeVehicle) CopyLook();
    float time = 0.0f;
    if (const GameManager* manager = GameManager::Instance(); manager && manager->MIsStartLevel()) {
        if (!m_started) {
            m_started = true;
            m_startedAt = Engine::Time::ElapsedTime();
        }
        time = static_cast<float>(Engine::Time::ElapsedTime() - m_startedAt);
    }
    const ReplayPose pose = m_ride.PoseAt(time);
    GetTransform().SetPositionAndRotation(pose.position, pose.rotation);
}

// Acts once per scene: the manager is remembered before the setting and the file are checked, so
// turning ghosts on in mid-scene takes effect with the next scene.
void GhostShow::AfterFrame(Engine::World& world)
{
    GameManager* manager = GameManager::Instance();
    if (!manager || m_scene.Get() == manager) return;
    m_scene = manager;
    if (!GhostsEnabled()) return;
    const std::string level = CurrentTemplate(*manager);
    if (level.empty()) return;
    if (std::optional<GhostRide> ghost = LoadGhost(level)) GhostRider::Spawn(world, std::move(*ghost));
}

}  // namespace Game::Play
