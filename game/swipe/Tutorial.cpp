/*
 * Measures the closest arrow against the circle on every update and stops the game clock when it
 * comes into range; Continue, called from outside, lets time run again. FillTutorList has to come
 * first, because without the shared list no arrow is ever found. The step counter advances at the
 * pause, so Continue already sees the current arrow counted.
 */
#include "game/swipe/Tutorial.h"

#include <cstddef>
#include <string>

#include <glm/glm.hpp>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/CircleBehaviour.h"

namespace Game {
namespace {

constexpr std::size_t TaughtArrows = 3;
constexpr float ResumedTimeScale = 0.15f;

std::string Instruction(ArrowDirection direction)
{
    switch (direction) {
    case ArrowDirection::Right: return "SWIPE RIGHT";
    case ArrowDirection::Up: return "SWIPE UP";
    case ArrowDirection::Left: return "SWIPE LEFT";
    case ArrowDirection::Down: return "SWIPE DOWN";
    }
    return "";
}

}  // namespace

void Tutorial::Reflect(Engine::TypeBuilder<Tutorial>& t)
{
    t.Field("m_swipeText", &Tutorial::m_swipeText)
        .Field("m_backgroundImage", &Tutorial::m_backgroundImage)
        .Field("m_circle", &Tutorial::m_circle)
        .Method("Continue", &Tutorial::Continue);
}

Arrow* Tutorial::CurrentArrow() { return m_currentArrow.Get(); }

void Tutorial::SetCurrentArrow(Arrow* arrow) { m_currentArrow = arrow; }

void Tutorial::FillTutorList(const std::vector<ArrowDirection>& arrowList,
                             std::shared_ptr<const std::vector<Engine::Handle<Arrow>>> spawnedArrowsList)
{
    // Appends without clearing, so a second call would lengthen the lesson instead of restarting
    // it.
    for (std::size_t i = 0; i < TaughtArrows && i < arrowList.size(); ++i) m_tutorArrowList.push_back(arrowList[i]);
    m_spawnedArrowsList = std::move(spawnedArrowsList);
}

void Tutorial::SwipeText()
{
    const std::size_t step = static_cast<std::size_t>(m_currentTutorStep);
    const std::string text = step < m_tutorArrowList.size() ? Instruction(m_tutorArrowList[step]) : std::string();
    Engine::UI::Text* swipeText = m_swipeText.Get();
    if (swipeText) swipeText->SetText(text);
    else ReportField(*this, "m_swipeText", "is not set; the instruction \"{}\" is not shown", text);
    if (Engine::UI::Image* background = m_backgroundImage.Get()) background->SetEnabled(true);
    else ReportField(*this, "m_backgroundImage", "is not set; no backdrop is shown");
    if (swipeText) swipeText->GetGameObject().SetActive(true);
}

void Tutorial::TutorStep()
{
    Engine::Time::SetTimeScale(0.0f);
    // Must run before the increment, as it reads the counter to pick the instruction: the first
    // pause shows entry 0 and leaves the counter at 1.
    SwipeText();
    ++m_currentTutorStep;
}

Arrow* Tutorial::GetClosestArrow() const
{
    const CircleBehaviour* circle = m_circle.Get();
    if (!circle || !m_spawnedArrowsList) return nullptr;
    return Arrow::Closest(*m_spawnedArrowsList, circle->GetTransform().Position());
}

void Tutorial::Update()
{
    Arrow* closest = GetClosestArrow();
    if (!closest) return;
    // No null check is needed here, since GetClosestArrow returns an arrow only when the circle is
    // set.
    const glm::vec3 circle = m_circle->GetTransform().Position();
    // The arrow's own flag limits it to one pause while it stays in range; a distance of exactly
    // 100 does not count yet.
    if (glm::distance(closest->GetTransform().Position(), circle) < m_detectDistance && !closest->IsTutorStarted()) {
        m_currentArrow = closest;
        TutorStep();
        closest->SetIsTutorStarted(true);
    }
}

void Tutorial::Continue()
{
    if (Engine::UI::Text* swipeText = m_swipeText.Get()) swipeText->SetText("");
    if (Engine::UI::Image* background = m_backgroundImage.Get()) background->SetEnabled(false);
    Engine::Time::SetTimeScale(ResumedTimeScale);
    Engine::Log::Info("Change Time Scale 2");
    // With three taught arrows the counter is 2 after the second pause, so the overlay stays;
    // after the third it is 3 and the object is switched off.
    if (static_cast<std::size_t>(m_currentTutorStep) >= m_tutorArrowList.size()) GetGameObject().SetActive(false);
}

// Without this, switching the overlay off during a pause would leave the time scale at 0.
void Tutorial::OnDisable() { Engine::Time::SetTimeScale(ResumedTimeScale); }

}  // namespace Game
