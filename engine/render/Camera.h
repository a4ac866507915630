#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine {

/// What a camera does to the picture before drawing.
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

/// A view into the scene from its object's position, looking along the object's forward (+Z) with +Y
/// up. Plain data: the renderer draws every active camera, lowest depth first; game code and the camera
/// rig move its object and set its lens. Screen coordinates are pixels from the bottom-left corner.
class Camera final : public Component {
public:
    /// Content fields: "clearFlags", "backgroundColor", "fieldOfView", "nearClipPlane", "farClipPlane",
    /// "orthographic", "orthographicSize", "depth".
    static void Reflect(TypeBuilder<Camera>& t);

    /// The camera tagged "MainCamera" that is active and enabled; when none is tagged, the first active
    /// and enabled camera; nullptr when there is none.
    static Camera* Main();
    /// Every active and enabled camera of the current world, by ascending depth.
    static std::vector<Camera*> AllCameras();

    /// Vertical field of view in degrees (perspective cameras).
    float FieldOfView() const { return m_fieldOfView; }
    void SetFieldOfView(float degrees) { m_fieldOfView = degrees; }
    /// Distances of the near and far clipping planes, in metres.
    float NearClipPlane() const { return m_nearClipPlane; }
    void SetNearClipPlane(float distance) { m_nearClipPlane = distance; }
    float FarClipPlane() const { return m_farClipPlane; }
    void SetFarClipPlane(float distance) { m_farClipPlane = distance; }
    bool Orthographic() const { return m_orthographic; }
    void SetOrthographic(bool orthographic) { m_orthographic = orthographic; }
    /// Half the view's height in metres (orthographic cameras).
    float OrthographicSize() const { return m_orthographicSize; }
    void SetOrthographicSize(float size) { m_orthographicSize = size; }
    CameraClearFlags ClearFlags() const { return m_clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { m_clearFlags = flags; }
    /// Colour the camera clears to (SolidColor, and Skybox when there is no sky material).
    Color BackgroundColor() const { return m_backgroundColor; }
    void SetBackgroundColor(const Color& color) { m_backgroundColor = color; }
    /// Drawing order among cameras: lower depths draw first.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    /// Width over height: the screen's (Screen::Width() / Screen::Height()) unless set with SetAspect.
    float Aspect() const;
    void SetAspect(float aspect) { m_aspectOverride = aspect; }
    /// Follows the screen's shape again.
    void ResetAspect() { m_aspectOverride = 0.0f; }

    /// Camera space from world space: camera at the origin looking along +Z, +Y up, +X right.
    glm::mat4 WorldToCameraMatrix() const;
    /// Clip space from camera space (depth -1 at the near plane, 1 at the far plane).
    glm::mat4 ProjectionMatrix() const;
    /// Pixels from the bottom-left corner of the screen and the distance in front of the camera (z).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    /// The world point at screen pixel (x, y) and distance z in front of the camera.
    glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;
    /// Like the screen versions with (0, 0) at the bottom left and (1, 1) at the top right.
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;

private:
    CameraClearFlags m_clearFlags = CameraClearFlags::Skybox;
    Color m_backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    float m_fieldOfView = 60.0f;
    float m_nearClipPlane = 0.3f;
    float m_farClipPlane = 1000.0f;
    bool m_orthographic = false;
    float m_orthographicSize = 5.0f;
    float m_depth = 0.0f;
    float m_aspectOverride = 0.0f;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::CameraClearFlags, {Engine::CameraClearFlags::Skybox, "Skybox"},
                  {Engine::CameraClearFlags::SolidColor, "SolidColor"}, {Engine::CameraClearFlags::Depth, "Depth"},
                  {Engine::CameraClearFlags::Nothing, "Nothing"});
