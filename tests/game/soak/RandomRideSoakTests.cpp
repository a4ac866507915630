#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>

#if defined(__SANITIZE_ADDRESS__)
#define ORVIK_SOAK_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVIK_SOAK_ASAN 1
#endif
#endif

#ifdef ORVIK_SOAK_ASAN
// The sanitizer runtime's count of bytes the program holds (GCC ships no header declaring it).
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/Tutorial.h"
#include "tests/game/GameWorld.h"
#include "tests/game/swipe/SwipeStunt.h"

// Rides of the game scene with random input: presses, drags and releases on three fingers, anywhere on
// the screen or on the gas button, over random stored levels, reloading the scene between rides. Every
// ride must end (level complete or game over) within a frame cap once the player settles down to
// holding the gas, and the heap must not grow from one reload to the next. Run under the sanitizer
// build, any memory or undefined-behaviour fault on these paths stops the test with a report.
namespace Game::Testing {
namespace {

/// Bytes the program holds on the heap now.
std::size_t HeapInUse()
{
#ifdef ORVIK_SOAK_ASAN
    return __sanitizer_get_current_allocated_bytes();
#else
    return mallinfo2().uordblks;
#endif
}

constexpr float ScreenWidth = 1080.0f;
constexpr float ScreenHeight = 1920.0f;
constexpr int Fingers = 3;
/// Frames of random input; after them the player only holds the gas with one finger.
constexpr int RandomFrames = 1500;
/// A ride still going this many frames after its start is stuck.
constexpr int FrameCap = 6000;

struct Finger {
    bool down = false;
    glm::vec2 at{0.0f};
};

struct RideResult {
    bool ended = false;
    int frames = 0;
    std::string outcome;
};

class RandomRide {
public:
    RandomRide(GameWorld& game, std::uint32_t seed) : m_game(game), m_random(seed) {}

    RideResult Run()
    {
        m_game.Step();
        if (Chance(0.9)) m_game.ClickOn("StartButton");
        RideResult result;
        for (result.frames = 1; result.frames <= FrameCap; ++result.frames) {
            if (result.frames < RandomFrames) RandomInput();
            else HoldTheGas();
            m_game.Step();
            if (Shown("CompletePanel")) result.outcome = "complete";
            else if (Shown("GameOverPanel")) result.outcome = "game over";
            if (!result.outcome.empty()) break;
        }
        ReleaseAll();
        result.ended = !result.outcome.empty();
        if (result.ended && Chance(0.5)) {
            // Half the rides leave through the panel's own button, which reloads the scene itself.
            m_game.ClickOn(result.outcome == "complete" ? "NextButton" : "RestartButton");
            m_game.Step(2);
        }
        return result;
    }

    /// What the ride was doing, for a failure message.
    std::string Where()
    {
        const PhaseController* phases = PhaseController::Instance();
        std::ostringstream out;
        out << "phase " << (phases ? static_cast<int>(phases->CurrentPhase()) : -1);
        for (const char* panel : {"StartPanel", "GasPanel", "TouchPanel", "ThirdPanel", "PauseMenu", "Tutorial"})
            if (Shown(panel)) out << ", " << panel << " shown";
        return out.str();
    }

private:
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(m_random); }

    bool Shown(const char* name)
    {
        for (Engine::GameObject* object : m_game.GetWorld().Objects())
            if (object->Name() == name && !object->IsDestroyPending()) return object->ActiveInHierarchy();
        return false;
    }

    glm::vec2 GasPoint()
    {
        if (!Shown("GasButton")) return {ScreenWidth / 2.0f, 300.0f};
        return m_game.ScreenCenterOf("GasButton") + glm::vec2(Uniform(-300.0f, 300.0f), Uniform(-120.0f, 120.0f));
    }

    void RandomInput()
    {
        for (int id = 0; id < Fingers; ++id) {
            Finger& finger = m_fingers[id];
            if (!finger.down) {
                if (!Chance(0.04)) continue;
                finger.at = Chance(0.6) ? GasPoint() : glm::vec2(Uniform(0.0f, ScreenWidth), Uniform(0.0f, ScreenHeight));
                finger.down = true;
                m_game.PointerDown(finger.at.x, finger.at.y, id);
            } else if (Chance(0.03)) {
                finger.down = false;
                m_game.PointerUp(finger.at.x, finger.at.y, id);
            } else if (Chance(0.3)) {
                // A drag, sometimes a long swipe, sometimes off the screen's edge.
                const float reach = Chance(0.2) ? 400.0f : 60.0f;
                finger.at += glm::vec2(Uniform(-reach, reach), Uniform(-reach, reach));
                m_game.PointerMove(finger.at.x, finger.at.y, id);
            }
        }
    }

    /// The settled player: a tap on the start button while it shows, then one finger on the gas button,
    /// the others off the screen; a pause menu opened by the random part is resumed, and a first run's
    /// tutorial pause is answered with the right swipe (it waits for one).
    void HoldTheGas()
    {
        // Fingers left anywhere by the random part let go first.
        if (!std::exchange(m_settled, true))
            for (int id = 0; id < Fingers; ++id) Release(id);
        if (Shown("PauseMenu")) {
            m_game.ClickOn("ResumeButton", 2);
            return;
        }
        if (AnswerTheTutorial()) return;
        if (Shown("StartButton")) {
            Release(0);
            m_game.ClickOn("StartButton", 1);
            return;
        }
        Finger& finger = m_fingers[0];
        if (finger.down || !Shown("GasButton")) return;
        finger.at = m_game.ScreenCenterOf("GasButton");
        finger.down = true;
        m_game.PointerDown(finger.at.x, finger.at.y, 0);
    }

