/*
 * Turns a tester's pick in the debug panel into a stored integer, a log line and a change notice.
 * The panel calls the lambdas from GetOptions, a setter passes its key and value to
 * OnValueChanged, and only then is the field updated. Nothing is applied to the running scene
 * until LoadParams reloads it.
 */
#include "game/debug/CheatPanel.h"

#include <memory>

#include <fmt/format.h>

#include "engine/log/Log.h"
#include "engine/scene/World.h"
#include "engine/store/PlayerPrefs.h"
#include "platform/debug_panel/Panel.h"

namespace Game {
namespace {

/// The member's name, or its number when the value names no member.
template <class E>
std::string MemberName(E value)
{
    // Linear search over the reflected pairs; the first match wins.
    for (const auto& [member, name] : Engine::EnumTraits<E>::Values)
        if (member == value) return std::string(name);
    // Reached by a value cast from an unlisted integer: 7 gives "7".
    return std::to_string(static_cast<int>(value));
}

}  // namespace

void CheatPanel::AutoInit()
{
#ifdef DEV_MARKETING
    InitDebug();
#endif
}

#ifdef DEV_MARKETING
void CheatPanel::InitDebug() { Orvik::DebugPanel::Panel::Options().AddContainer(std::make_shared<CheatPanel>()); }
#endif

void CheatPanel::SetLevel(Levell value)
{
    // The notice goes out before the assignment below, so a subscriber that calls Level() while
    // handling it still gets the previous value.
    OnValueChanged("Level", value);
    m_testEnum = value;
}

void CheatPanel::SetSkyMaterials(SkyBoxMaterials value)
{
    OnValueChanged("SkyBoxMaterials", value);
    m_skyBoxMaterials = value;
}

void CheatPanel::LoadParams() { Engine::SceneManager::LoadScene(Engine::SceneManager::ActiveSceneName()); }

std::vector<Orvik::DebugPanel::OptionDefinition> CheatPanel::GetOptions()
{
    using Orvik::DebugPanel::OptionDefinition;
    // The lambdas capture this, so the definitions must not be used after the panel is gone.
    return {
        OptionDefinition::MakeEnum<Levell>("Level", "Set Level", [this] { return Level(); }, [this](Levell v) { SetLevel(v); }),
        OptionDefinition::MakeEnum<SkyBoxMaterials>("SkyMaterials", "Set SkyBox Material", [this] { return SkyMaterials(); },
                                                    [this](SkyBoxMaterials v) { SetSkyMaterials(v); }),
        OptionDefinition::MakeAction("LoadParams", "Load Params", [this] { LoadParams(); }),
    };
}

void CheatPanel::OnPropertyChanged(const std::string& propertyName)
{
    if (PropertyChanged.Count() == 0) return;
    PropertyChanged.Invoke(this, Orvik::DebugPanel::PropertyChangedEventArgs{propertyName});
}

template <class E>
void CheatPanel::OnValueChanged(std::string_view n, E newValue)
{
    const int value = static_cast<int>(newValue);
    // Stored before the notice, so a subscriber can already read the new value under this key.
    Engine::PlayerPrefs::SetInt(n, value);
    Engine::Log::Info(fmt::format("[DevOpts] {0} {1} value changed to + int {2}", n, MemberName(newValue), value));
    OnPropertyChanged(std::string(n));
}

void CheatPanel::OnValueChangedFloat(std::string_view n, float newValue)
{
    Engine::PlayerPrefs::SetFloat(n, newValue);
    Engine::Log::Info(fmt::format("[DevOpts] {0} {1} value changed to + float {1}", n, newValue));
    OnPropertyChanged(std::string(n));
}

}  // namespace Game
