/*
 * Builds a fixed, riderless-input scene for timing the renderer: a lit track with scenery, a sky
 * and fog, and a screen canvas over it. BuildLevelScene makes a small set of shared materials,
 * then places everything through a Builder, which creates each shape or image and counts it.
 * Positions come from loop indices and not from random numbers, so each build gives the same scene
 * and the same counts. Ambient light, sky and fog go into settings outside the world, so the
 * caller has to reset them after destroying it.
 */
#include "bench/engine/render/LevelScene.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Engine::Bench {
namespace {

// A gloss of zero leaves the SPECULAR keyword off, so the scene draws both variants of the shader:
// rail, coin, barrel and body with it, the others without.
std::shared_ptr<Material> Lit(const Color& color, float gloss = 0.0f)
{
    auto m = std::make_shared<Material>(Shader::Find("Standard"));
    m->SetColor("_Color", color);
    m->SetFloat("_Glossiness", gloss);
    if (gloss > 0.0f) m->EnableKeyword("SPECULAR");
    return m;
}

// Creates the objects and keeps the tally that BuildLevelScene returns. It only refers to the
// world, which must outlive it.
struct Builder {
    World& world;
    LevelSceneCounts counts;

    // Position, scale and angles are local: relative to the parent when one is given, otherwise
    // the same as world values.
    GameObject* Shape(PrimitiveType type, const std::shared_ptr<Material>& material, glm::vec3 position, glm::vec3 scale,
                      glm::vec3 euler = glm::vec3(0.0f), GameObject* parent = nullptr)
    {
        GameObject* o = Primitives::CreatePrimitive(world, type, parent);
        o->GetComponent<MeshRenderer>()->SetSharedMaterial(material);
        o->GetTransform().SetLocalPosition(position);
        o->GetTransform().SetLocalScale(scale);
        o->GetTransform().SetLocalEulerAngles(euler);
        ++counts.meshes;
        return o;
    }

    UI::Image* Image(GameObject* canvas, glm::vec2 anchor, glm::vec2 position, glm::vec2 size, const Color& color, float turn = 0)
    {
        GameObject* o = world.CreateGameObject("Image", canvas);
        auto* rect = o->AddComponent<UI::RectTransform>();
        // Both anchors sit on one point, so the size delta is the image's full size and doesn't
        // stretch with the canvas.
        rect->SetAnchorMin(anchor);
        rect->SetAnchorMax(anchor);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        o->GetTransform().SetLocalEulerAngles({0, 0, turn});
        auto* image = o->AddComponent<UI::Image>();
        image->SetColor(color);
        ++counts.screenElements;
        return image;
    }
};

}  // namespace

