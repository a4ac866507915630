#pragma once

#include <memory>
#include <string>

#include "app/GameApp.h"

namespace Engine {
class World;
}

namespace App {

/// What a window or offscreen run adds to the game: the devices (window or offscreen surface with its GL
/// context, sound), the renderer in the world and the rendered loop. Built in RenderedFrontend.cpp, which
/// only orvik_game links; orvik_headless links HeadlessOnly.cpp instead, so that a headless process
/// maps no window, GL or audio library.
class Frontend {
public:
    virtual ~Frontend() = default;
    /// Adds the renderer and the sound device to `world`, before the first scene load.
    virtual void Attach(Engine::World& world, const Options& options) = 0;
    /// Runs the frames the options ask for; returns the process exit code.
    virtual int Run(Engine::World& world, const Options& options, PlayModes& play) = 0;
};

/// Opens the window or offscreen surface the options ask for; nullptr with `error` when it can't (or
/// when this executable has no rendering).
std::unique_ptr<Frontend> OpenFrontend(const Options& options, std::string& error);

/// True when this executable can open a window or render offscreen.
bool HasRendering();

}  // namespace App
