/*
 * Loads a scene once per level, inspects the live objects that result, then has a bot ride the
 * level twice, and collects what it finds as lines of text. Run reads the level list and calls
 * Check for each entry; Check does the loading, passes one LevelObjects through the object checks,
 * and reloads the scene for each ride. A reload replaces the scene, so pointers found before a
 * ride must not be used after it, and the names and numbers the last checks need are copied out
 * first. The checks append to the same problems vector, so its order is the order they run in.
 * Loading also puts PlayerPrefs on a memory store and resets Input, and nothing here switches the
 * store back.
 */
#include "game/play/LevelValidator.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"
#include "engine/ui/Image.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/play/PlaySession.h"
#include "game/swipe/ArrowController.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/IVehicle.h"
#include "game/vehicles/VehicleSupport.h"

namespace Game::Play {
namespace {

constexpr float FrameDelta = 1.0f / 60.0f;
/// Longest a validation ride may take, in unscaled seconds.
constexpr double RideTimeout = 90.0;
/// Spacing of the dead-zone probes along the ride, in metres.
constexpr float ProbeStep = 0.5f;
/// The arrow track's own timer ends the stunt this far into the last arrow's travel.
constexpr float ThirdPhaseAt = 0.55f;

std::string Quoted(const Engine::GameObject& object) { return "\"" + object.Name() + "\""; }

// Fixed-point text for the messages: Number(12.345, 1) gives "12.3". The buffer holds 31
// characters and snprintf cuts off what doesn't fit.
std::string Number(double value, int decimals = 2)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.*f", decimals, value);
    return text;
}

/// A serialized field's value as content would write it (null when the component has no such field).
nlohmann::json FieldValue(const Engine::Component& component, std::string_view field)
{
    // Looks the field up by its serialized name through the type's reflection data, so the checks
    // can read fields without an accessor. A renamed field comes back as null, which the callers
    // see as "not an array" or "not a number".
    const Engine::TypeInfo& type = component.Type();
    const Engine::FieldInfo* info = type.FindField(field);
    return info ? info->write(type.Instance(&component)) : nlohmann::json(nullptr);
}

/// The live objects a level's checks look at, found once after its load.
struct LevelObjects {
    PhaseController* phases = nullptr;
    Engine::Component* vehicle = nullptr;
    // Where the vehicle stands after the load's single step; stays at zero when there is no
    // vehicle.
    glm::vec3 vehicleStart{0.0f};
    /// The nearest marker trigger of each phase tag (SecondPhase, ThirdPhase, FourthPhase).
    Engine::GameObject* markers[3] = {nullptr, nullptr, nullptr};
    // One entry per trigger collider, so an object with two of them is listed twice. The checks
    // only ask whether the list is empty; coverage is measured with rays.
    std::vector<Engine::GameObject*> deadZones;
};

// The order has to match LevelObjects::markers: index 1 is used as the landing marker and index 2
// as the finish, and CheckMarkers expects the z positions to rise in this order.
constexpr std::string_view MarkerTags[3] = {VehicleSupport::SecondPhaseTag, VehicleSupport::ThirdPhaseTag,
                                            VehicleSupport::FourthPhaseTag};

// Searches by collider, so a tagged object without one is not found and counts as missing. Missing
// objects stay null here and are reported by the checks that need them.
LevelObjects FindObjects(Engine::World& world, std::vector<std::string>& problems)
{
    LevelObjects found;
    found.phases = PhaseController::Instance();
    // The controller hands out its vehicle as another type, so the cast goes across to the
    // Component that has the transform. A null vehicle stays null through the cast.
    if (found.phases) found.vehicle = dynamic_cast<Engine::Component*>(found.phases->Vehicle());
    if (found.vehicle) found.vehicleStart = found.vehicle->GetTransform().Position();
    for (Engine::Collider* collider : world.FindObjectsOfType<Engine::Collider>(true)) {
        Engine::GameObject& object = collider->GetGameObject();
        for (int i = 0; i < 3; ++i) {
            if (!object.CompareTag(MarkerTags[i])) continue;
            // A solid marker is reported and then not stored. When it is the only one with its
            // tag, CheckMarkers adds its "no trigger tagged" line for the same object.
            if (!collider->IsTrigger()) {
                problems.push_back(Engine::ContentText("{}: the \"{}\" marker's collider is not a trigger, "
                                                       "so the vehicle crashes into it instead of passing",
                                                       Quoted(object), MarkerTags[i]));
                continue;
            }
            // Nearest means lowest z, not the shortest distance to the vehicle. With markers at z
            // -5 and 25 and a start at 0, the one at -5 is kept and CheckMarkers then reports it
            // as not ahead; on equal z the first one found stays.
            Engine::GameObject*& nearest = found.markers[i];
            if (!nearest || object.GetTransform().Position().z < nearest->GetTransform().Position().z) nearest = &object;
        }
        if (object.CompareTag(VehicleSupport::DeadZoneTag) && collider->IsTrigger()) found.deadZones.push_back(&object);
    }
    return found;
}

// Compares each marker with the last one that exists, so a missing marker gives one line and
// doesn't hide a wrong order behind it. The reference moves on even after a problem: with a start
// at 0 and markers at 30, 20 and 25, the 20 is reported against 30, while 25 is compared with 20
// and passes.
void CheckMarkers(const LevelObjects& level, std::vector<std::string>& problems)
{
    float lastZ = level.vehicleStart.z;
    std::string lastName = level.vehicle ? "the vehicle " + Quoted(level.vehicle->GetGameObject()) : "the start";
    for (int i = 0; i < 3; ++i) {
        const Engine::GameObject* marker = level.markers[i];
        if (!marker) {
            problems.push_back(Engine::ContentText("markers: no trigger tagged \"{}\"", MarkerTags[i]));
            continue;
        }
        const float z = marker->GetTransform().Position().z;
        // Written as a negated "greater" so that equal positions and NaN are reported too.
        if (!(z > lastZ))
            problems.push_back(Engine::ContentText("{}: the \"{}\" marker at z {} is not ahead of {} at z {} along the track",
                                                   Quoted(*marker), MarkerTags[i], Number(z, 1), lastName, Number(lastZ, 1)));
        lastZ = z;
        lastName = Quoted(*marker);
    }
}

// Accepts null, which counts as no dead zone.
bool IsDeadZone(const Engine::Collider* collider)
{
    return collider && collider->IsTrigger() && collider->GetGameObject().CompareTag(VehicleSupport::DeadZoneTag);
}

/// Whether a ray straight down from `top` meets a dead zone (passing through anything else).
bool DeadZoneBelow(Engine::PhysicsWorld& physics, glm::vec3 top)
{
    // The budget in metres for the whole descent, shared by all the rays below.
    float remaining = 1000.0f;
    // Each pass casts one ray to the next collider. The limit of 32 hits bounds the work under a
    // tall stack of colliders; when either limit runs out the spot counts as not covered.
    for (int hits = 0; hits < 32 && remaining > 0.0f; ++hits) {
        Engine::RaycastHit hit;
        if (!physics.Raycast(top, {0.0f, -1.0f, 0.0f}, remaining, hit, true)) return false;
        if (IsDeadZone(hit.collider)) return true;
        // Restarts 1 cm below the hit so the next ray doesn't meet the same surface again. A hit
        // at 12 m lowers the start by 12.01 m and leaves 987.99 m to search.
        const float step = hit.distance + 0.01f;
        top.y -= step;
        remaining -= step;
    }
    return false;
}

// Casts a ray down every half metre from the vehicle to 3 m past the finish and reports each
// uncovered stretch as one line. Only the vehicle's starting x is probed, so a dead zone that lies
// to the side of that line doesn't count.
void CheckDeadZone(Engine::World& world, const LevelObjects& level, std::vector<std::string>& problems)
{
    if (level.deadZones.empty()) {
        problems.push_back("dead zone: no trigger tagged \"DeadZone\": a rider who falls off the track is never stopped");
        return;
    }
    const Engine::GameObject* finish = level.markers[2];
    if (!level.vehicle || !finish) return;  // reported already; nothing to measure along
    auto& physics = world.System<Engine::PhysicsWorld>();
    physics.Sync();
    // The rays start 50 m above the highest of the start and the markers found, so that raised
    // track parts lie below them. With a start at y 2 and markers at 5, 1 and 3 they start at y
    // 55.
    float top = level.vehicleStart.y;
    for (const Engine::GameObject* marker : level.markers)
        if (marker) top = std::max(top, marker->GetTransform().Position().y);
    top += 50.0f;
    const float from = level.vehicleStart.z;
    const float to = finish->GetTransform().Position().z + 3.0f;
    // NaN stands for "no gap open"; it has to be tested with isnan because NaN compares unequal
    // even to itself.
    float gapStart = std::numeric_limits<float>::quiet_NaN();
    // Reports the open gap up to `end` and marks it closed. Does nothing when no gap is open, so
    // it can be called at every covered probe.
    auto closeGap = [&](float end) {
        if (std::isnan(gapStart)) return;
        problems.push_back(Engine::ContentText("dead zone: nothing tagged \"DeadZone\" lies under the track from z {} to z {} (x {})",
                                               Number(gapStart, 1), Number(end, 1), Number(level.vehicleStart.x, 1)));
        gapStart = std::numeric_limits<float>::quiet_NaN();
    };
    // A gap opens at the first uncovered probe and closes at the last one. With 10.0, 10.5 and
    // 11.0 uncovered and 11.5 covered, the line reads "from z 10.0 to z 11.0". A gap narrower than
    // the step can fall between two probes.
    for (float z = from; z <= to; z += ProbeStep) {
        const bool covered = DeadZoneBelow(physics, {level.vehicleStart.x, top, z});
        if (!covered && std::isnan(gapStart)) gapStart = z;
        if (covered) closeGap(z - ProbeStep);
    }
    // A gap that reaches the end of the ride has no covered probe after it to close it.
    closeGap(to);
}

// A level without a controller gets one line and skips the rest, since vehicle and cameras are
// both read from it.
void CheckPhaseController(const LevelObjects& level, std::vector<std::string>& problems)
{
    if (!level.phases) {
        problems.push_back("phases: the level has no PhaseController");
        return;
    }
    const std::string name = Quoted(level.phases->GetGameObject());
    if (!level.vehicle) problems.push_back(Engine::ContentText("{}: the PhaseController has no vehicle (m_bike and m_gyroscooter are unset)",
                                                               name));
    // The index in m_cameraList decides the role. A list of two entries whose second is null gives
    // "not set" for entry 1 and "has no entry" for entry 2; a null or non-array value gives "has
    // no entry" for all three.
    const nlohmann::json cameras = FieldValue(*level.phases, "m_cameraList");
    const char* roles[3] = {"ride", "stunt", "landing"};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!cameras.is_array() || i >= cameras.size())
            problems.push_back(Engine::ContentText("{}: m_cameraList has no entry {} (the {} camera)", name, i, roles[i]));
        else if (cameras[i].is_null())
            problems.push_back(Engine::ContentText("{}: m_cameraList entry {} (the {} camera) is not set", name, i, roles[i]));
    }
}

