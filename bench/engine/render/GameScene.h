#pragma once

#include <memory>
#include <string>

#include "engine/render/Window.h"

namespace Engine {
class Renderer;
class World;
}  // namespace Engine

namespace Engine::Bench {

/// The content the render benchmarks read: the source tree's, or ORVIK_CONTENT_DIR when that is set
/// (to time changed shaders or content against the same build, interleaved).
std::string BenchContentPath();

/// The game as the executable runs it, for render benchmarks: an offscreen surface, the game's systems,
/// the renderer, the framework's boot, and content/scenes/Main.json with the stored "Level" set first,
/// so the game manager places that level the way a player's saved progress does. The store is in memory.
class GameScene {
public:
    GameScene();
    ~GameScene();
    GameScene(const GameScene&) = delete;
    GameScene& operator=(const GameScene&) = delete;

    /// Opens a `width` x `height` surface and loads the scene with the stored level `level`; false and
    /// `error` when there is no GLES context or the scene doesn't load.
    bool Open(int width, int height, int level, std::string& error);
    /// Taps the start button and holds the gas, as a player starts a ride.
    void StartRide();
    /// One frame at 1/60 s (logic, physics, rendering) and the swap.
    void Frame();

    Renderer& GetRenderer() { return *m_renderer; }
    World& GetWorld() { return *m_world; }
    /// The level index the game manager chose (the stored level reduced over the level list).
    int PlacedLevel() const;

    /// Makes the types that the game's content names known; once per process, before any Open.
    static void RegisterTypes();
    /// How many levels the content holds: stored levels are loaded headless until one wraps to level 0.
    static int CountLevels();

private:
    Window m_window;
    std::unique_ptr<World> m_world;
    Renderer* m_renderer = nullptr;
};

/// Sets Mesa's rasteriser thread count for the contexts made from now on (LP_NUM_THREADS); negative
/// leaves the driver's default (one per core).
void SetMesaThreads(int threads);
/// Threads Mesa's llvmpipe started for rasterising (named "llvmpipe-N") in this process.
int MesaThreads();
/// The machine's one-minute load average, for the record of a run.
double LoadAverage();
/// CPU time of the whole process (every thread, Mesa's rasterisers too) in seconds: the work a frame
/// costs, less bent by other processes on the machine than the frame's wall time.
double ProcessCpuSeconds();

}  // namespace Engine::Bench
