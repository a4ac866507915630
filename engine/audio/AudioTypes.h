#pragma once

namespace Engine {

/// Registers the audio components under the names content uses ("AudioSource", "AudioListener").
/// Calling again does nothing.
void RegisterAudioTypes();

}  // namespace Engine
