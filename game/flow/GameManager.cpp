/*
 * Chooses and places the level from stored preferences, then switches the panels as the ride moves
 * on. Awake does the loading work in a fixed order, with each step relying on the keys or the
 * index set before it. The panel operations share one pattern: Panels finds the registry, and
 * SetPanel switches each panel or reports it as unset. Progress passes between scene loads only
 * through the preferences: NextLevel raises the stored counter and reloads the same scene, whose
 * Awake then picks the next template.
 */
#include "game/flow/GameManager.h"

#include <limits>
#include <string>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "game/flow/FieldReport.h"
#include "game/flow/UIManager.h"

namespace Game {
namespace {

// InitialiseKeys gives all three keys a value before the other methods read them.
constexpr const char* TutorialKey = "Tutorial";
constexpr const char* LevelKey = "Level";
constexpr const char* SkyKey = "SkyBoxMaterials";

/// Shows or hides one panel of the registry; a panel content left empty is reported and skipped.
void SetPanel(const UIManager& registry, Engine::GameObject* panel, const char* field, bool active)
{
    if (!panel) {
        ReportField(registry, field, active ? "is not set; it can't be shown" : "is not set; it can't be hidden");
        return;
    }
    panel->SetActive(active);
}

}  // namespace

void GameManager::Awake()
{
    if (!m_instance) m_instance = this;
    else if (m_instance.Get() != this) Engine::Destroy(&GetGameObject());

    // The keys must exist before ChooseLevel and ApplySky read them, and PlaceLevel needs the
    // index that ChooseLevel sets.
    InitialiseKeys();
    ChooseLevel();
    Engine::Log::Info("Fake level " + std::to_string(Engine::PlayerPrefs::GetInt(LevelKey)));
    Engine::Log::Info("Real level " + std::to_string(m_currentLevel));
    ApplySky();
    PlaceLevel();
}

void GameManager::Start()
{
    if (UIManager* registry = Panels("SetupLevelNumber")) registry->SetupLevelNumber();
    // Runs on each load, so the slow motion or full speed a previous ride ended with does not
    // carry over.
    Engine::Time::SetTimeScale(0.75f);
}

void GameManager::InitialiseKeys() const
{
    // The key's presence is the memory: the first run writes 1 and later runs write 0. A second
    // call in the same load would therefore end the tutorial early. The other two keys are written
    // only when absent, which keeps the player's progress.
    Engine::PlayerPrefs::SetInt(TutorialKey, Engine::PlayerPrefs::HasKey(TutorialKey) ? 0 : 1);
    if (!Engine::PlayerPrefs::HasKey(LevelKey)) Engine::PlayerPrefs::SetInt(LevelKey, 0);
    if (!Engine::PlayerPrefs::HasKey(SkyKey)) Engine::PlayerPrefs::SetInt(SkyKey, 0);
}

// Wraps the stored counter over the templates. With 3 templates, a stored 7 gives 7 % 3 = 1, and
// adding 3 and reducing again leaves 1. A stored -1 gives -1 % 3 = -1 in C++, and adding 3 turns
// it into 2, the last index.
void GameManager::ChooseLevel()
{
    const int stored = Engine::PlayerPrefs::GetInt(LevelKey);
    const int count = static_cast<int>(m_levels.size());
    // An empty list must leave here, since the remainder below would divide by zero. The -1 tells
    // PlaceLevel and CurrentLevelTemplate that there is no level.
    if (count == 0) {
        m_currentLevel = -1;
        ReportField(*this, "m_levels", "holds no level template; no level is placed");
        return;
    }
    if (stored < 0) {
        ReportField(*this, "m_levels",
                    "can't be indexed by the stored \"Level\" {}, which is negative; it is counted back from the last template", stored);
    }
    // For stored >= 0 this is the repeated subtraction of the level rule; below 0 it keeps cycling.
    m_currentLevel = ((stored % count) + count) % count;
}

void GameManager::ApplySky() const
{
    const int index = Engine::PlayerPrefs::GetInt(SkyKey);
    const int count = static_cast<int>(m_levelsSkyBoxMaterials.size());
    // Unlike the level, the sky index does not wrap; with 4 materials only 0 to 3 are accepted.
    // The negative case is tested before the cast to an unsigned index.
    if (index < 0 || index >= count) {
        ReportField(*this, "m_levelsSkyBoxMaterials",
                    "has no entry {} for the stored \"SkyBoxMaterials\" ({} entries); the sky is left as it is", index, count);
        return;
    }
    Engine::RenderSettings::SetSkybox(m_levelsSkyBoxMaterials[static_cast<std::size_t>(index)]);
}

void GameManager::PlaceLevel()
{
    if (m_currentLevel < 0) return;
    std::string error;
    const Engine::GameObject* level = m_levels[static_cast<std::size_t>(m_currentLevel)].Load(error);
    if (!level) {
        // A failed load without error text means the entry names nothing; with text, the template
        // exists in the list but could not be loaded.
        if (error.empty()) ReportField(*this, "m_levels", "entry {} is empty; no level is placed", m_currentLevel);
        else ReportField(*this, "m_levels", "entry {} can't be placed: {}", m_currentLevel, error);
        return;
    }
    // The copy takes the template's own position and rotation, so a level appears where its
    // template was laid out.
    const Engine::Transform& placement = level->GetTransform();
    m_placedLevel = Engine::Instantiate(*level, placement.Position(), placement.Rotation());
}

const std::string& GameManager::CurrentLevelTemplate() const
{
    // Static because the method returns a reference, which must outlive the call.
    static const std::string none;
    const auto index = static_cast<std::size_t>(m_currentLevel);
    return m_currentLevel < 0 || index >= m_levels.size() ? none : m_levels[index].Path();
}

bool GameManager::IsTutorialRequired() const { return Engine::PlayerPrefs::GetInt(TutorialKey) == 1; }

UIManager* GameManager::Panels(const char* operation) const
{
    // Looked up on each call, so no pointer to a registry from an earlier scene is kept. Callers
    // skip their panel work on nullptr.
    UIManager* registry = UIManager::Instance();
    if (!registry)
        Engine::Log::Error(Engine::ComponentText(*this, "{} found no UIManager registered; the panels are left as they are", operation));
    return registry;
}

void GameManager::StartGame()
{
    if (UIManager* ui = Panels("StartGame")) {
        SetPanel(*ui, ui->MStartPanel(), "m_startPanel", false);
        SetPanel(*ui, ui->MGasPanel(), "m_gasPanel", true);
    }
    // Outside the test on purpose of order: the level counts as started even when no registry is
    // found.
    m_isStartLevel = true;
}

void GameManager::TouchblePanel()
{
    if (UIManager* ui = Panels("TouchblePanel")) {
        SetPanel(*ui, ui->MGasPanel(), "m_gasPanel", false);
        SetPanel(*ui, ui->MTouchblePanel(), "m_touchblePanel", true);
    }
}

void GameManager::GasPanel()
{
    if (UIManager* ui = Panels("GasPanel")) {
        SetPanel(*ui, ui->MTouchblePanel(), "m_touchblePanel", false);
        SetPanel(*ui, ui->MGasPanel(), "m_gasPanel", true);
    }
}

// The gas panel is left alone here; TouchblePanel has hidden it if the second phase came before.
void GameManager::Third()
{
    if (UIManager* ui = Panels("Third")) {
        SetPanel(*ui, ui->MTouchblePanel(), "m_touchblePanel", false);
        SetPanel(*ui, ui->MThird(), "m_third", true);
    }
}

void GameManager::CompleteLevel()
{
    if (UIManager* ui = Panels("CompleteLevel")) {
        SetPanel(*ui, ui->MGasPanel(), "m_gasPanel", false);
        // RideCues and RideFeel watch this panel, so showing it also sets off the win sound and
        // the confetti.
        SetPanel(*ui, ui->MCompletePanel(), "m_compleatePanel", true);
        SetPanel(*ui, ui->MThird(), "m_third", false);
    }
}

void GameManager::TurnOffPanels()
{
    if (UIManager* ui = Panels("TurnOffPanels")) {
        SetPanel(*ui, ui->MGasPanel(), "m_gasPanel", false);
        SetPanel(*ui, ui->MStartPanel(), "m_startPanel", false);
        SetPanel(*ui, ui->MCompletePanel(), "m_compleatePanel", false);
        SetPanel(*ui, ui->MGameOverPanel(), "m_gameOverPanel", false);
        SetPanel(*ui, ui->MTouchblePanel(), "m_touchblePanel", false);
    }
}

void GameManager::GameOverOnLevel()
{
    // Logged before the registry is looked up, so the line appears even without one.
    Engine::Log::Info(FormatTimeScale(Engine::Time::TimeScale()));
    if (UIManager* ui = Panels("GameOverOnLevel")) SetPanel(*ui, ui->MGameOverPanel(), "m_gameOverPanel", true);
}

void GameManager::NextLevel()
{
    const int stored = Engine::PlayerPrefs::GetInt(LevelKey);
    // The counter only grows; at the top of the int range it stays there rather than turn negative.
    Engine::PlayerPrefs::SetInt(LevelKey, stored == std::numeric_limits<int>::max() ? stored : stored + 1);
    // The counter is stored before the reload is requested, because the new scene's Awake reads it
    // to choose the level.
    Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneName());
}

// The stored level is unchanged, so Awake arrives at the same template again.
void GameManager::Restart() { Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneName()); }

std::string GameManager::FormatTimeScale(float scale) { return fmt::format("{}", scale); }

}  // namespace Game