// Turns each error logged during the load into a problem of its own, then looks for empty
// references on the live objects. A missing asset may therefore show up twice: once as the logged
// error and once with the name of the object that lacks it.
void CheckAssets(Engine::World& world, const std::vector<std::string>& loadErrors, std::vector<std::string>& problems)
{
    for (const std::string& error : loadErrors) problems.push_back(Engine::ContentText("load: {}", error));
    for (Engine::MeshFilter* filter : world.FindObjectsOfType<Engine::MeshFilter>(true))
        if (!filter->SharedMesh()) problems.push_back(Engine::ContentText("{}: the MeshFilter has no mesh",
                                                                          Quoted(filter->GetGameObject())));
    for (Engine::MeshRenderer* renderer : world.FindObjectsOfType<Engine::MeshRenderer>(true)) {
        const auto& materials = renderer->SharedMaterials();
        for (std::size_t i = 0; i < materials.size(); ++i) {
            if (!materials[i])
                problems.push_back(Engine::ContentText("{}: material {} is missing", Quoted(renderer->GetGameObject()), i));
            else if (!materials[i]->GetShader())
                problems.push_back(Engine::ContentText("{}: material {} has no shader", Quoted(renderer->GetGameObject()), i));
        }
    }
    // Screen images read their texture when first drawn; a headless load never does, so read it here.
    for (Engine::UI::Image* image : world.FindObjectsOfType<Engine::UI::Image>(true))
        if (!image->Texture().empty() && !Engine::Texture2D::Load(image->Texture()))
            problems.push_back(Engine::ContentText("{}: the texture \"{}\" can't be loaded",
                                                   Quoted(image->GetGameObject()), image->Texture()));
}

