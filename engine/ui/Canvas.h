#pragma once

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/Rect.h"

namespace Engine::UI {

class RectTransform;

/// The root of a screen: its elements (objects with a RectTransform below it) are laid out in canvas
/// units and drawn and hit in hierarchy order, later siblings on top.
///
/// The canvas scales with the screen: the scale factor (screen pixels per canvas unit) blends, in log
/// space, the width ratio and the height ratio of the screen to the reference resolution by
/// `matchWidthOrHeight` (0 = match width, 1 = match height). The canvas always covers the whole
/// screen, so its size in canvas units is the screen size divided by the scale factor.
///
/// A root canvas (one with no canvas above it) keeps its object at the world position of its centre
/// with no rotation and unit scale, so world x and y of its elements are canvas units measured from
/// the screen's lower-left corner, and screen pixels = world x, y × ScaleFactor(). A canvas below
/// another one is laid out as an ordinary element of the outer canvas.
///
/// Content fields: "referenceResolution" ([1080, 1920]), "matchWidthOrHeight" (0), "sortingOrder" (0;
/// root canvases with a higher order are drawn and hit on top, equal orders in hierarchy order).
///
/// Layouts are kept. An element's layout reads only its own Transform and layout fields, the fields of
/// the elements above it and the canvas size, so each element is laid out again only when its
/// Transform moved or its last layout still changed something (a layout that changes nothing is
/// final: skipping the next one leaves everything exactly as laying it out would). The setters lay out
/// what they change at once. A change of the screen size or of the world's structure (an object or
/// component added, destroyed, activated, deactivated or re-parented) lays the whole canvas out again.
class Canvas final : public Component {
public:
    static void Reflect(TypeBuilder<Canvas>& t);

    glm::vec2 ReferenceResolution() const { return m_referenceResolution; }
    /// Lays the canvas out again at once, as does SetMatchWidthOrHeight.
    void SetReferenceResolution(glm::vec2 resolution);
    float MatchWidthOrHeight() const { return m_matchWidthOrHeight; }
    /// Clamped to [0, 1].
    void SetMatchWidthOrHeight(float match);
    int SortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order) { m_sortingOrder = order; }

    /// Screen pixels per canvas unit for the current screen size (1 when either size is not positive).
    float ScaleFactor() const;
    /// The canvas size in canvas units.
    glm::vec2 Size() const;
    /// The canvas rectangle in its own space (centred on the canvas object).
    Rect LocalRect() const;
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const { return pixels / ScaleFactor(); }
    glm::vec2 CanvasToScreen(glm::vec2 canvasPoint) const { return canvasPoint * ScaleFactor(); }

    /// No canvas on any ancestor.
    bool IsRootCanvas() const;
    /// The outermost canvas on the object or its ancestors, or nullptr.
    static Canvas* RootCanvasOf(const GameObject& object);

    /// Places a root canvas and lays out every element below it, active or not.
    void UpdateLayout();
    /// Whether bringing the canvas up to date would lay out any element (see the class comment); the
    /// canvas itself is placed at every update.
    bool NeedsLayout() const;
    /// Brings every root canvas of the world up to date: places it and lays out the elements that need
    /// it, with the same result as laying everything out. The UI event system runs it at each frame's
    /// input step and after a scene load; call it after changing the screen size to read fresh
    /// positions at once.
    static void ForceUpdateCanvases(World& world);
    /// The world's root canvases in draw order, back to front; with `activeOnly` only active, enabled ones.
    static std::vector<Canvas*> RootCanvases(const World& world, bool activeOnly);

protected:
    void Awake() override;

private:
    void Place();
    /// The screen size or the world's structure changed since the last whole layout.
    bool NeedsWholeLayout() const;
    void UpdateKeptLayout();

    glm::vec2 m_referenceResolution{1080.0f, 1920.0f};
    float m_matchWidthOrHeight = 0.0f;
    int m_sortingOrder = 0;

    // The last whole layout: what it read and the elements it laid out. The element pointers are only
    // read while the world's structure version is the recorded one.
    std::uint64_t m_laidOutStructure = 0;
    int m_laidOutWidth = -1;
    int m_laidOutHeight = -1;
    std::vector<RectTransform*> m_laidOutElements;
};

}  // namespace Engine::UI
