// What sound costs a rendered ride: the game scene ridden on its swipe level (gas held, every arrow
// swiped right, the level restarted when it ends) and rendered offscreen at 540 x 960 on Mesa's
// software GL, once with sound off (no sources, no device) and once with sound on (the game's
// sources, music and cues, mixed into SDL's dummy driver on its own thread), side by side in one run.
// Targets: sound adds at most 0.5 ms to the main thread's frame (the CPU column: the benchmark thread's
// own time; the rasteriser's threads and the audio thread are not in it) and at most 10 MB to peak memory.
//
//   bench_game_sound                     the two cases, twice: the frame's wall time, the main thread's
//                                        CPU time, the growth of peak memory over the case, clip bytes
//   bench_game_sound --pictures DIR      writes dust.png, crash.png and confetti.png of the feel effects
//   bench_game_sound --record FILE.wav   writes what a ride sounds like (the mix, in step with the frames)

#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <algorithm>
#include <cmath>
#include <vector>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/IAudioBackend.h"
#include "engine/audio/sdl/SdlAudioBackend.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/log/Log.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Window.h"
#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/GameTypes.h"
#include "game/flow/PhaseController.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/vehicles/IVehicle.h"

namespace {

constexpr float FrameDelta = 1.0f / 60.0f;

/// Kilobytes of the process's resident set ("VmRSS") or its peak ("VmHWM").
double StatusKb(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::size_t n = std::strlen(key);
    while (std::getline(status, line))
        if (line.compare(0, n, key) == 0 && line.size() > n && line[n] == ':') return std::atof(line.c_str() + n + 1);
    return 0.0;
}

/// The offscreen surface, shared by every case (closing it would unload the GL driver).
Engine::Window* SharedWindow(std::string& error)
{
    static Engine::Window* window = nullptr;
    static std::string failure;
    if (!window && failure.empty()) {
        auto w = std::make_unique<Engine::Window>();
        Engine::WindowSettings settings;
        settings.offscreen = true;
        settings.width = 540;
        settings.height = 960;
        if (w->Open(settings, failure)) window = w.release();
    }
    error = failure;
    return window;
}

/// The game scene in a world with the game's systems and a renderer; rides itself.
class RenderedRide {
public:
    /// `window` null: no renderer (a headless ride, for the main thread's logic alone).
    RenderedRide(Engine::Window* window, bool sound) : m_window(window), m_sound(sound)
    {
        Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/content");
        Engine::PlayerPrefs::UseMemory();
        Engine::Input::Reset();
        Engine::UI::RegisterUiTypes();
        Game::RegisterGameTypes();
        m_world = std::make_unique<Engine::World>();
        Engine::World::SetCurrent(m_world.get());
        m_world->System<Engine::InputSystem>();
        m_world->System<Engine::UI::EventSystem>();
        Game::AddGameSystems(*m_world);
        if (m_window) {
            m_window->SyncScreen();
            m_renderer = &m_world->AddSystem(std::make_unique<Engine::Renderer>(*m_window));
        }
        if (sound) {
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            Engine::AudioClip::ClearCache();
            m_world->System<Engine::AudioSystem>().SetBackend(std::make_unique<Engine::SdlAudioBackend>());
        }
        Start();
    }
    ~RenderedRide()
    {
        m_world.reset();
        Engine::World::SetCurrent(nullptr);
        Engine::Input::Reset();
        Engine::ShaderGlobals::Clear();
        Engine::RenderSettings::Reset();
        Engine::AudioClip::ClearCache();
    }

    /// (Re)loads the swipe level, taps start and holds the gas.
    void Start()
    {
        Engine::PlayerPrefs::SetInt("Level", 2);
        Engine::PlayerPrefs::SetInt("Tutorial", 0);
        m_world->LoadSceneNow("Main");
        if (!m_sound)
            for (const char* name : {"GameAudio", "RideCues", "EngineHum"})
                if (Engine::GameObject* object = m_world->Find(name)) Engine::DestroyImmediate(object);
        Frame();
        Tap("StartButton", 0, true);
        Frame();
        Tap("GasButton", 0, false);
        m_frames = 0;
    }