/// What a correct ride showed about the stunt.
struct RideProbe {
    double stuntAt = -1.0;    ///< scaled time the second phase began
    double landingAt = -1.0;  ///< scaled time the vehicle passed the ThirdPhase marker
    // Starts at minus infinity so that the first position seen replaces it, also on tracks with
    // negative z.
    float furthestZ = -std::numeric_limits<float>::infinity();
    // Set as soon as a frame ends with the second phase begun; the vehicle's rotation is not
    // looked at.
    bool flipped = false;
};

}  // namespace

// Keeps a reference to the world, which must outlive the validator.
LevelValidator::LevelValidator(Engine::World& world, std::string scene) : m_world(world), m_scene(std::move(scene)) {}

// `reports` is emptied only after the level list was read, so a failed call leaves it as it was. A
// level that can't be loaded still gets its report and doesn't stop the ones after it.
bool LevelValidator::Run(std::vector<LevelReport>& reports, std::string& error, bool ride)
{
    std::vector<std::string> templates;
    if (!ReadLevelTemplates(m_scene, templates, error)) return false;
    reports.clear();
    for (std::size_t i = 0; i < templates.size(); ++i) reports.push_back(Check(static_cast<int>(i), templates[i], ride));
    return true;
}

// Runs in three stages: one load for the object checks, two rides on fresh loads, then checks that
// compare the two. A level that doesn't load or isn't placed returns early, with both rides empty.
LevelReport LevelValidator::Check(int level, const std::string& levelTemplate, bool ride)
{
    LevelReport report;
    report.level = level;
    report.levelTemplate = levelTemplate;
    // Takes what follows the last slash: "prefabs/TestGyroLevel" becomes "TestGyroLevel". Without
    // a slash, npos + 1 wraps to 0 and the whole text is kept.
    report.name = levelTemplate.substr(levelTemplate.find_last_of('/') + 1);

    // Each load starts from a store that picks this level on a later run (no tutorial) and no input held.
    auto load = [&](std::vector<std::string>* errors) {
        UseMemoryStore({{"Level", level}, {"Tutorial", 0}, {"SkyBoxMaterials", 0}});
        Engine::Input::Reset();
        // The sink listens during the load and the first step only, so errors from the first frame
        // count as load errors and later ones, logged while riding, don't.
        auto capture = std::make_shared<Engine::MemoryLogSink>();
        Engine::Log::AddSink(capture);
        const bool loaded = m_world.LoadSceneNow(m_scene);
        if (loaded) m_world.Step(FrameDelta);
        Engine::Log::RemoveSink(capture);
        if (errors)
            for (const auto& line : capture->Lines())
                if (line.level == Engine::LogLevel::Error) errors->push_back(line.text);
        return loaded;
    };

    std::vector<std::string> loadErrors;
    // Without a scene there is nothing to inspect, so only the first logged error is quoted and
    // the other checks are skipped.
    if (!load(&loadErrors)) {
        report.problems.push_back(loadErrors.empty() ? Engine::ContentText("load: the scene {} doesn't load", m_scene)
                                                     : Engine::ContentText("load: the scene {} doesn't load: {}", m_scene, loadErrors.front()));
        return report;
    }
    // The level's template is read when the manager places it: one that can't be read fails the level alone.
    if (const GameManager* manager = GameManager::Instance(); manager && !manager->PlacedLevel()) {
        report.problems.push_back(loadErrors.empty() ? Engine::ContentText("load: level {} of the scene {} is not placed", level + 1, m_scene)
                                                     : Engine::ContentText("load: {}", loadErrors.front()));
        return report;
    }
    LevelObjects objects = FindObjects(m_world, report.problems);
    CheckMarkers(objects, report.problems);
    CheckDeadZone(m_world, objects, report.problems);
    CheckPhaseController(objects, report.problems);
    CheckAssets(m_world, loadErrors, report.problems);

    // The stunt's arrows: there must be some, a track to show them, and time to swipe them.
    const std::size_t arrows = objects.phases ? objects.phases->ArrowList().size() : 0;
    ArrowController* track = m_world.FindObjectOfType<ArrowController>(true);
    // Negative means the needed time is not known, which switches off the comparison with the air
    // time further down.
    float arrowsNeed = -1.0f;
    if (objects.phases && arrows == 0)
        report.problems.push_back(Engine::ContentText(
            "{}: m_arrowList is empty: the stunt has no arrows, so it can't be won by swiping or lost by a wrong swipe",
            Quoted(objects.phases->GetGameObject())));
    if (arrows > 0 && !track)
        report.problems.push_back(Engine::ContentText("arrows: the PhaseController lists {} arrows but the level has no arrow track "
                                                      "(ArrowController) to show them",
                                                      arrows));
    // The test for at least one arrow also protects the subtraction: `arrows` is unsigned, and 0 -
    // 1 would wrap to a huge count.
    if (arrows > 0 && track) {
        // The first arrow starts without a delay, so n arrows need n - 1 delays plus the last
        // one's travel to the end point. Five arrows with a delay of 0.4 and a speed of 0.5 need 4
        // * 0.4 + 0.55 / 0.5 = 2.7 s. A speed of zero or less leaves the time unknown instead of
        // dividing by it.
        const nlohmann::json delay = FieldValue(*track, "m_spawnDelay");
        const nlohmann::json speed = FieldValue(*track, "m_arrowSpeed");
        if (delay.is_number() && speed.is_number() && speed.get<float>() > 0.0f)
            arrowsNeed = static_cast<float>(arrows - 1) * delay.get<float>() + ThirdPhaseAt / speed.get<float>();
    }
    if (!ride) return report;
    // The rides reload the scene: keep what the checks below need, not the objects.
    const std::string trackName = track ? Quoted(track->GetGameObject()) : std::string();
    const bool gyro = objects.vehicle && dynamic_cast<Gyroscoter*>(objects.vehicle);
    const std::string vehicleName = objects.vehicle ? Quoted(objects.vehicle->GetGameObject()) : std::string();
    const std::string finishName = objects.markers[2] ? Quoted(*objects.markers[2]) : std::string();
    const float finishZ = objects.markers[2] ? objects.markers[2]->GetTransform().Position().z : 0.0f;
    // Cleared so that a use by mistake after the reload meets null and not a pointer into the
    // replaced scene.
    objects = {};
    track = nullptr;

    // A correct ride, watched for the stunt's air time and the gyroscooter's finish.
    RideProbe probe;
    // Loads the level afresh and steps it until the bot is done. Gives nothing when the load fails
    // or the bot recorded no ride; `watch` may be null for a ride that needs no probing.
    auto rideOnce = [&](BotMode mode, RideProbe* watch) -> std::optional<BotRide> {
        // The errors of this load are dropped because the first load has already reported them.
        if (!load(nullptr)) return std::nullopt;
        LevelObjects live;
        std::vector<std::string> ignored;
        // The reload built new objects, so they are searched again; the problems found on the way
        // are already in the report.
        if (watch) live = FindObjects(m_world, ignored);
        // Held as a handle and tested every frame, since the marker may be destroyed during the
        // ride. It is empty when nothing is watched.
        Engine::Handle<Engine::GameObject> landing = live.markers[1];
        Bot bot(mode, 1, RideTimeout);
        // The bot gets RideTimeout as its own limit; the 120 extra frames leave it two more
        // seconds to finish, and the count ends the loop if it never does. 1/60 as a float is
        // slightly too large, so the division truncates to 5399 and the cap is 5519 frames.
        for (int frame = 0; !bot.Finished() && frame < static_cast<int>(RideTimeout / FrameDelta) + 120; ++frame) {
            bot.BeforeFrame(m_world);
            m_world.Step(FrameDelta);
            bot.AfterFrame(m_world);
            // Probing stops once a ride is recorded, so frames after its end can't change the
            // times or the furthest point.
            if (!watch || !bot.Rides().empty()) continue;
            const PhaseController* phases = PhaseController::Instance();
            // Both times keep the first frame that qualifies and come from the same scaled clock,
            // so their difference can be compared with the arrows' time.
            if (phases && phases->CurrentPhase() != Phase::FirstPhase && watch->stuntAt < 0.0) watch->stuntAt = Engine::Time::ElapsedTime();
            // The marker turning inactive is the sign that the vehicle has passed it.
            if (landing && !landing->ActiveSelf() && watch->landingAt < 0.0) watch->landingAt = Engine::Time::ElapsedTime();
            if (const auto* vehicle = phases ? dynamic_cast<const Engine::Component*>(phases->Vehicle()) : nullptr)
                watch->furthestZ = std::max(watch->furthestZ, vehicle->GetTransform().Position().z);
            if (watch->stuntAt >= 0.0) watch->flipped = true;
        }
        if (bot.Rides().empty()) return std::nullopt;
        return bot.Rides().front();
    };
    // The correct ride is the one watched, as its stunt shows the full air time. Each ride loads
    // the level anew, so the wrong one doesn't start from what the correct one left behind.
    report.correct = rideOnce(BotMode::Correct, &probe);
    report.wrong = rideOnce(BotMode::Wrong, nullptr);

    // Needs all three times; a ride that never reached the landing marker is left to the checks
    // below. With 2.7 s needed, a stunt at 6.0 and a landing at 8.2, only 2.2 s are there and the
    // level is reported.
    if (arrowsNeed >= 0.0f && probe.stuntAt >= 0.0 && probe.landingAt >= 0.0 && arrowsNeed > probe.landingAt - probe.stuntAt)
        report.problems.push_back(Engine::ContentText("{}: the {} arrows take {} s of slow motion (m_spawnDelay, m_arrowSpeed) but the vehicle "
                                                      "passes from the stunt to the \"ThirdPhase\" marker in {} s",
                                                      trackName, arrows, Number(arrowsNeed), Number(probe.landingAt - probe.stuntAt)));
    // Judges the ride as played and not the computed time, so it also works when the track's
    // fields couldn't be read. A level that is too short may get both lines.
    if (report.correct && arrows > 0 && !trackName.empty() && report.correct->swipedRight < static_cast<int>(arrows))
        report.problems.push_back(Engine::ContentText("{}: only {} of the {} arrows could be swiped before the stunt ended",
                                                      trackName, report.correct->swipedRight, arrows));
    // Adds the distance to the general "doesn't complete" line below: a finish at z 120 and a
    // furthest point of 113.4 give 6.6 m. It is held at zero for a vehicle that got past the
    // marker's z and still didn't complete.
    if (gyro && probe.flipped && report.correct && report.correct->outcome != RideOutcome::Complete && !finishName.empty()) {
        const float shortBy = finishZ - probe.furthestZ;
        report.problems.push_back(Engine::ContentText("{}: the gyroscooter doesn't reach {} after its flip (it gets no closer than {} m)",
                                                      vehicleName, finishName, Number(std::max(0.0f, shortBy), 1)));
    }
    // No ride at all and a ride with another outcome get different texts, as the first points at
    // the start of the level and the second at the track.
    if (!report.correct)
        report.problems.push_back("bot: the correct ride never started (no start button, gas button or result panel to press)");
    else if (report.correct->outcome != RideOutcome::Complete)
        report.problems.push_back(Engine::ContentText("bot: the correct ride doesn't complete ({} after {} s)",
                                                      RideOutcomeName(report.correct->outcome), Number(report.correct->seconds)));
    // A wrong ride that is absent gives no line of its own.
    if (report.wrong && report.wrong->outcome == RideOutcome::Complete)
        report.problems.push_back("bot: the wrong ride completes: wrong swipes can't lose this level");
    return report;
}

