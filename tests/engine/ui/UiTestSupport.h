#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IBeginDragHandler.h"
#include "engine/ui/IDragHandler.h"
#include "engine/ui/IEndDragHandler.h"
#include "engine/ui/IPointerClickHandler.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::UI::Testing {

/// One pointer callback as a recorder saw it.
struct PointerRecord {
    std::string callback;
    std::string object;
    glm::vec2 delta{0.0f};
    glm::vec2 position{0.0f};
};

/// Records every pointer callback it gets into a list shared by the test.
class PointerRecorder : public Component,
                        public IPointerDownHandler,
                        public IPointerUpHandler,
                        public IPointerClickHandler,
                        public IBeginDragHandler,
                        public IDragHandler,
                        public IEndDragHandler {
public:
    std::vector<PointerRecord>* records = nullptr;

    void OnPointerDown(PointerEventData& e) override { Add("down", e); }
    void OnPointerUp(PointerEventData& e) override { Add("up", e); }
    void OnPointerClick(PointerEventData& e) override { Add("click", e); }
    void OnBeginDrag(PointerEventData& e) override { Add("begin", e); }
    void OnDrag(PointerEventData& e) override { Add("drag", e); }
    void OnEndDrag(PointerEventData& e) override { Add("end", e); }

private:
    void Add(const char* callback, const PointerEventData& e)
    {
        if (records) records->push_back({callback, GetGameObject().Name(), e.Delta(), e.Position()});
    }
};

/// A headless world with a 1080 x 1920 screen, so one canvas unit is one screen pixel unless a test
/// changes the screen.
class UiTest : public ::testing::Test {
protected:
    Engine::Testing::HeadlessWorld h;
    std::vector<PointerRecord> records;

    GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0)
    {
        GameObject* o = h.Create(name);
        o->AddComponent<Canvas>()->SetSortingOrder(sortingOrder);
        return o;
    }

    /// A centred, centre-pivoted element with an image; `position` is its anchored position.
    GameObject* MakeElement(const std::string& name, GameObject* parent, glm::vec2 position, glm::vec2 size)
    {
        GameObject* o = h.Create(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        o->AddComponent<Image>();
        return o;
    }

    PointerRecorder* Record(GameObject* o)
    {
        auto* recorder = o->AddComponent<PointerRecorder>();
        recorder->records = &records;
        return recorder;
    }

    /// The records as "callback object" strings, for compact comparisons.
    std::vector<std::string> Calls() const
    {
        std::vector<std::string> out;
        for (const PointerRecord& r : records) out.push_back(r.callback + " " + r.object);
        return out;
    }

    std::vector<glm::vec2> DragDeltas() const
    {
        std::vector<glm::vec2> out;
        for (const PointerRecord& r : records)
            if (r.callback == "drag") out.push_back(r.delta);
        return out;
    }
};

}  // namespace Engine::UI::Testing
