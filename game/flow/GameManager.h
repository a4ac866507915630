#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PrefabHandle.h"

namespace Game {

class UIManager;

/// The scene's level-flow object. When created (every scene load) it initialises the persistent keys
/// "Tutorial", "Level" and "SkyBoxMaterials", reduces the stored level over its level templates, logs
/// "Fake level <stored>" and "Real level <index>", sets the sky material and places a copy of the chosen
/// template; before its first frame it fills in the level number and sets the time scale to 0.75.
/// The panel operations reach the panels through UIManager::Instance() afresh on every call.
///
/// Content the keys can't fix is reported as an error naming the object and the field, and the load
/// goes on: with no templates nothing is placed (and the index is -1), a negative stored level is
/// reduced like any other (Euclidean remainder, so -1 plays the last template), and a sky index outside
/// the list leaves the sky as it was. Level templates are read when one is placed, so a template that
/// can't be read is reported then (naming the entry and the file's fault) and nothing is placed.
class GameManager final : public Engine::Component {
public:
    /// The registered manager, or nullptr (a destroyed one counts as none).
    static GameManager* Instance() { return m_instance.Get(); }
    /// True once StartGame has run in this scene load.
    bool MIsStartLevel() const { return m_isStartLevel; }
    /// Index into the level templates of the level placed in this scene load (-1 when none was).
    int CurrentLevel() const { return m_currentLevel; }
    /// The prefab path of the level template chosen in this scene load, as the scene names it
    /// ("prefabs/levels/Level01"); empty when none was chosen or the entry is not a prefab.
    const std::string& CurrentLevelTemplate() const;
    /// The copy of the level template placed in this scene load; empty when none could be placed.
    Engine::GameObject* PlacedLevel() const { return m_placedLevel.Get(); }

    /// True exactly when the stored "Tutorial" is 1 (the first scene load after a fresh install).
    bool IsTutorialRequired() const;
    /// Hides the start panel, shows the gas panel and marks the level as started.
    void StartGame();
    /// Hides the gas panel, shows the touch panel (second phase).
    void TouchblePanel();
    /// Hides the touch panel, shows the gas panel.
    void GasPanel();
    /// Hides the touch panel, shows the third-phase panel.
    void Third();
    /// Hides the gas panel, shows the level-complete panel, hides the third-phase panel.
    void CompleteLevel();
    /// Hides the gas, start, level-complete, game-over and touch panels; the third-phase panel stays.
    void TurnOffPanels();
    /// Logs the global time scale (the number alone, shortest decimal: "0.75", "1"), then shows the
    /// game-over panel.
    void GameOverOnLevel();
    /// Stores "Level" + 1 and reloads the active scene at the end of the frame.
    void NextLevel();
    /// Reloads the active scene at the end of the frame; the keys are not touched.
    void Restart();

    /// The time-scale line of GameOverOnLevel: the shortest decimal that reads back as `scale`.
    static std::string FormatTimeScale(float scale);

    static void Reflect(Engine::TypeBuilder<GameManager>& t)
    {
        t.Field("m_levels", &GameManager::m_levels)
            .Field("m_levelsSkyBoxMaterials", &GameManager::m_levelsSkyBoxMaterials)
            .Method("StartGame", &GameManager::StartGame)
            .Method("TouchblePanel", &GameManager::TouchblePanel)
            .Method("GasPanel", &GameManager::GasPanel)
            .Method("Third", &GameManager::Third)
            .Method("CompleteLevel", &GameManager::CompleteLevel)
            .Method("TurnOffPanels", &GameManager::TurnOffPanels)
            .Method("GameOverOnLevel", &GameManager::GameOverOnLevel)
            .Method("NextLevel", &GameManager::NextLevel)
            .Method("Restart", &GameManager::Restart);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    void InitialiseKeys() const;
    void ChooseLevel();
    void ApplySky() const;
    void PlaceLevel();
    /// The registry, or nullptr with an error line naming the operation.
    UIManager* Panels(const char* operation) const;

    std::vector<Engine::PrefabHandle> m_levels;
    std::vector<std::shared_ptr<Engine::Material>> m_levelsSkyBoxMaterials;
    bool m_isStartLevel = false;
    int m_currentLevel = 0;
    Engine::Handle<Engine::GameObject> m_placedLevel;
    static inline Engine::Handle<GameManager> m_instance;
};

}  // namespace Game
