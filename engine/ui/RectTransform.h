#pragma once

#include <array>
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/AnchoredPositionSlot.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

/// The rectangle of a screen element, laid out in its parent's rectangle (or in the canvas when the
/// parent is a root canvas; a parent without a rectangle counts as an empty one at its origin).
///
/// All values are in canvas units. The anchors are fractions of the parent's rectangle: the element's
/// size is the span between its anchors plus `sizeDelta`, and its pivot (a fraction of its own
/// rectangle) sits `anchoredPosition` away from the anchor reference point (the point between the
/// anchors at the pivot's fractions). Content fields: "anchorMin", "anchorMax", "pivot" (each
/// [0.5, 0.5] by default), "anchoredPosition" ([0, 0]) and "sizeDelta" ([100, 100]).
///
/// The element's Transform carries the result: its local x and y are the pivot's place in the parent's
/// space, so world positions of elements are canvas units (see Canvas). Layout writes the Transform's
/// local x and y and leaves z, rotation and scale alone. Moving the Transform directly (a tween, a
/// SetParent that keeps the world position) is honoured: the anchored position follows the move.
///
/// Copies: a copy whose Transform is moved before its first layout (Instantiate at a position, or
/// re-parented keeping its world position before it first becomes active) keeps that placement;
/// otherwise the copy takes its anchored position from the original.
class RectTransform final : public Component {
public:
    RectTransform();
    static void Reflect(TypeBuilder<RectTransform>& t);

    glm::vec2 AnchorMin() const { return m_anchorMin; }
    void SetAnchorMin(glm::vec2 anchor);
    glm::vec2 AnchorMax() const { return m_anchorMax; }
    void SetAnchorMax(glm::vec2 anchor);
    glm::vec2 Pivot() const { return m_pivot; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 SizeDelta() const { return m_sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    /// The pivot's offset from the anchor reference point, following direct moves of the Transform.
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);

    /// The rectangle in the element's own space, the pivot at the origin.
    Rect LocalRect() const;
    glm::vec2 Size() const { return LocalRect().size; }
    /// The anchor reference point in the parent's space.
    glm::vec2 AnchorReference() const;
    /// The corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<glm::vec3, 4> WorldCorners() const;
    /// The centre of the rectangle in world space.
    glm::vec3 WorldCenter() const;
    /// The bounds of the corners in screen pixels (world x, y times the root canvas' scale factor).
    Rect ScreenRect() const;
    /// The centre of the rectangle in screen pixels.
    glm::vec2 ScreenCenter() const;
    /// Whether a point of the canvas plane (world x, y in canvas units) falls inside the rectangle,
    /// looking along the view axis; false for an element seen edge-on.
    bool ContainsCanvasPoint(glm::vec2 point) const;

    /// Brings the Transform in line with the layout. Run by the canvas' layout pass, when the element is
    /// created and by the setters (for the element and everything below it).
    void UpdateLayout();

protected:
    void Awake() override;

private:
    friend void NoteCopied(RectTransform& copy);
    friend class Canvas;

    /// The layout itself; true when it changed the Transform or what the layout keeps about it.
    bool Relayout();
    /// The Transform moved or the last layout still changed something (see Canvas).
    bool NeedsLayout() const { return !m_layoutFinal || GetTransform().Version() != m_laidOutVersion; }

    Rect ParentRect() const;
    bool PlacedByCanvas() const;
    std::uint64_t ParentId() const;
    bool MovedByOthers(glm::vec2 local) const;
    glm::vec2 PlacedAgainst() const;
    glm::vec2 ResolveAnchored() const;
    void Write(glm::vec2 local, glm::vec2 reference);
    void RelayoutHierarchy();

    glm::vec2 m_anchorMin{0.5f};
    glm::vec2 m_anchorMax{0.5f};
    glm::vec2 m_pivot{0.5f};
    AnchoredPositionSlot m_anchoredPosition;
    glm::vec2 m_sizeDelta{100.0f};

    // Layout bookkeeping: what the Transform held after the last layout, to notice moves by others.
    bool m_placed = false;
    glm::vec2 m_writtenLocal{0.0f};
    glm::vec2 m_writtenReference{0.0f};
    std::uint64_t m_writtenParent = 0;
    bool m_copied = false;
    glm::vec2 m_localAtCopy{0.0f};
    // Whether the last layout changed nothing, and the Transform's version it left.
    bool m_layoutFinal = false;
    std::uint64_t m_laidOutVersion = 0;
};

}  // namespace Engine::UI
