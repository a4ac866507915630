/*
 * Finds the cameras of the current world, and turns one camera's lens and its object's pose into
 * view and projection matrices. The point conversions build on those matrices: the screen versions
 * only scale pixels to and from viewport coordinates, and the viewport versions do the projecting.
 * No matrix is kept between calls, so a moved object or a changed lens takes effect at the next
 * call, at the price of rebuilding the matrices each time.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/runtime/Application.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace Engine {

void Camera::Reflect(TypeBuilder<Camera>& t)
{
    t.Field("clearFlags", &Camera::m_clearFlags);
    t.Field("backgroundColor", &Camera::m_backgroundColor);
    t.Field("fieldOfView", &Camera::m_fieldOfView);
    t.Field("nearClipPlane", &Camera::m_nearClipPlane);
    t.Field("farClipPlane", &Camera::m_farClipPlane);
    t.Field("orthographic", &Camera::m_orthographic);
    t.Field("orthographicSize", &Camera::m_orthographicSize);
    t.Field("depth", &Camera::m_depth);
}

Camera* Camera::Main()
{
    World* world = World::Current();
    if (!world) return nullptr;
    // The main camera is asked for many times a frame (particles, camera effects, sound); the last one
    // found stays the answer while it is active and tagged, so the scene-wide search runs only when
    // it changes.
    static Handle<Camera> s_main;
    static const World* s_mainWorld = nullptr;
    if (Camera* cached = s_main.Get();
        cached && s_mainWorld == world && cached->IsActiveAndEnabled() && cached->GetGameObject().CompareTag("MainCamera"))
        return cached;
    // The fallback isn't cached, so while no camera is tagged each call searches the scene and
    // picks up a newly tagged camera at once.
    Camera* first = nullptr;
    for (Camera* camera : world->FindObjectsOfType<Camera>()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag("MainCamera")) {
            s_main = camera;
            s_mainWorld = world;
            return camera;
        }
        if (!first) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::AllCameras()
{
    std::vector<Camera*> cameras;
    if (World* world = World::Current())
        for (Camera* camera : world->FindObjectsOfType<Camera>())
            if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    // The sort is stable, so cameras of equal depth keep the order the search gave them.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    return cameras;
}

float Camera::Aspect() const
{
    // Zero or less means no override, which is what ResetAspect relies on.
    if (m_aspectOverride > 0.0f) return m_aspectOverride;
    const int h = Screen::Height();
    return h > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(h) : 1.0f;
}

glm::mat4 Camera::WorldToCameraMatrix() const
{
    const Transform& t = GetTransform();
    // Scale of the camera's object does not distort the view.
    const glm::mat4 cameraToWorld = glm::translate(glm::mat4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    // With the camera unrotated at (0, 0, -10), the world origin comes out at view z = 10.
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const
{
    const float aspect = Aspect();
    if (m_orthographic) {
        // A size of 5 at aspect 1.6 shows 16 by 10 metres.
        const float h = m_orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, m_nearClipPlane, m_farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(m_fieldOfView), aspect, m_nearClipPlane, m_farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(const glm::vec3& world) const
{
    const glm::vec4 view = WorldToCameraMatrix() * glm::vec4(world, 1.0f);
    const glm::vec4 clip = ProjectionMatrix() * view;
    // Under perspective, w is the distance in front of the camera, so a point in the camera's own
    // plane would divide by zero.
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    // z is the camera-space distance, not clip depth, so it is negative for points behind the
    // camera.
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

glm::vec3 Camera::ViewportToWorldPoint(const glm::vec3& viewport) const
{
    const glm::mat4 inverse = glm::inverse(ProjectionMatrix() * WorldToCameraMatrix());
    // Two points of the ray through the viewport point, then the one at camera depth z along it.
    const glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    const glm::vec3 a = glm::vec3(nearPoint) / nearPoint.w, b = glm::vec3(farPoint) / farPoint.w;
    const glm::mat4 view = WorldToCameraMatrix();
    const float za = (view * glm::vec4(a, 1.0f)).z, zb = (view * glm::vec4(b, 1.0f)).z;
    // Camera depth changes linearly along the ray. With planes at 0.3 and 1000, z = 10 gives s =
    // 9.7 / 999.7, about 0.0097. s isn't clamped, so depths outside the planes extrapolate.
    const float s = zb != za ? (viewport.z - za) / (zb - za) : 0.0f;
    return a + (b - a) * s;
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const
{
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::Width()), v.y * static_cast<float>(Screen::Height()), v.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const
{
    // At least one pixel each way, so a screen without area doesn't divide by zero.
    const float w = static_cast<float>(std::max(Screen::Width(), 1)), h = static_cast<float>(std::max(Screen::Height(), 1));
    return ViewportToWorldPoint({screen.x / w, screen.y / h, screen.z});
}

}  // namespace Engine
