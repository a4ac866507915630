#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Orvik::CameraRig {

class VirtualCamera;

/// Sits on the real camera's object and places it, every late frame after the virtual cameras have
/// moved, where the live virtual camera of highest priority (then most recent activation) is. When
/// that camera changes, the view blends from where it was to the new camera over `m_defaultBlend`
/// seconds of scaled time (ease in and out; a cut when 0). The first camera is always a cut. A blend
/// keeps tracking the camera it leaves while that one stays live; a change during a blend starts from
/// the view as it is. With no live camera the object is left where it is.
///
/// Content: {"type": "CameraBrain", "m_defaultBlend": 2}.
class CameraBrain final : public Engine::Component {
public:
    /// Seconds of scaled time a change of camera takes; 0 or less cuts.
    float DefaultBlend() const { return m_defaultBlend; }
    void SetDefaultBlend(float seconds) { m_defaultBlend = seconds; }

    /// The camera the view belongs to (or blends toward), or nullptr.
    VirtualCamera* ActiveCamera() const { return m_active.Get(); }
    /// True while a blend between two cameras runs.
    bool IsBlending() const { return m_blending; }

    static void Reflect(Engine::TypeBuilder<CameraBrain>& t) { t.Field("m_defaultBlend", &CameraBrain::m_defaultBlend); }

protected:
    void Awake() override;

private:
    friend class CameraRigSystem;

    /// Places the object for this frame; `live` is the camera that should have the view.
    void UpdateView(VirtualCamera* live, float deltaTime);

    float m_defaultBlend = 2.0f;

    Engine::Handle<VirtualCamera> m_active;
    bool m_hasView = false;
    bool m_blending = false;
    float m_blendElapsed = 0.0f;
    float m_blendDuration = 0.0f;
    Engine::Handle<VirtualCamera> m_blendFrom;
    glm::vec3 m_fromPosition{0.0f};
    glm::quat m_fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Orvik::CameraRig