LevelSceneCounts BuildLevelScene(World& world)
{
    Builder b{world, {}};
    // Each material is made once and shared by many shapes, so a change to one shows on all of
    // them.
    const auto road = Lit({0.30f, 0.31f, 0.34f, 1}), stripe = Lit({0.95f, 0.95f, 0.9f, 1}), rail = Lit({0.85f, 0.2f, 0.15f, 1}, 0.3f),
               grass = Lit({0.36f, 0.62f, 0.3f, 1}), bark = Lit({0.45f, 0.3f, 0.18f, 1}), leaves = Lit({0.2f, 0.5f, 0.22f, 1}),
               coin = Lit({1.0f, 0.8f, 0.2f, 1}, 0.8f), barrel = Lit({0.95f, 0.5f, 0.1f, 1}, 0.2f), body = Lit({0.15f, 0.45f, 0.9f, 1}, 0.6f),
               concrete = Lit({0.7f, 0.7f, 0.68f, 1});

    GameObject* camera = world.CreateGameObject("Main Camera");
    camera->SetTag("MainCamera");
    camera->GetTransform().SetPosition({0, 3.2f, -7});
    camera->GetTransform().SetEulerAngles({14, 0, 0});
    // The road ends at z = 295, about 302 from the camera, so the far plane cuts none of it off.
    camera->AddComponent<Camera>()->SetFarClipPlane(400);

    GameObject* sun = world.CreateGameObject("Directional Light");
    sun->GetTransform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>()->SetIntensity(1.0f);
    RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.5f, 1});
    RenderSettings::SetSkybox(std::make_shared<Material>(Shader::Find("Sky")));
    // Fog is set through global shader state, which applies to every material that reads it and
    // outlasts the world.
    ShaderGlobals::EnableKeyword("SCREENSPACE_FOG");
    ShaderGlobals::SetGlobalColor("_FogTopColor", {0.78f, 0.86f, 0.96f, 1});
    ShaderGlobals::SetGlobalColor("_FogBottomColor", {0.82f, 0.88f, 0.95f, 1});
    ShaderGlobals::SetGlobalFloat("_FogStart", 0.05f);
    ShaderGlobals::SetGlobalFloat("_FogLength", 0.5f);

    // Slightly below zero, so that the grass doesn't coincide with the underside of the road,
    // which lies at y = 0.
    b.Shape(PrimitiveType::Plane, grass, {0, -0.05f, 140}, {40, 1, 32});
    const int segments = 30;
    // Segments are 10 long and 10 apart, so the road runs unbroken from z = -5 to 295, while the
    // 9.6 long rails leave gaps of 0.4. The two rail colours swap sides with each segment, and the
    // lamp posts change sides too.
    for (int i = 0; i < segments; ++i) {
        const float z = static_cast<float>(i) * 10.0f;
        b.Shape(PrimitiveType::Cube, road, {0, 0.1f, z}, {4, 0.2f, 10});
        b.Shape(PrimitiveType::Cube, i % 2 ? stripe : rail, {-2.2f, 0.5f, z}, {0.2f, 0.6f, 9.6f});
        b.Shape(PrimitiveType::Cube, i % 2 ? rail : stripe, {2.2f, 0.5f, z}, {0.2f, 0.6f, 9.6f});
        b.Shape(PrimitiveType::Cylinder, concrete, {i % 2 ? 3.5f : -3.5f, 2.0f, z}, {0.15f, 2.0f, 0.15f});
    }
    // Six tilted slabs across the road, at z = 35, 80 and so on up to 260.
    for (int i = 0; i < 6; ++i) b.Shape(PrimitiveType::Cube, stripe, {0, 0.6f, 35.0f + i * 45.0f}, {3.6f, 0.2f, 4}, {-12, 0, 0});
    for (int i = 0; i < 40; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // Even pillars stand on the left and odd ones on the right, 6, 7 or 8 from the middle.
        b.Shape(PrimitiveType::Cube, concrete, {side * (6.0f + (i % 3)), 1.5f, 4.0f + i * 7.3f}, {0.8f, 3.0f, 0.8f});
    }
    for (int i = 0; i < 40; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        // The product is taken before the remainder: i = 10 gives 370 % 9 = 1, so that tree stands
        // 11 to the left. The offsets run from 0 to 8 and keep the trees outside the pillars.
        const glm::vec3 base(side * (10.0f + (i * 37 % 9)), 0, 2.0f + i * 7.1f);
        b.Shape(PrimitiveType::Cylinder, bark, base + glm::vec3(0, 1.2f, 0), {0.4f, 1.2f, 0.4f});
        // Crown scales cycle through 2.6, 3.0 and 3.4.
        b.Shape(PrimitiveType::Sphere, leaves, base + glm::vec3(0, 3.2f, 0), glm::vec3(2.6f + (i % 3) * 0.4f));
    }
    // The sine weaves the row up to 1.2 to either side, inside the road's half width of 2. The
    // quarter turn about x stands the coins on edge, with their faces along the track.
    for (int i = 0; i < 30; ++i)
        b.Shape(PrimitiveType::Cylinder, coin, {std::sin(i * 0.5f) * 1.2f, 1.2f, 6.0f + i * 3.0f}, {0.6f, 0.05f, 0.6f}, {90, 0, 0});
    for (int i = 0; i < 23; ++i) {
        const float side = i % 2 ? 1.0f : -1.0f;
        b.Shape(PrimitiveType::Capsule, barrel, {side * 4.5f, 0.6f, 12.0f + i * 11.0f}, {0.7f, 0.6f, 0.7f});
    }
    GameObject* bike = world.CreateGameObject("Bike");
    // The height is that of the road's top, 0.1 + 0.1, so the parts below are placed relative to
    // the road surface. This parent has no mesh and isn't counted.
    bike->GetTransform().SetPosition({0, 0.2f, 0});
    b.Shape(PrimitiveType::Cube, body, {0, 0.8f, 0}, {0.35f, 0.35f, 1.6f}, {-8, 0, 0}, bike);
    b.Shape(PrimitiveType::Cylinder, concrete, {0, 0.45f, 0.75f}, {0.9f, 0.08f, 0.9f}, {0, 0, 90}, bike);
    b.Shape(PrimitiveType::Cylinder, concrete, {0, 0.45f, -0.75f}, {0.9f, 0.08f, 0.9f}, {0, 0, 90}, bike);
    b.Shape(PrimitiveType::Capsule, body, {0, 1.45f, -0.2f}, {0.45f, 0.45f, 0.45f}, {-20, 0, 0}, bike);
    b.Shape(PrimitiveType::Sphere, stripe, {0, 2.05f, 0.05f}, glm::vec3(0.42f), {}, bike);
    b.Shape(PrimitiveType::Cube, rail, {0, 1.15f, 0.7f}, {0.9f, 0.06f, 0.06f}, {}, bike);

    GameObject* canvas = world.CreateGameObject("Canvas");
    canvas->AddComponent<UI::Canvas>();
    const Color panel(0.05f, 0.07f, 0.12f, 0.55f), white(1, 1, 1, 0.9f), accent(1.0f, 0.75f, 0.15f, 1);
    b.Image(canvas, {0.5f, 1}, {0, -110}, {1080, 220}, panel);
    // Ten marks of a progress bar, centred from -405 to 405; at 70 wide and 90 apart they leave
    // gaps of 20. The first six are filled.
    for (int i = 0; i < 10; ++i)
        b.Image(canvas, {0.5f, 1}, {-405.0f + i * 90.0f, -170}, {70, 18}, i < 6 ? accent : Color(1, 1, 1, 0.35f));
    b.Image(canvas, {1, 1}, {-90, -70}, {90, 90}, white);
    b.Image(canvas, {0, 1}, {90, -70}, {90, 90}, white);
    b.Image(canvas, {0.5f, 0}, {0, 260}, {320, 320}, Color(0.1f, 0.8f, 0.35f, 0.85f));
    // Turned by 45 degrees, the square measures about 283 across its corners, so it stays within
    // the 320 wide image behind it and blends over it.
    b.Image(canvas, {0.5f, 0}, {0, 260}, {200, 200}, Color(1, 1, 1, 0.25f), 45);
    b.Image(canvas, {0.5f, 0.5f}, {0, 120}, {260, 260}, Color(1, 1, 1, 0.6f));
    b.Image(canvas, {0, 0}, {170, 90}, {280, 100}, panel);
    // Turns of 0, 90 and 180 degrees, so the middle one stands upright.
    for (int i = 0; i < 3; ++i) b.Image(canvas, {0.5f, 0.5f}, {-300.0f + i * 300.0f, -260}, {120, 40}, accent, 90.0f * i);
    // Built by hand, because Image would add a picture and count it as a screen element.
    GameObject* label = world.CreateGameObject("Level", canvas);
    auto* rect = label->AddComponent<UI::RectTransform>();
    rect->SetAnchorMin({0.5f, 1});
    rect->SetAnchorMax({0.5f, 1});
    rect->SetSizeDelta({800, 120});
    rect->SetAnchoredPosition({0, -80});
    auto* text = label->AddComponent<UI::Text>();
    text->SetText("LEVEL 12");
    text->SetFontSize(84);
    text->SetColor(Color(1, 1, 1, 1));
    text->SetAlignment(UI::TextAnchor::MiddleCenter);
    ++b.counts.texts;
    // The totals are 306 meshes, 20 images and one text; they change with any loop bound above.
    return b.counts;
}

}  // namespace Engine::Bench
