#pragma once

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

/// The ears of the scene, normally on the camera: spatial sources are heard from its object's
/// position, panned by its right axis. The first active and enabled listener counts; without one,
/// spatial sources play as if they were beside the listener (no falloff, no pan).
/// In content: {"type": "AudioListener"}.
class AudioListener final : public Component {
public:
    static void Reflect(TypeBuilder<AudioListener>&) {}

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