    /// One frame of play: swipes a waiting arrow right, restarts an ended ride.
    void Frame()
    {
        if (Game::Arrow* arrow = Game::ArrowController::CurrentArrow(); arrow && !arrow->IsSwiped() && m_swipe == 0) {
            m_swipeFrom = Tap("SwipeSurface", 1, false);
            m_swipeDirection = arrow->Direction();
            m_swipe = 1;
        } else if (m_swipe == 1) {
            glm::vec2 d{0.0f};
            switch (m_swipeDirection) {
            case Game::ArrowDirection::Right: d = {40, 0}; break;
            case Game::ArrowDirection::Left: d = {-40, 0}; break;
            case Game::ArrowDirection::Up: d = {0, 40}; break;
            case Game::ArrowDirection::Down: d = {0, -40}; break;
            }
            m_swipeFrom += d;
            Engine::Input::FeedPointerMove(1, m_swipeFrom);
            m_swipe = 2;
        } else if (m_swipe == 2) {
            Engine::Input::FeedPointerUp(1, m_swipeFrom);
            m_swipe = 0;
        }
        m_world->Step(FrameDelta);
        if (m_window) {
            m_window->SwapBuffers();
            // Each timed frame is drawn to its end, so no case hands work on to the next.
            glFinish();
        }
        ++m_frames;
    }
    /// Whether the ride is over (defeated, or long past the finish).
    bool Ended() const
    {
        const Game::PhaseController* phases = Game::PhaseController::Instance();
        if (!phases || !phases->Vehicle()) return m_frames > 60;
        return phases->Vehicle()->IsDead() ? m_frames > 0 && Game::ArrowController::CurrentArrow() == nullptr && DeadLongEnough()
                                           : phases->CurrentPhase() == Game::Phase::FourthPhase && m_frames > 1500;
    }
    Engine::World& World() { return *m_world; }
    Engine::Renderer& Renderer() { return *m_renderer; }
    /// Bytes of decoded sound held by the clips loaded so far.
    std::size_t ClipBytes() const
    {
        std::size_t bytes = 0;
        for (const char* name : {"EngineHum", "Whoosh", "Tick", "Hit", "Buzz", "Crash", "Win", "Click", "Music"})
            if (const auto clip = m_sound ? Engine::AudioClip::Load(name) : nullptr) bytes += clip->SampleBytes();
        return bytes;
    }

