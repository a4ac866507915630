#pragma once

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace Game {

/// The scene's registry of screen panels and of the two texts that show the level number. Makes no
/// decisions: GameManager shows and hides the panels through it. The first live registry of a scene
/// registers when created; a later one removes its own object at the end of the frame.
class UIManager final : public Engine::Component {
public:
    /// The registered registry, or nullptr (a destroyed one counts as none).
    static UIManager* Instance() { return m_instance.Get(); }

    /// The panels and texts as set in content; nullptr where content left them empty.
    Engine::GameObject* MCompletePanel() const { return m_compleatePanel.Get(); }
    Engine::GameObject* MThird() const { return m_third.Get(); }
    Engine::GameObject* MGameOverPanel() const { return m_gameOverPanel.Get(); }
    Engine::GameObject* MStartPanel() const { return m_startPanel.Get(); }
    Engine::UI::Text* MLevelNumberTextInCompletePanel() const { return m_levelNumberTextInCompletePanel.Get(); }
    Engine::UI::Text* MLevelNumberTextInStartPanel() const { return m_levelNumberTextInStartPanel.Get(); }
    Engine::GameObject* MTouchblePanel() const { return m_touchblePanel.Get(); }
    Engine::GameObject* MGasPanel() const { return m_gasPanel.Get(); }

    /// Sets both level-number texts to "Level " and the stored "Level" plus one.
    void SetupLevelNumber();

    static void Reflect(Engine::TypeBuilder<UIManager>& t)
    {
        t.Field("m_compleatePanel", &UIManager::m_compleatePanel)
            .Field("m_gameOverPanel", &UIManager::m_gameOverPanel)
            .Field("m_startPanel", &UIManager::m_startPanel)
            .Field("m_touchblePanel", &UIManager::m_touchblePanel)
            .Field("m_gasPanel", &UIManager::m_gasPanel)
            .Field("m_third", &UIManager::m_third)
            .Field("m_levelNumberTextInCompletePanel", &UIManager::m_levelNumberTextInCompletePanel)
            .Field("m_levelNumberTextInStartPanel", &UIManager::m_levelNumberTextInStartPanel);
    }

protected:
    void Awake() override;

private:
    Engine::Handle<Engine::GameObject> m_compleatePanel;
    Engine::Handle<Engine::GameObject> m_gameOverPanel;
    Engine::Handle<Engine::GameObject> m_startPanel;
    Engine::Handle<Engine::GameObject> m_touchblePanel;
    Engine::Handle<Engine::GameObject> m_gasPanel;
    Engine::Handle<Engine::GameObject> m_third;
    Engine::Handle<Engine::UI::Text> m_levelNumberTextInCompletePanel;
    Engine::Handle<Engine::UI::Text> m_levelNumberTextInStartPanel;
    static inline Engine::Handle<UIManager> m_instance;
};

}  // namespace Game
