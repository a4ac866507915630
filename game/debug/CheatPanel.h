#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/EnumTraits.h"
#include "platform/debug_panel/INotifyPropertyChanged.h"
#include "platform/debug_panel/IOptionsContainer.h"

namespace Game {

/// The testers' cheat options in the debug panel: the stored level counter, the stored sky material
/// and a scene reload that makes both take effect. Each pick is stored at once under the key the game
/// manager reads at scene load, logged as "[DevOpts] <key> <member> value changed to + int <value>"
/// and notified (under the key's name) before the field takes the new value. The fields start at
/// LevelOne and PurpleBlue and never read the store. Builds with DEV_MARKETING register one at start-up.
class CheatPanel : public Orvik::DebugPanel::IOptionsContainer, public Orvik::DebugPanel::INotifyPropertyChanged {
public:
    /// The stored "Level" the option sets.
    enum class Levell : int { LevelOne = 0, LevelTwo = 1, LevelThree = 2 };
    /// The stored "SkyBoxMaterials", an index into the game manager's sky materials.
    enum class SkyBoxMaterials : int { PurpleBlue = 0, WhiteGreen = 1, WhitePink = 2, LightBluePurple = 3 };

    /// Start-up hook, to be run once per launch after the first scene has loaded: InitDebug in builds
    /// with DEV_MARKETING, nothing in other builds.
    static void AutoInit();
#ifdef DEV_MARKETING
    /// Creates one CheatPanel and adds it to the debug panel's options service.
    static void InitDebug();
#endif

    /// Shown in "Set Level".
    Levell Level() const { return m_testEnum; }
    /// Stores and logs "Level", notifies "Level", then keeps `value`.
    void SetLevel(Levell value);
    /// Shown in "Set SkyBox Material".
    SkyBoxMaterials SkyMaterials() const { return m_skyBoxMaterials; }
    /// Stores and logs "SkyBoxMaterials", notifies "SkyBoxMaterials", then keeps `value`.
    void SetSkyMaterials(SkyBoxMaterials value);
    /// "Load Params": reloads the active scene by its name at the end of the frame, as Restart does.
    void LoadParams();

    /// The two choices and the action, with their categories.
    std::vector<Orvik::DebugPanel::OptionDefinition> GetOptions() override;
    /// Subscribers told of each changed option; the argument names the stored key.
    Orvik::DebugPanel::PropertyChangedSink PropertyChangedEvent() override { return PropertyChanged.GetSink(); }

private:
    Levell m_testEnum = Levell::LevelOne;
    SkyBoxMaterials m_skyBoxMaterials = SkyBoxMaterials::PurpleBlue;
    Orvik::DebugPanel::PropertyChangedEventHandler PropertyChanged;

protected:
    /// Raises PropertyChanged with this object and `propertyName` when it has subscribers.
    virtual void OnPropertyChanged(const std::string& propertyName);

private:
    template <class E>
    void OnValueChanged(std::string_view n, E newValue);
    void OnValueChangedFloat(std::string_view n, float newValue);
};

}  // namespace Game

ENGINE_ENUM_NAMES(Game::CheatPanel::Levell, {Game::CheatPanel::Levell::LevelOne, "LevelOne"},
                  {Game::CheatPanel::Levell::LevelTwo, "LevelTwo"}, {Game::CheatPanel::Levell::LevelThree, "LevelThree"});
ENGINE_ENUM_NAMES(Game::CheatPanel::SkyBoxMaterials, {Game::CheatPanel::SkyBoxMaterials::PurpleBlue, "PurpleBlue"},
                  {Game::CheatPanel::SkyBoxMaterials::WhiteGreen, "WhiteGreen"},
                  {Game::CheatPanel::SkyBoxMaterials::WhitePink, "WhitePink"},
                  {Game::CheatPanel::SkyBoxMaterials::LightBluePurple, "LightBluePurple"});
