#pragma once

namespace Engine {
class World;
}

namespace Game {

/// Registers the feel components (sound cues, engine hum, music and settings) and the engine's audio
/// types. Called by RegisterGameTypes.
void RegisterFeelTypes();

/// Adds the audio system (after the camera rig, so the listener has moved) and the feel system.
void AddFeelSystems(Engine::World& world);

}  // namespace Game
