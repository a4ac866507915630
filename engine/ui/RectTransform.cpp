/*
 * Turns anchors, pivot, size and anchored position into the Transform's local x and y, and reads
 * the Transform back when something else has moved it. Relayout compares the Transform with what
 * Write last recorded: if they match, the anchored position decides the place, otherwise the
 * anchored position is recomputed from the Transform. Root canvases are exempt, since their
 * rectangle comes from the Canvas and layout leaves their Transform alone.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace Engine::UI {

// Drops the original's placement record, which does not describe the copy, and keeps the local
// position as the baseline from which a move before the first layout is noticed.
void NoteCopied(RectTransform& copy)
{
    copy.m_copied = true;
    copy.m_placed = false;
    copy.m_localAtCopy = glm::vec2(copy.GetTransform().LocalPosition());
}

glm::vec2 CurrentAnchoredPosition(const RectTransform& owner) { return owner.AnchoredPosition(); }

RectTransform::RectTransform() { m_anchoredPosition.owner = this; }

void RectTransform::Reflect(TypeBuilder<RectTransform>& t)
{
    t.Field("anchorMin", &RectTransform::m_anchorMin)
        .Field("anchorMax", &RectTransform::m_anchorMax)
        .Field("pivot", &RectTransform::m_pivot)
        .Field("anchoredPosition", &RectTransform::m_anchoredPosition)
        .Field("sizeDelta", &RectTransform::m_sizeDelta);
}

void RectTransform::SetAnchorMin(glm::vec2 anchor)
{
    // Takes in a direct move of the Transform while the old anchors still hold. For an element
    // that was re-parented or not yet placed, the move would otherwise be measured against the new
    // anchors.
    UpdateLayout();
    m_anchorMin = anchor;
    RelayoutHierarchy();
}

void RectTransform::SetAnchorMax(glm::vec2 anchor)
{
    UpdateLayout();
    m_anchorMax = anchor;
    RelayoutHierarchy();
}

void RectTransform::SetPivot(glm::vec2 pivot)
{
    UpdateLayout();
    m_pivot = pivot;
    RelayoutHierarchy();
}

void RectTransform::SetSizeDelta(glm::vec2 sizeDelta)
{
    UpdateLayout();
    m_sizeDelta = sizeDelta;
    RelayoutHierarchy();
}

glm::vec2 RectTransform::AnchoredPosition() const { return ResolveAnchored(); }

void RectTransform::SetAnchoredPosition(glm::vec2 position)
{
    m_anchoredPosition.value = position;
    m_layoutFinal = false;
    // On a root canvas the value is only stored.
    if (PlacedByCanvas()) return;
    // The new position wins over an earlier outside move, because Write makes it the new baseline.
    // Children need no layout: their reference points depend on this element's rectangle, not on
    // its position.
    m_placed = true;
    const glm::vec2 reference = AnchorReference();
    Write(reference + position, reference);
}

bool RectTransform::PlacedByCanvas() const
{
    const Canvas* canvas = GetComponent<Canvas>();
    return canvas && canvas->IsRootCanvas();
}

// The empty fallback puts both anchors at the origin, so the element's size is then just its
// sizeDelta.
Rect RectTransform::ParentRect() const
{
    const GameObject* parent = GetGameObject().Parent();
    if (!parent) return {};
    if (const Canvas* canvas = parent->GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->LocalRect();
    if (const RectTransform* rect = parent->GetComponent<RectTransform>()) return rect->LocalRect();
    return {};
}

// Works up through ParentRect to the root canvas on each call, with nothing cached. Example in x:
// a parent from -200 with width 400, anchors 0 and 1, sizeDelta -20 and pivot 0.5 give a width of
// 400 - 20 = 380 and a left edge at -190.
Rect RectTransform::LocalRect() const
{
    if (const Canvas* canvas = GetComponent<Canvas>(); canvas && canvas->IsRootCanvas()) return canvas->LocalRect();
    const Rect parent = ParentRect();
    const glm::vec2 anchorMin = parent.min + m_anchorMin * parent.size;
    const glm::vec2 anchorMax = parent.min + m_anchorMax * parent.size;
    const glm::vec2 size = anchorMax - anchorMin + m_sizeDelta;
    return {-m_pivot * size, size};
}

glm::vec2 RectTransform::AnchorReference() const
{
    const Rect parent = ParentRect();
    const glm::vec2 anchorMin = parent.min + m_anchorMin * parent.size;
    const glm::vec2 anchorMax = parent.min + m_anchorMax * parent.size;
    // With anchors at -200 and 200, a pivot of 0.25 gives -200 + 400 * 0.25 = -100.
    return anchorMin + (anchorMax - anchorMin) * m_pivot;
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const
{
    const Rect r = LocalRect();
    const glm::vec2 max = r.Max();
    const Transform& t = GetTransform();
    return {t.TransformPoint({r.min.x, r.min.y, 0.0f}), t.TransformPoint({r.min.x, max.y, 0.0f}),
            t.TransformPoint({max.x, max.y, 0.0f}), t.TransformPoint({max.x, r.min.y, 0.0f})};
}

glm::vec3 RectTransform::WorldCenter() const { return GetTransform().TransformPoint(glm::vec3(LocalRect().Center(), 0.0f)); }

Rect RectTransform::ScreenRect() const
{
    const Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const auto corners = WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    // A rotated element yields the box that encloses its four corners, which is larger than the
    // element itself.
    for (const glm::vec3& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo * scale, (hi - lo) * scale};
}

glm::vec2 RectTransform::ScreenCenter() const
{
    const Canvas* canvas = Canvas::RootCanvasOf(GetGameObject());
    return glm::vec2(WorldCenter()) * (canvas ? canvas->ScaleFactor() : 1.0f);
}

bool RectTransform::ContainsCanvasPoint(glm::vec2 point) const
{
    // Cast a ray along the view axis through the point and meet the element's plane in its own space.
    const glm::mat4 toLocal = GetTransform().WorldToLocalMatrix();
    const glm::vec4 origin = toLocal * glm::vec4(point, 0.0f, 1.0f);
    const glm::vec4 direction = toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // The negated comparison also turns away NaN, which a plain "less than" test would let through
    // to the division.
    if (!(std::fabs(direction.z) > 1e-6f)) return false;
    // Solves origin.z + along * direction.z = 0; with origin.z 4 and direction.z 2, along is -2.
    const float along = -origin.z / direction.z;
    return LocalRect().Contains(glm::vec2(origin) + along * glm::vec2(direction));
}

std::uint64_t RectTransform::ParentId() const
{
    const GameObject* parent = GetGameObject().Parent();
    return parent ? parent->InstanceId() : 0;
}

// An element that is neither placed nor copied never counts as moved, so its anchored position
// from content decides the first layout.
bool RectTransform::MovedByOthers(glm::vec2 local) const
{
    return m_placed ? local != m_writtenLocal : m_copied && local != m_localAtCopy;
}

// Under the same parent, a move is measured from the reference of the last write, even if the
// parent has been resized since. After a change of parent that reference means nothing, so the
// current one is used.
glm::vec2 RectTransform::PlacedAgainst() const
{
    return m_placed && ParentId() == m_writtenParent ? m_writtenReference : AnchorReference();
}

// Gives the position that Relayout would store, without changing anything, so reads between
// layouts already follow a direct move.
glm::vec2 RectTransform::ResolveAnchored() const
{
    if (PlacedByCanvas()) return m_anchoredPosition.value;
    const glm::vec2 local(GetTransform().LocalPosition());
    return MovedByOthers(local) ? local - PlacedAgainst() : m_anchoredPosition.value;
}

bool RectTransform::Relayout()
{
    const bool wasPlaced = m_placed;
    if (PlacedByCanvas()) {
        m_placed = true;
        return !wasPlaced;
    }
    // Kept for the comparison at the end, which tells whether this pass changed anything.
    const glm::vec2 anchoredBefore = m_anchoredPosition.value;
    const glm::vec2 writtenLocal = m_writtenLocal;
    const glm::vec2 writtenReference = m_writtenReference;
    const std::uint64_t writtenParent = m_writtenParent;
    const std::uint64_t transformBefore = GetTransform().Version();
    const glm::vec2 local(GetTransform().LocalPosition());
    const glm::vec2 reference = AnchorReference();
    glm::vec2 target;
    // Example in x: written against reference 0, then moved to 50 while the parent's resize shifts
    // the reference to 10. The anchored position becomes 50 and the target 60.
    if (MovedByOthers(local)) {
        const glm::vec2 against = PlacedAgainst();
        // Adding the reference back to this difference may not restore local exactly in floating
        // point, hence the separate case below.
        m_anchoredPosition.value = local - against;
        // Nothing it is laid out against has changed: leave it exactly where it was put.
        target = against == reference ? local : reference + m_anchoredPosition.value;
    } else {
        target = reference + m_anchoredPosition.value;
    }
    m_placed = true;
    Write(target, reference);
    return !wasPlaced || m_anchoredPosition.value != anchoredBefore || m_writtenLocal != writtenLocal ||
           m_writtenReference != writtenReference || m_writtenParent != writtenParent ||
           GetTransform().Version() != transformBefore;
}

void RectTransform::UpdateLayout()
{
    // A first layout always reports a change, so it takes a second, unchanged pass to make the
    // layout final.
    m_layoutFinal = !Relayout();
    // Read after the layout, so that its own write is not taken for an outside move by
    // NeedsLayout.
    m_laidOutVersion = GetTransform().Version();
}

void RectTransform::Write(glm::vec2 local, glm::vec2 reference)
{
    Transform& t = GetTransform();
    const glm::vec3 current = t.LocalPosition();
    // Writes only on a real difference, so a settled element's Transform is not touched.
    if (glm::vec2(current) != local) t.SetLocalPosition(glm::vec3(local, current.z));
    m_writtenLocal = local;
    m_writtenReference = reference;
    m_writtenParent = ParentId();
}

void RectTransform::RelayoutHierarchy()
{
    // Descendants take their rectangles from this one through ParentRect, so a new size or pivot
    // shifts their reference points too.
    for (RectTransform* element : GetGameObject().GetComponentsInChildren<RectTransform>(true)) element->UpdateLayout();
}

void RectTransform::Awake() { UpdateLayout(); }

}  // namespace Engine::UI
