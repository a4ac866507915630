// Canvases keep their layout while nothing it reads changes. Two copies of one screen go through the
// same changes: one is brought up to date the way the event system does it every frame
// (ForceUpdateCanvases, which skips canvases that need no layout), the other is laid out in full every
// time. Every element must sit bit for bit where the full layout puts it.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/runtime/Application.h"
#include "engine/scene/World.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace Engine::UI::Testing {
namespace {

/// One copy of the screen: a scaled canvas with a stretched panel, nested elements, an element under a
/// plain object and an inactive one, and a second canvas on top.
struct Screenful {
    // Steps reach the elements through these pointers. They aren't cleared when an object is
    // destroyed, so a later step must not use one whose object is gone.
    GameObject* canvas = nullptr;
    GameObject* panel = nullptr;
    GameObject* arrow = nullptr;
    GameObject* badge = nullptr;
    GameObject* side = nullptr;
    GameObject* hud = nullptr;
    GameObject* hudLabel = nullptr;

    // Creates an object with a RectTransform and sets anchors before size and position. The
    // default anchors of 0.5 tie the element to the middle of its parent.
    static GameObject* Element(World& world, const std::string& name, GameObject* parent, glm::vec2 position,
                               glm::vec2 size, glm::vec2 anchorMin = glm::vec2(0.5f), glm::vec2 anchorMax = glm::vec2(0.5f))
    {
        GameObject* o = world.CreateGameObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetAnchorMin(anchorMin);
        rect->SetAnchorMax(anchorMax);
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return o;
    }

    // Builds the same objects in the same order in whichever world is given; ExpectSame relies on
    // that to pair them up.
    explicit Screenful(World& world)
    {
        canvas = world.CreateGameObject("Canvas");
        canvas->AddComponent<Canvas>()->SetMatchWidthOrHeight(0.5f);
        // The anchors lie apart, so the panel changes with its canvas. Most numbers here have no
        // exact binary form, so a layout computed along another path could show up in the last
        // bits.
        panel = Element(world, "Panel", canvas, {3.3f, -7.7f}, {-40.1f, -120.3f}, {0.1f, 0.2f}, {0.9f, 0.7f});
        arrow = Element(world, "Arrow", panel, {10.1f, 20.2f}, {50.5f, 50.5f});
        badge = Element(world, "Badge", arrow, {1.7f, -2.9f}, {12.3f, 12.3f}, {1.0f, 1.0f}, {1.0f, 1.0f});
        // This object gets no RectTransform, so the element below it has a parent without a
        // rectangle of its own.
        GameObject* plain = world.CreateGameObject("Plain", panel);
        Element(world, "UnderPlain", plain, {0.3f, 0.6f}, {9.9f, 9.9f});
        side = Element(world, "Side", canvas, {-300.7f, 100.9f}, {200.2f, 300.3f}, {0.0f, 0.5f}, {0.0f, 0.5f});
        Element(world, "Hidden", side, {4.4f, 5.5f}, {6.6f, 7.7f})->SetActive(false);
        hud = world.CreateGameObject("Hud");
        hud->AddComponent<Canvas>()->SetSortingOrder(1);
        hudLabel = Element(world, "Label", hud, {0.0f, -50.5f}, {300.3f, 80.8f}, {0.5f, 1.0f}, {0.5f, 1.0f});
    }
};

struct Step {
    const char* name;
    // Runs once for each copy, and must touch only the world and screen it is given, or the two
    // would drift apart. Screen::SetSize is the exception: it is global, and the second call sets
    // the same size again.
    std::function<void(World&, Screenful&)> change;
    /// The change leaves something to lay out (the setters lay out what they change themselves).
    bool leavesLayout = true;
};

class LayoutKeepingTest : public UiTest {
protected:
    // The members are initialised in the order they are declared, so both worlds have to stand
    // before the screens built in them.
    World& kept = h.GetWorld();
    World full;  // laid out in full each time
    Screenful keptScreen{kept};
    Screenful fullScreen{full};

