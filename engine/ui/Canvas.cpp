/*
 * Places root canvases in the world, computes their scale from the screen size and keeps the
 * layout of the elements below them up to date. A whole layout records the element list together
 * with the structure version and screen size it was made for. Later updates reuse that list while
 * those still match and lay out just the elements that ask for it. ForceUpdateCanvases drives this
 * for a world, inactive canvases included.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void Canvas::Reflect(TypeBuilder<Canvas>& t)
{
    t.Field("referenceResolution", &Canvas::m_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::m_matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::m_sortingOrder);
}

void Canvas::SetReferenceResolution(glm::vec2 resolution)
{
    m_referenceResolution = resolution;
    UpdateLayout();
}

void Canvas::SetMatchWidthOrHeight(float match)
{
    m_matchWidthOrHeight = std::clamp(match, 0.0f, 1.0f);
    UpdateLayout();
}

float Canvas::ScaleFactor() const
{
    const glm::vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const glm::vec2 reference = m_referenceResolution;
    // Keeps zero and negative sizes out of the divisions and logarithms below.
    if (screen.x <= 0.0f || screen.y <= 0.0f || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
    // The field can also be filled through Reflect, which bypasses the setter's clamp.
    const float match = std::clamp(m_matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / reference.x);
    const float logHeight = std::log2(screen.y / reference.y);
    // Screen 2160 x 1920 against reference 1080 x 1920 gives logs 1 and 0; a match of 0.5 yields
    // 2^0.5, about 1.41, where averaging the ratios would give 1.5.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const
{
    return glm::vec2(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())) / ScaleFactor();
}

Rect Canvas::LocalRect() const
{
    const glm::vec2 size = Size();
    return {-size * 0.5f, size};
}

bool Canvas::IsRootCanvas() const
{
    for (const GameObject* o = GetGameObject().Parent(); o; o = o->Parent())
        if (o->GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootCanvasOf(const GameObject& object)
{
    Canvas* root = nullptr;
    // The walk goes on to the top, so the last canvas found, the outermost, wins.
    for (const GameObject* o = &object; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::Awake() { UpdateLayout(); }

void Canvas::Place()
{
    if (!IsRootCanvas()) return;
    Transform& t = GetTransform();
    const glm::vec3 centre(Size() * 0.5f, 0.0f);
    if (t.Position() != centre) t.SetPosition(centre);
    if (t.Rotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f)) t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (t.LocalScale() != glm::vec3(1.0f)) t.SetLocalScale(glm::vec3(1.0f));
}

void Canvas::UpdateLayout()
{
    Place();
    m_laidOutElements = GetGameObject().GetComponentsInChildren<RectTransform>(true);
    for (RectTransform* element : m_laidOutElements) element->UpdateLayout();
    const World* world = GetWorld();
    m_laidOutStructure = world ? world->StructureVersion() : 0;
    m_laidOutWidth = Screen::Width();
    m_laidOutHeight = Screen::Height();
}

bool Canvas::NeedsWholeLayout() const
{
    const World* world = GetWorld();
    return !world || world->StructureVersion() != m_laidOutStructure || Screen::Width() != m_laidOutWidth ||
           Screen::Height() != m_laidOutHeight;
}

bool Canvas::NeedsLayout() const
{
    // Must come first: after a structure change the kept pointers may refer to destroyed elements.
    if (NeedsWholeLayout()) return true;
    for (const RectTransform* element : m_laidOutElements)
        if (element->NeedsLayout()) return true;
    return false;
}

void Canvas::UpdateKeptLayout()
{
    if (NeedsWholeLayout()) {
        UpdateLayout();
        return;
    }
    Place();
    // Each element is asked when its turn comes, so it sees changes made by those laid out before
    // it.
    for (RectTransform* element : m_laidOutElements)
        if (element->NeedsLayout()) element->UpdateLayout();
}

void Canvas::ForceUpdateCanvases(World& world)
{
    for (Canvas* canvas : RootCanvases(world, false)) canvas->UpdateKeptLayout();
}

std::vector<Canvas*> Canvas::RootCanvases(const World& world, bool activeOnly)
{
    std::vector<Canvas*> roots;
    for (Canvas* canvas : world.FindObjectsOfType<Canvas>(true)) {
        if (!canvas->IsRootCanvas()) continue;
        if (activeOnly && !canvas->IsActiveAndEnabled()) continue;
        roots.push_back(canvas);
    }
    // Stable, so canvases of equal order stay in the order the world returned them.
    std::stable_sort(roots.begin(), roots.end(), [](const Canvas* a, const Canvas* b) { return a->m_sortingOrder < b->m_sortingOrder; });
    return roots;
}

}  // namespace Engine::UI