// Levels without problems add nothing, so an empty result means that no problem was found on any
// of them.
std::vector<std::string> LevelValidator::ProblemLines(const std::vector<LevelReport>& reports)
{
    std::vector<std::string> lines;
    for (const LevelReport& report : reports)
        for (const std::string& problem : report.problems)
            lines.push_back("Level " + std::to_string(report.level + 1) + " (" + report.name + "): " + problem);
    return lines;
}

std::vector<std::string> LevelValidator::Table(const std::vector<LevelReport>& reports)
{
    auto cell = [](const std::optional<BotRide>& ride) {
        if (!ride) return std::string("no ride");
        return std::string(RideOutcomeName(ride->outcome)) + " " + Number(ride->seconds) + " s, " + std::to_string(ride->swipes) + " swipes";
    };
    // Only ever lengthens: a text as wide as its column or wider is kept whole and pushes the rest
    // of its row to the right.
    auto pad = [](std::string text, std::size_t width) {
        if (text.size() < width) text.append(width - text.size(), ' ');
        return text;
    };
    std::vector<std::string> rows;
    rows.push_back(pad("level", 7) + pad("template", 32) + pad("problems", 10) + pad("correct bot", 28) + "wrong bot");
    for (const LevelReport& report : reports)
        rows.push_back(pad(std::to_string(report.level + 1), 7) + pad(report.levelTemplate, 32) + pad(std::to_string(report.problems.size()), 10) +
                       pad(cell(report.correct), 28) + cell(report.wrong));
    return rows;
}

}  // namespace Game::Play
