#include "app/WebLoop.h"

#include <emscripten.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "engine/log/Log.h"
#include "engine/runtime/Application.h"
#include "engine/time/Time.h"

namespace {

/// Frames between two looks at the data folder (about half a second).
constexpr int CheckEveryFrames = 30;

struct LoopState {
    std::function<bool()> frame;
    long long frames = 0;
    std::string signature;   ///< names, sizes and times of the data folder's files at the last write-back
    bool syncing = false;
    bool pending = false;    ///< a change seen while a write-back was running
    bool failing = false;    ///< the last write-back failed (logged once until one succeeds)
    double busyMs = 0;       ///< main-thread time spent in frames since the last report to the page
};

LoopState& State()
{
    static LoopState state;
    return state;
}

std::string FolderSignature(const std::string& folder)
{
    std::string signature;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error)) continue;
        const auto size = entry.file_size(error);
        const auto time = entry.last_write_time(error).time_since_epoch().count();
        signature += entry.path().filename().string() + ":" + std::to_string(static_cast<unsigned long long>(size)) + ":" + std::to_string(static_cast<long long>(time)) + ";";
    }
    return signature;
}

void WriteBack()
{
    LoopState& state = State();
    state.syncing = true;
    // clang-format off
    EM_ASM({
        FS.syncfs(false, function(error) { Module._OrvikWebSynced(error ? 0 : 1); });
    });
    // clang-format on
}

void CheckDataFolder()
{
    LoopState& state = State();
    std::string signature = FolderSignature(Engine::Application::PersistentDataPath());
    if (signature == state.signature) return;
    if (state.syncing) {
        state.pending = true;
        return;
    }
    state.signature = std::move(signature);
    WriteBack();
}

void Frame(void*)
{
    LoopState& state = State();
    const double started = emscripten_get_now();
    const bool goOn = state.frame();
    state.busyMs += emscripten_get_now() - started;
    // For the page (and its tests): the game's time scale after the frame; 0 while the game is frozen.
    EM_ASM({ window.orvikTimeScale = $0; }, Engine::Time::TimeScale());
    if (state.frames == 0) {
        // For the page: when the first picture was drawn, in the page's own clock.
        EM_ASM({ window.orvikFirstFrameMs = performance.now(); });
    }
    if (++state.frames % CheckEveryFrames == 0 || !goOn) {
        CheckDataFolder();
        // For the page: the main thread's milliseconds per frame over the last stretch.
        EM_ASM({ window.orvikFrameMs = $0; }, state.busyMs / CheckEveryFrames);
        state.busyMs = 0;
    }
    if (!goOn) emscripten_cancel_main_loop();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void OrvikWebSynced(int ok)
{
    LoopState& state = State();
    state.syncing = false;
    if (!ok) {
        if (!state.failing)
            Engine::Log::Error("Saved data not written to the browser's storage; progress since the last save may be lost on reload");
        state.failing = true;
        state.signature.clear();  // try again at the next look
    } else if (state.failing) {
        state.failing = false;
        Engine::Log::Info("Saved data written to the browser's storage again");
    }
    if (state.pending) {
        state.pending = false;
        CheckDataFolder();
    }
}

namespace App::WebLoop {

void Start(std::function<bool()> frame)
{
    LoopState& state = State();
    state.frame = std::move(frame);
    state.signature = FolderSignature(Engine::Application::PersistentDataPath());
    // 0 frames per second: the browser's animation frame callback paces the loop.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
}

}  // namespace App::WebLoop
