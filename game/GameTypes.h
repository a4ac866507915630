#pragma once

namespace Engine {
class World;
}

namespace Game {

/// Registers every game component under the name content files use, with the methods buttons and
/// animation events call, and first the engine and platform types the game's content names (screen,
/// physics, render, animation, camera rig). Call before loading the game's scenes; calling again does
/// nothing.
void RegisterGameTypes();

/// Adds the world systems the game runs on, each got or created once, in this order (which is their
/// order within each stage of the frame): input, UI event system, physics, animators, tweens, reactive
/// timers, camera rig, then the feel systems (audio). A renderer, when there is one, comes after them.
void AddGameSystems(Engine::World& world);

}  // namespace Game
