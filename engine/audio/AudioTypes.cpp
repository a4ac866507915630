/*
 * Binds each audio component class to its content name through the type registry.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/reflect/TypeRegistry.h"

namespace Engine {

void RegisterAudioTypes()
{
    RegisterType<AudioSource>("AudioSource");
    RegisterType<AudioListener>("AudioListener");
}

}  // namespace Engine
