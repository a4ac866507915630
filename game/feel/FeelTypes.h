#pragma once

namespace Engine {
class World;
}

namespace Game {

/// Registers the feel components (sound cues, engine hum, music and settings, dust, sparks and
/// confetti) and the engine's audio and particle types. Called by RegisterGameTypes.
void RegisterFeelTypes();

/// Adds the audio system and the camera feel (shake, speed cue), both after the camera rig: the
/// listener hears the placed camera, and the feel offsets it last.
void AddFeelSystems(Engine::World& world);

}  // namespace Game