    // Brings both copies up to date, each in its own way: the kept world may skip canvases, while
    // the full one calls UpdateLayout on each root canvas whether it needs it or not.
    void LayOut()
    {
        Canvas::ForceUpdateCanvases(kept);
        for (Canvas* canvas : Canvas::RootCanvases(full, false)) canvas->UpdateLayout();
    }

    bool AnyNeedsLayout()
    {
        for (const Canvas* canvas : Canvas::RootCanvases(kept, false))
            if (canvas->NeedsLayout()) return true;
        return false;
    }

    // Compares the two worlds element by element. The when text names the step and round in each
    // failure message.
    void ExpectSame(const std::string& when)
    {
        const auto a = kept.FindObjectsOfType<RectTransform>(true);
        const auto b = full.FindObjectsOfType<RectTransform>(true);
        // Pairing by index needs equal counts; if they differ, the function returns here instead
        // of reading past the end of the shorter list.
        ASSERT_EQ(a.size(), b.size()) << when;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const std::string what = when + ": " + a[i]->GetGameObject().Name();
            // Equal names confirm that both lists are in the same order, so the positions below
            // belong to the same element.
            EXPECT_EQ(a[i]->GetGameObject().Name(), b[i]->GetGameObject().Name()) << what;
            const glm::vec3 pa = a[i]->GetTransform().LocalPosition(), pb = b[i]->GetTransform().LocalPosition();
            // Exact comparison on purpose, without a tolerance: a kept layout has to reproduce the
            // full one bit for bit.
            EXPECT_EQ(pa.x, pb.x) << what;
            EXPECT_EQ(pa.y, pb.y) << what;
            EXPECT_EQ(a[i]->AnchoredPosition().x, b[i]->AnchoredPosition().x) << what;
            EXPECT_EQ(a[i]->AnchoredPosition().y, b[i]->AnchoredPosition().y) << what;
        }
        // The canvas objects themselves are compared by their world position.
        for (auto [x, y] : {std::pair{keptScreen.canvas, fullScreen.canvas}, std::pair{keptScreen.hud, fullScreen.hud}})
            EXPECT_EQ(x->GetTransform().Position(), y->GetTransform().Position()) << when;
    }
};

