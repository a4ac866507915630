/*
 * Registers the sound, particle and ride feel types for content, and adds the two world systems
 * behind them.
 */
#include "game/feel/FeelTypes.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/AudioTypes.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/World.h"
#include "game/feel/CameraFeel.h"
#include "game/feel/EngineHum.h"
#include "game/feel/GameAudio.h"
#include "game/feel/RideCues.h"
#include "game/feel/RideFeel.h"

namespace Game {

void RegisterFeelTypes()
{
    Engine::RegisterAudioTypes();
    Engine::RegisterType<GameAudio>("GameAudio");
    Engine::RegisterType<RideCues>("RideCues");
    Engine::RegisterType<EngineHum>("EngineHum");
    Engine::RegisterType<Engine::ParticleSystem>("ParticleSystem");
    Engine::RegisterType<RideFeel>("RideFeel");
}

void AddFeelSystems(Engine::World& world)
{
    world.System<Engine::AudioSystem>();
    // Stays last: it shifts the camera in late update, after the rig has placed it and the audio
    // system has had its turn.
    world.System<CameraFeel>();
}

}  // namespace Game
