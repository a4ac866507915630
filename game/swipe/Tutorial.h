#pragma once

#include <memory>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/swipe/ArrowDirection.h"

namespace Game {

class Arrow;
class CircleBehaviour;

/// The first-run overlay that teaches the swipe. Inactive when the scene starts; the arrow track
/// activates it and hands it the arrows when the tutorial is required. Each of the first three arrows
/// (fewer when the stunt has fewer) that comes within m_detectDistance of the circle freezes time
/// (scale 0) and shows "SWIPE RIGHT", "SWIPE UP", "SWIPE LEFT" or "SWIPE DOWN" over the backdrop; the
/// judgement's Continue after a right swipe resumes at 0.15 and, after the last taught arrow, hides
/// the overlay. Disabling it (also by its destruction while it is active) sets the time scale to 0.15.
/// Content: "m_swipeText", "m_backgroundImage", "m_circle" (the track's circle).
class Tutorial final : public Engine::Component {
public:
    /// The arrow at which the tutorial last paused (process-wide; reads as none once it is destroyed).
    static Arrow* CurrentArrow();
    static void SetCurrentArrow(Arrow* arrow);
    /// The directions being taught, in order.
    const std::vector<ArrowDirection>& TutorArrowList() const { return m_tutorArrowList; }
    /// Pauses made so far: the index into TutorArrowList of the next instruction.
    int CurrentTutorStep() const { return m_currentTutorStep; }

    /// Takes the first three directions of `arrowList` (all of them when it has fewer) and shares the
    /// track's arrow list, which the track keeps filling. Called by the track right after activating
    /// the tutorial.
    void FillTutorList(const std::vector<ArrowDirection>& arrowList,
                       std::shared_ptr<const std::vector<Engine::Handle<Arrow>>> spawnedArrowsList);
    /// Clears the instruction, hides the backdrop, sets the time scale to 0.15, logs "Change Time Scale 2"
    /// and, once every taught arrow has had its pause, deactivates the tutorial's object.
    void Continue();
    /// Shows the instruction of the current step over the backdrop (the empty text past the last one).
    void SwipeText();
    /// Freezes time, shows the instruction and advances the step.
    void TutorStep();
    /// The arrow election of the track over the shared arrows and this tutorial's circle; nullptr when
    /// there is no arrow or no circle.
    Arrow* GetClosestArrow() const;

    static void Reflect(Engine::TypeBuilder<Tutorial>& t);

protected:
    /// Pauses at each new arrow closer to the circle than m_detectDistance.
    void Update() override;
    void OnDisable() override;

private:
    Engine::Handle<Engine::UI::Text> m_swipeText;
    Engine::Handle<Engine::UI::Image> m_backgroundImage;
    std::vector<ArrowDirection> m_tutorArrowList;
    int m_currentTutorStep = 0;
    Engine::Handle<CircleBehaviour> m_circle;
    // Declared for content that names it; nothing reads it.
    std::vector<ArrowDirection> m_arrowList;
    std::shared_ptr<const std::vector<Engine::Handle<Arrow>>> m_spawnedArrowsList;
    static inline Engine::Handle<Arrow> m_currentArrow;
    // Declared; the judgement uses the track's threshold.
    static constexpr float m_swipeStrength = 40.0f;
    static constexpr float m_detectDistance = 100.0f;
};

}  // namespace Game