    /// One step of a right swipe with finger 1 while the tutorial holds the game at an arrow: press,
    /// stroke, release on three calls. True while a swipe is under way.
    bool AnswerTheTutorial()
    {
        Finger& finger = m_fingers[1];
        const Arrow* arrow = Tutorial::CurrentArrow();
        const bool paused = arrow && Engine::Time::TimeScale() == 0.0f && Shown("SwipeSurface");
        if (m_swipeStep == 0 && !paused) return false;
        if (m_swipeStep == 0) {
            finger.at = m_game.ScreenCenterOf("SwipeSurface");
            finger.down = true;
            m_game.PointerDown(finger.at.x, finger.at.y, 1);
            m_stroke = SwipeStunt::StrokeFor(arrow->Direction());
            m_swipeStep = 1;
        } else if (m_swipeStep == 1) {
            finger.at += m_stroke;
            m_game.PointerMove(finger.at.x, finger.at.y, 1);
            m_swipeStep = 2;
        } else {
            Release(1);
            m_swipeStep = 0;
        }
        return true;
    }

    void Release(int id)
    {
        Finger& finger = m_fingers[id];
        if (!finger.down) return;
        finger.down = false;
        m_game.PointerUp(finger.at.x, finger.at.y, id);
    }

    void ReleaseAll()
    {
        for (int id = 0; id < Fingers; ++id) Release(id);
        m_game.Step();
    }

    GameWorld& m_game;
    std::mt19937 m_random;
    std::array<Finger, Fingers> m_fingers{};
    bool m_settled = false;
    int m_swipeStep = 0;
    glm::vec2 m_stroke{0.0f};
};

/// The level the game manager placed at the last load, from its "Real level N" line.
int PlacedLevel(GameWorld& game)
{
    for (const auto& line : game.Log().Lines())
        if (line.text.rfind("Real level ", 0) == 0) return std::stoi(line.text.substr(11));
    return -1;
}

/// Each shard rides its own seeds, so ctest runs the shards side by side.
class RandomRideSoak : public ::testing::TestWithParam<int> {};

TEST_P(RandomRideSoak, EveryRideEndsAndReloadsKeepTheHeapFlat)
{
    constexpr int Rides = 40;
    // The first rides fill caches (scene templates, prefabs, settings assets); growth is measured after them.
    constexpr int WarmUpRides = 5;
    // Allowed growth of the heap over the measured reloads: far below one scene's worth.
    constexpr std::ptrdiff_t AllowedGrowth = 256 * 1024;

    GameWorld game;
    // Level templates are read when first placed: place each once, so the measured reloads find every
    // template cached, then start the rides from a fresh store.
    for (int stored = 0; stored < 64; ++stored) {
        Engine::PlayerPrefs::SetInt("Level", stored);
        ASSERT_TRUE(game.LoadScene("Main"));
        if (stored > 0 && GameManager::Instance()->CurrentLevel() <= 0) break;
    }
    Engine::PlayerPrefs::DeleteAll();
    std::mt19937 levels(static_cast<std::uint32_t>(GetParam()) * 7919u);
    // Heap readings right after each reload, by the level placed (levels differ in size).
    std::map<int, std::vector<std::size_t>> heap;
    int completed = 0, over = 0;
    for (int ride = 0; ride < Rides; ++ride) {
        const std::uint32_t seed = static_cast<std::uint32_t>(GetParam() * 1000 + ride);
        // A random stored level (past the last one and below zero too) and, sometimes, a first run.
        const int stored = std::uniform_int_distribution<int>(-2, 8)(levels);
        Engine::PlayerPrefs::SetInt("Level", stored);
        if (std::bernoulli_distribution(0.2)(levels)) Engine::PlayerPrefs::DeleteKey("Tutorial");
        game.Log().Clear();
        ASSERT_TRUE(game.LoadScene("Main")) << "ride seed " << seed;
        if (ride >= WarmUpRides) heap[PlacedLevel(game)].push_back(HeapInUse());

        RandomRide random(game, seed);
        const RideResult result = random.Run();
        ASSERT_TRUE(result.ended) << "ride seed " << seed << " still going after " << FrameCap << " frames: " << random.Where();
        (result.outcome == "complete" ? completed : over) += 1;
    }
    RecordProperty("completed", completed);
    RecordProperty("game_over", over);
    // For each level, the lower of its last two readings against the lower of its first two: a leak per
    // reload raises the later ones.
    int compared = 0;
    for (const auto& [level, readings] : heap) {
        if (readings.size() < 4) continue;
        ++compared;
        const std::size_t early = std::min(readings[0], readings[1]);
        const std::size_t late = std::min(readings[readings.size() - 2], readings.back());
        EXPECT_LT(static_cast<std::ptrdiff_t>(late) - static_cast<std::ptrdiff_t>(early), AllowedGrowth)
            << "level " << level << ": heap after its reloads " << early << " bytes early, " << late << " bytes late";
    }
    EXPECT_GT(compared, 0) << "no level was reloaded often enough to compare";
}

INSTANTIATE_TEST_SUITE_P(Shards, RandomRideSoak, ::testing::Range(1, 9));

}  // namespace
}  // namespace Game::Testing
