/*
 * Lets the first live UIManager register itself as the shared instance and writes the stored level
 * number into its two texts, reporting a text field that is not set.
 */
#include "game/flow/UIManager.h"

#include <string>

#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "game/flow/FieldReport.h"

namespace Game {
namespace {

void ShowLevelNumber(const UIManager& registry, Engine::UI::Text* text, const char* field)
{
    if (!text) {
        ReportField(registry, field, "is not set; the level number is not shown there");
        return;
    }
    // The stored level counts from 0, so 0 shows "Level 1"; widening first keeps the plus one from
    // overflowing.
    text->SetText("Level " + std::to_string(static_cast<long long>(Engine::PlayerPrefs::GetInt("Level")) + 1));
}

}  // namespace

void UIManager::Awake()
{
    if (m_instance && m_instance.Get() != this) {
        Engine::Destroy(&GetGameObject());
        return;
    }
    m_instance = this;
}

void UIManager::SetupLevelNumber()
{
    ShowLevelNumber(*this, MLevelNumberTextInCompletePanel(), "m_levelNumberTextInCompletePanel");
    ShowLevelNumber(*this, MLevelNumberTextInStartPanel(), "m_levelNumberTextInStartPanel");
}

}  // namespace Game
