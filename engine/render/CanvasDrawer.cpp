/*
 * Walks the object tree under each root canvas and appends a quad for each image and a text item
 * for each non-empty text. Parents are appended before their children, so children are drawn over
 * them. The root canvas's scale factor is handed down the whole walk unchanged.
 */
#include "engine/render/CanvasDrawer.h"

#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/ScreenDrawList.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine {
namespace {

TextLayout::Settings LayoutFor(UI::TextAnchor anchor)
{
    // The anchors are read as three rows of three: index 5 gives column 2 and row 1. The order of
    // the anchor and alignment enums must keep to this.
    const int index = static_cast<int>(anchor);
    TextLayout::Settings settings;
    settings.horizontal = static_cast<TextLayout::HorizontalAlign>(index % 3);
    settings.vertical = static_cast<TextLayout::VerticalAlign>(index / 3);
    settings.wrap = true;
    return settings;
}

void Visit(const GameObject& object, float scale, ScreenDrawList& out)
{
    // An inactive object ends the walk for its whole subtree.
    if (!object.ActiveInHierarchy()) return;
    // An object without a rectangle draws nothing itself, but its children are still visited.
    if (const auto* rect = object.GetComponent<UI::RectTransform>()) {
        for (const auto& component : object.Components()) {
            const auto* graphic = dynamic_cast<const UI::Graphic*>(component.get());
            if (!graphic || !graphic->IsActiveAndEnabled()) continue;
            if (const auto* image = dynamic_cast<const UI::Image*>(graphic)) {
                const auto corners = rect->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
                ScreenDrawList::Quad quad;
                // Taking the corners as 0, 3, 2, 1 turns their clockwise order into a
                // counter-clockwise one from the lower left.
                quad.corners = {glm::vec2(corners[0]) * scale, glm::vec2(corners[3]) * scale, glm::vec2(corners[2]) * scale,
                                glm::vec2(corners[1]) * scale};
                quad.color = image->Color();
                if (!image->Texture().empty()) quad.texture = Texture2D::Load(image->Texture());
                out.AddQuad(std::move(quad));
            } else if (const auto* text = dynamic_cast<const UI::Text*>(graphic)) {
                if (text->GetText().empty()) continue;
                const UI::Rect screen = rect->ScreenRect();
                ScreenDrawList::Text item;
                item.text = text->GetText();
                item.font = text->Font().empty() ? Font::Default() : Font::Load(text->Font());
                // Atlases are baked per whole pixel size, so the scaled size is rounded: 15 at
                // scale 1.5 is 22.5 and becomes 23.
                item.pixelSize = static_cast<int>(std::lround(static_cast<float>(text->FontSize()) * scale));
                item.color = text->Color();
                item.min = screen.min;
                item.max = screen.Max();
                item.layout = LayoutFor(text->Alignment());
                out.AddText(std::move(item));
            }
        }
    }
    for (const GameObject* child : object.Children()) Visit(*child, scale, out);
}

}  // namespace

void CanvasDrawer::Collect(World& world, ScreenDrawList& out)
{
    for (UI::Canvas* canvas : UI::Canvas::RootCanvases(world, true)) Visit(canvas->GetGameObject(), canvas->ScaleFactor(), out);
}

}  // namespace Engine
