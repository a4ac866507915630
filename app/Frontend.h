#pragma once

#include <memory>
#include <string>

#include "app/GameApp.h"

namespace Engine {
class World;
}

namespace App {

/// What a window or offscreen run adds to the game: the device (window or offscreen surface with its GL
/// context), the renderer in the world and the rendered loop. Built in RenderedFrontend.cpp, which
/// only orvik_game links; orvik_headless links HeadlessOnly.cpp instead, so that a headless process
/// maps no window, GL or audio library.
class Frontend {
public:
    virtual ~Frontend() = default;
    /// Adds the renderer (and what draws over it) to `world`, before the first scene load.
    virtual void Attach(Engine::World& world) = 0;
    /// Runs the frames the options ask for; returns the process exit code.
    virtual int Run(Engine::World& world, const Options& options) = 0;
};

/// Opens the window or offscreen surface the options ask for; nullptr with `error` when it can't (or
/// when this executable has no rendering).
std::unique_ptr<Frontend> OpenFrontend(const Options& options, std::string& error);

/// True when this executable can open a window or render offscreen.
bool HasRendering();

}  // namespace App