TEST_F(LayoutKeepingTest, KeptLayoutsMatchFullLayoutsThroughEveryKindOfChange)
{
    // The steps build on each other, so their order matters. The arrow moves under the side
    // element and the badge under the label of the other canvas; destroying side then takes the
    // arrow with it, while the badge survives and is copied along with the label. Steps after that
    // must not use side or arrow.
    const std::vector<Step> steps{
        {"nothing", [](World&, Screenful&) {}, false},
        {"tween moves an element", [](World&, Screenful& s) { s.arrow->GetTransform().SetPosition({600.3f, 1000.7f, 0.0f}); }},
        {"tween moves it again", [](World&, Screenful& s) { s.arrow->GetTransform().SetPosition({601.9f, 998.1f, 0.0f}); }},
        {"parent resized", [](World&, Screenful& s) { s.panel->GetComponent<RectTransform>()->SetSizeDelta({410.7f, -333.3f}); }, false},
        {"anchored position set", [](World&, Screenful& s) { s.arrow->GetComponent<RectTransform>()->SetAnchoredPosition({-12.34f, 56.78f}); }, false},
        {"pivot and anchors set",
         [](World&, Screenful& s) {
             // Pivot and both anchors change in one step, so each setter works on the result of
             // the one before.
             auto* rect = s.panel->GetComponent<RectTransform>();
             rect->SetPivot({0.3f, 0.9f});
             rect->SetAnchorMin({0.05f, 0.15f});
             rect->SetAnchorMax({0.85f, 0.95f});
         },
         false},
        {"screen resized", [](World&, Screenful&) { Screen::SetSize(1170, 2532); }},
        {"canvas match changed", [](World&, Screenful& s) { s.canvas->GetComponent<Canvas>()->SetMatchWidthOrHeight(0.37f); }, false},
        {"canvas reference changed", [](World&, Screenful& s) { s.canvas->GetComponent<Canvas>()->SetReferenceResolution({1242.0f, 2688.0f}); }, false},
        {"re-parented keeping its world place", [](World&, Screenful& s) { s.arrow->GetTransform().SetParent(&s.side->GetTransform(), true); }},
        {"re-parented to the other canvas", [](World&, Screenful& s) { s.badge->GetTransform().SetParent(&s.hudLabel->GetTransform(), false); }},
        {"element added", [](World& w, Screenful& s) { Screenful::Element(w, "Extra", s.panel, {7.7f, 8.8f}, {33.3f, 44.4f}); }},
        {"panel hidden and the screen resized",
         [](World&, Screenful& s) {
             // The screen changes while the panel is inactive, so the next step, which shows it
             // again, has to bring its layout up to the new size.
             s.panel->SetActive(false);
             Screen::SetSize(1080, 2340);
         }},
        {"panel shown", [](World&, Screenful& s) { s.panel->SetActive(true); }},
        {"element destroyed", [](World& w, Screenful& s) { w.DestroyImmediate(s.side); }},
        {"canvas moved", [](World&, Screenful& s) { s.canvas->GetTransform().SetPosition({5.0f, 5.0f, 0.0f}); }, false},
        {"element copied", [](World& w, Screenful& s) { w.Instantiate(*s.hudLabel, s.panel); }},
        {"element's own canvas added", [](World&, Screenful& s) { s.panel->AddComponent<Canvas>(); }},
    };
    // Both copies start from a finished layout, so the first step, which changes nothing, tests
    // that a kept layout stays as it is.
    LayOut();
    for (const Step& step : steps) {
        step.change(kept, keptScreen);
        step.change(full, fullScreen);
        if (step.leavesLayout) {
            // Checked on the kept world before any layout runs, as the layout would clear the
            // need. Steps marked false aren't checked either way.
            EXPECT_TRUE(AnyNeedsLayout()) << step.name << ": no canvas noticed";
        }
        // Several rounds: a layout that still moved something is followed by another.
        for (int round = 0; round < 3; ++round) {
            LayOut();
            ExpectSame(std::string(step.name) + ", round " + std::to_string(round));
        }
        // Three rounds must be enough to settle; a canvas that asked for layout for ever would
        // match the full copy but never save any work.
        EXPECT_FALSE(AnyNeedsLayout()) << step.name << ": still laid out after settling";
    }
}

TEST_F(LayoutKeepingTest, AChangeInOneCanvasLeavesTheOtherOneAlone)
{
    LayOut();
    // The first layout may itself move things and so call for another; after the second one the
    // canvases are at rest.
    LayOut();
    const auto* hud = keptScreen.hud->GetComponent<Canvas>();
    const auto* main = keptScreen.canvas->GetComponent<Canvas>();
    // Without this starting point, the need seen after moving the arrow could be left over from
    // before.
    ASSERT_FALSE(main->NeedsLayout());

    keptScreen.arrow->GetTransform().SetPosition({500.5f, 900.9f, 0.0f});
    EXPECT_TRUE(main->NeedsLayout());
    EXPECT_FALSE(hud->NeedsLayout());

    Canvas::ForceUpdateCanvases(kept);  // the moved arrow's layout notes the move...
    Canvas::ForceUpdateCanvases(kept);  // ...and the next one changes nothing
    // Now the other way round: an element of the second canvas moves, and the first canvas,
    // settled by the two updates above, must not notice.
    keptScreen.hudLabel->GetTransform().SetLocalPosition({1.0f, 2.0f, 0.0f});
    EXPECT_TRUE(hud->NeedsLayout());
    EXPECT_FALSE(main->NeedsLayout());
}

}  // namespace
}  // namespace Engine::UI::Testing
