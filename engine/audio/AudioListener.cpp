/*
 * Adds the listener to the current audio system while it is enabled; without a system both calls
 * do nothing.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"

namespace Engine {

void AudioListener::OnEnable()
{
    if (AudioSystem* audio = AudioSystem::Current()) audio->AddListener(*this);
}

void AudioListener::OnDisable()
{
    if (AudioSystem* audio = AudioSystem::Current()) audio->RemoveListener(*this);
}

}  // namespace Engine