    /// Steps frames until `done` holds (at most `limit`); true when it held.
    bool FramesUntil(const std::function<bool()>& done, int limit)
    {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    /// Presses (and with `release` lifts) pointer `pointer` at the named screen element; its centre.
    glm::vec2 Tap(const std::string& name, int pointer, bool release)
    {
        Engine::UI::Canvas::ForceUpdateCanvases(*m_world);
        Engine::GameObject* object = m_world->Find(name);
        const auto* rect = object ? object->GetComponent<Engine::UI::RectTransform>() : nullptr;
        const glm::vec2 at = rect ? rect->ScreenCenter() : glm::vec2(0.0f);
        Engine::Input::FeedPointerDown(pointer, at);
        if (release) Engine::Input::FeedPointerUp(pointer, at);
        return at;
    }

private:
    bool DeadLongEnough() const { return m_frames > 600; }

    Engine::Window* m_window;
    bool m_sound;
    std::unique_ptr<Engine::World> m_world;
    Engine::Renderer* m_renderer = nullptr;
    int m_frames = 0;
    int m_swipe = 0;
    glm::vec2 m_swipeFrom{0.0f};
    Game::ArrowDirection m_swipeDirection = Game::ArrowDirection::Right;
};

/// Starts a new peak of the resident set at the current size (Linux: "5" into clear_refs).
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

/// The timed frames of a ride; a ride that ends starts again outside the timing.
void RideTimedFrames(benchmark::State& state, RenderedRide& ride)
{
    for (auto _ : state) {
        ride.Frame();
        if (ride.Ended()) {
            state.PauseTiming();
            ride.Start();
            state.ResumeTiming();
        }
    }
}

/// One timed iteration is one rendered frame. Each case rides the same number of frames from a fresh
/// world, and its peak is measured from the case's own start, so the rendered ride's own growth is
/// the same in both and what differs is what sound adds.
void BM_RenderedRideFrame(benchmark::State& state)
{
    std::string error;
    Engine::Window* window = SharedWindow(error);
    if (!window) {
        state.SkipWithError(("no offscreen GLES 3.0 context: " + error).c_str());
        return;
    }
    const bool sound = state.range(0) != 0;
    ResetPeak();
    const double startKb = StatusKb("VmRSS");
    double clipsMb = 0.0;
    {
        RenderedRide ride(window, sound);
        RideTimedFrames(state, ride);
        clipsMb = static_cast<double>(ride.ClipBytes()) / (1024.0 * 1024.0);
    }
    state.SetLabel(sound ? "sound on (SDL dummy device)" : "sound off");
    state.counters["peak_growth_MB"] = (StatusKb("VmHWM") - startKb) / 1024.0;
    state.counters["clips_MB"] = clipsMb;
}
// Off and on twice, alternating, each 1500 frames (a little more than one ride of the level).
BENCHMARK(BM_RenderedRideFrame)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Iterations(1500)->Unit(benchmark::kMillisecond);

/// The same ride without a renderer: the main thread's game logic alone, where sound's own share
/// is not hidden by the rasteriser's load on the machine.
void BM_HeadlessRideFrame(benchmark::State& state)
{
    const bool sound = state.range(0) != 0;
    RenderedRide ride(nullptr, sound);
    RideTimedFrames(state, ride);
    state.SetLabel(sound ? "sound on (SDL dummy device)" : "sound off");
}
BENCHMARK(BM_HeadlessRideFrame)->Arg(0)->Arg(1)->Arg(0)->Arg(1)->Iterations(3000)->Unit(benchmark::kMicrosecond);

/// Writes pictures of the dust (riding at speed), a crash (sparks and shake) and the confetti.
int WritePictures(const std::string& folder)
{
    std::string error;
    Engine::Window* window = SharedWindow(error);
    if (!window) {
        std::fprintf(stderr, "no offscreen GLES 3.0 context: %s\n", error.c_str());
        return 1;
    }
    auto shot = [&](RenderedRide& ride, const std::string& name) {
        const std::string path = folder + "/" + name;
        std::string failure;
        if (!ride.Renderer().CaptureFrame().WritePng(path, failure)) std::fprintf(stderr, "%s: %s\n", path.c_str(), failure.c_str());
        else std::printf("wrote %s\n", path.c_str());
    };
    {
        RenderedRide ride(window, false);
        for (int i = 0; i < 100; ++i) ride.Frame();
        // Capture before the swap: rendering again without swapping keeps the frame in the back buffer.
        ride.World().Step(FrameDelta);
        shot(ride, "dust.png");
        ride.FramesUntil([] { return Game::ArrowController::CurrentArrow() != nullptr; }, 3000);
        // A wrong swipe at the first arrow.
        const glm::vec2 at = ride.Tap("SwipeSurface", 1, false);
        ride.World().Step(FrameDelta);
        Engine::Input::FeedPointerMove(1, at + glm::vec2(-80.0f, 0.0f));
        for (int i = 0; i < 10; ++i) ride.World().Step(FrameDelta);
        shot(ride, "crash.png");
    }
    {
        RenderedRide ride(window, false);
        ride.FramesUntil([&] { return Game::PhaseController::Instance()->CurrentPhase() == Game::Phase::FourthPhase; }, 4000);
        for (int i = 0; i < 40; ++i) ride.Frame();
        ride.World().Step(FrameDelta);
        shot(ride, "confetti.png");
    }
    return 0;
}

/// A device that writes the mix into memory, one frame's worth of samples per frame.
class RecordingBackend final : public Engine::IAudioBackend {
public:
    explicit RecordingBackend(std::vector<float>& out) : m_out(out) {}
    bool Open(Engine::AudioMixer& mixer, std::string&) override
    {
        mixer.SetSampleRate(48000);
        return true;
    }
    void Close() override {}
    void Update(Engine::AudioMixer& mixer, float seconds) override
    {
        m_pending += static_cast<double>(seconds) * 48000.0;
        const int frames = static_cast<int>(m_pending);
        m_pending -= frames;
        const std::size_t at = m_out.size();
        m_out.resize(at + static_cast<std::size_t>(frames) * 2);
        mixer.Mix(m_out.data() + at, frames);
    }
    std::string Description() const override { return "recording"; }

private:
    std::vector<float>& m_out;
    double m_pending = 0.0;
};

/// Rides the level once with every sound (the OGG music decoded through SDL_mixer) into a WAV file.
int Record(const std::string& path)
{
    std::string error;
    Engine::Window* window = SharedWindow(error);
    if (!window) return 1;
    std::vector<float> samples;
    {
        RenderedRide ride(window, true);
        ride.World().System<Engine::AudioSystem>().SetBackend(std::make_unique<RecordingBackend>(samples));
        // The clips were decoded by the SDL backend the ride opened; the recording device keeps them.
        ride.Start();
        for (int i = 0; i < 1500 && !ride.Ended(); ++i) ride.Frame();
    }
    std::ofstream file(path, std::ios::binary);
    auto u32 = [&](std::uint32_t v) { file.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { file.write(reinterpret_cast<const char*>(&v), 2); };
    const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
    file << "RIFF";
    u32(36 + bytes);
    file << "WAVEfmt ";
    u32(16), u16(1), u16(2), u32(48000), u32(48000 * 4), u16(4), u16(16);
    file << "data";
    u32(bytes);
    float peak = 0.0f;
    for (float v : samples) {
        peak = std::max(peak, std::fabs(v));
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f))));
    }
    std::printf("wrote %s: %.1f s, peak %.3f\n", path.c_str(), samples.size() / 2 / 48000.0, peak);
    return 0;
}

/// Rides `frames` frames, printing the phase and the resident set every 100 frames.
int Trace(int frames, bool sound)
{
    std::string error;
    Engine::Window* window = SharedWindow(error);
    if (!window) return 1;
    RenderedRide ride(window, sound);
    for (int i = 0; i < frames; ++i) {
        ride.Frame();
        if (ride.Ended()) ride.Start();
        if (i % 100 == 0) {
            const Game::PhaseController* phases = Game::PhaseController::Instance();
            std::printf("frame %d phase %d rss %.1f MB\n", i, phases ? static_cast<int>(phases->CurrentPhase()) : -1,
                        StatusKb("VmRSS") / 1024.0);
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) == "--pictures") return WritePictures(argv[i + 1]);
        if (std::string(argv[i]) == "--record") return Record(argv[i + 1]);
        if (std::string(argv[i]) == "--trace") return Trace(std::atoi(argv[i + 1]), i + 2 < argc);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        // The GL driver's and the content's one-time start-up belongs to neither case.
        std::string error;
        if (Engine::Window* window = SharedWindow(error)) {
            RenderedRide warmUp(window, false);
            for (int i = 0; i < 300; ++i) warmUp.Frame();
        }
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
