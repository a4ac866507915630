#pragma once

#include <glm/glm.hpp>

#include "engine/base/Color.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

/// Base of drawn screen elements (images and texts): a colour and whether the element takes pointer
/// presses. Drawn and hit only while enabled and active, inside an active canvas, on an object with a
/// RectTransform. Content fields: "color" ([1, 1, 1, 1]) and "raycastTarget" (true).
class Graphic : public Component {
public:
    static void Reflect(TypeBuilder<Graphic>& t);

    Engine::Color Color() const { return m_color; }
    void SetColor(const Engine::Color& color) { m_color = color; }
    /// Whether the element stops pointer presses (false: presses pass through to what lies beneath).
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    /// Enabled, active, a raycast target, and the canvas-plane point (canvas units) is inside its rectangle.
    bool IsHitAt(glm::vec2 canvasPoint) const;

protected:
    Graphic() = default;
    explicit Graphic(const Engine::Color& color) : m_color(color) {}

private:
    Engine::Color m_color = Engine::Color::White();
    bool m_raycastTarget = true;
};

}  // namespace Engine::UI
