/*
 * Feeds damaged, missing and wrongly typed AppsFlyerConfig.json files to the resource loader and
 * checks what reaches the log or the error text. Two tests go through a whole chain of files, from
 * the loader settings over an installer prefab and a manager prefab to the settings file; the last
 * one loads the asset directly. The files go into temporary content before anything is loaded, and
 * the resource cache is cleared between variants so that one result can't serve the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analytics/attribution/AttributionTypes.h"
#include "core/boot/CoreLoaderConfigs.h"
#include "engine/assets/Resources.h"
#include "tests/engine/scene/TempContent.h"
#include "tests/support/HeadlessWorld.h"

namespace AttributionTest {
namespace {

/// The developer key of every variant; no part of it longer than four characters may reach the log.
const std::string Key = "q7Hd2kLmX9pWzR4t";

struct Variant {
    const char* name;
    std::string text;
};

std::string Config(const std::string& keyMember)
{
    // The argument is pasted in without quotes or escaping, so a caller can pass a string, an
    // object or text that isn't valid JSON.
    return R"({"type": "AppsFlyerConfig", "Key": )" + keyMember + R"(, "AppId": {"m_bundleId": "b", "m_appstoreAppId": "a"}})";
}

// Each row is a damaged copy of resources/AppsFlyerConfig.json holding the key.
std::vector<Variant> Variants()
{
    const std::string quoted = "\"" + Key + "\"";
    // The rows go wrong at different stages. Some aren't valid JSON, such as a raw control byte, a
    // string cut short, or 0xC3 followed by 0x28, which is no UTF-8 continuation byte. Others
    // parse but have the wrong shape or an unknown type name.
    return {
        {"key where the pair belongs", Config(quoted)},
        {"key in a list", Config(R"({"m_androidKey": [)" + quoted + "]}")},
        {"key in an object", Config(R"({"m_androidKey": {"v": )" + quoted + "}}")},
        {"key as a number", Config(R"({"m_androidKey": 74028364729152})")},
        {"unknown member beside the key", Config(R"({"m_androidKey": )" + quoted + R"(, "m_extra": 1})")},
        {"control character in the key", Config(R"({"m_androidKey": ")" + Key + "\x01\"}")},
        {"file cut inside the key", R"({"type": "AppsFlyerConfig", "Key": {"m_androidKey": ")" + Key},
        {"trailing comma after the key", Config(R"({"m_androidKey": )" + quoted + ",}")},
        {"missing colon before the key", Config(R"({"m_androidKey" )" + quoted + "}")},
        {"bad UTF-8 in the key", Config(R"({"m_androidKey": ")" + Key + "\xC3\x28\"}")},
        {"key nested too deep", Config(R"({"m_androidKey": )" + std::string(200, '[') + quoted + std::string(200, ']') + "}")},
        {"key under an unknown type", R"({"type": "AppsFlyerConfg", "Key": {"m_androidKey": )" + quoted + "}}"},
    };
}

/// Whether `line` holds five or more consecutive characters of the key.
bool ShowsKey(const std::string& line)
{
    // Slides a window of five characters over the key: with its 16 characters `at` runs from 0 to
    // 11. Adding 5 on the left avoids the unsigned wrap that subtracting it from the size of a
    // shorter key would cause.
    for (std::size_t at = 0; at + 5 <= Key.size(); ++at)
        if (line.find(Key.substr(at, 5)) != std::string::npos) return true;
    return false;
}

/// The loader settings naming one installer whose manager reads resources/AppsFlyerConfig.json.
void WriteLoaderChain(const Engine::Testing::TempContent& content)
{
    // The three files refer to one another: the loader settings name the installer prefab, its
    // m_template names the manager prefab, and that one's Config names the settings asset without
    // folder or extension. The settings file itself is left to the caller.
    content.Write("prefabs/sdk/QaAppsFlyerManager.json",
                  R"({"objects": [{"name": "M", "components": [{"type": "AppsFlyerManager", "Config": {"asset": "AppsFlyerConfig"}}]}]})");
    content.Write("prefabs/sdk/QaAppsflyerInstaller.json",
                  R"({"objects": [{"name": "I", "components": [{"type": "AppsflyerInstaller", "m_template": {"prefab": "prefabs/sdk/QaAppsFlyerManager"}}]}]})");
    content.Write("resources/CoreLoaderConfigs.json",
                  R"({"type": "CoreLoaderConfigs", "m_waiters": [], "m_templateInstallers": [{"prefab": "prefabs/sdk/QaAppsflyerInstaller"}]})");
}

TEST(AppsFlyerConfigLeak, NoMalformedSettingsFileLogsTheKey)
{
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    for (const Variant& v : Variants()) {
        SCOPED_TRACE(v.name);
        Engine::Testing::HeadlessWorld world;
        Engine::Testing::TempContent content;
        content.Write("resources/AppsFlyerConfig.json", v.text);
        WriteLoaderChain(content);
        // Drops what an earlier variant or test has loaded, so that Load reads the files just
        // written.
        Engine::Resources::ClearCache();
        Modules::Core::CoreLoaderConfigs::Load();
        const std::vector<std::string> lines = world.Log().Texts();
        // With an empty log the loop below would pass without checking anything, and lines.front()
        // would have no element to show.
        ASSERT_FALSE(lines.empty());
        bool named = false;
        for (const std::string& line : lines) {
            EXPECT_FALSE(ShowsKey(line)) << line;
            // One line naming the file is enough; hiding the key must not hide which file is at
            // fault.
            named = named || line.find("resources/AppsFlyerConfig.json") != std::string::npos;
        }
        EXPECT_TRUE(named) << lines.front();
        Engine::Resources::ClearCache();
    }
}

// Without the SDK's settings file the loader settings still load; the one error line names the asset
// that is missing, where the chain of files reached it, and that only that installer is left out.
TEST(AppsFlyerConfigLeak, MissingConfigIsNamedAndOnlyItsInstallerIsLeftOut)
{
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    Engine::Testing::HeadlessWorld world;
    Engine::Testing::TempContent content;
    WriteLoaderChain(content);
    Engine::Resources::ClearCache();
    const auto loader = Modules::Core::CoreLoaderConfigs::Load();
    ASSERT_TRUE(loader);
    // The chain names a single installer, so leaving that one out empties the list.
    EXPECT_TRUE(loader->TemplateInstallers().empty());
    EXPECT_EQ(world.Log().Texts(),
              (std::vector<std::string>{
                  R"(resources/CoreLoaderConfigs.json: CoreLoaderConfigs, field "m_templateInstallers": item 0: prefab )"
                  R"("prefabs/sdk/QaAppsflyerInstaller": prefabs/sdk/QaAppsflyerInstaller.json: object "I", component AppsflyerInstaller, )"
                  R"(field "m_template": prefab "prefabs/sdk/QaAppsFlyerManager": prefabs/sdk/QaAppsFlyerManager.json: object "M", )"
                  R"(component AppsFlyerManager, field "Config": asset "AppsFlyerConfig": not found; the item is left out)"}));
    Engine::Resources::ClearCache();
}

TEST(AppsFlyerConfigLeak, WrongKindOfKeyIsShownMaskedWithItsLastCharacters)
{
    Orvik::Analytics::Attribution::RegisterAttributionTypes();
    Engine::Testing::HeadlessWorld world;
    Engine::Testing::TempContent content;
    // The key sits in a list where a string is expected. An array is masked whole, so the message
    // shows no character of it.
    content.Write("resources/AppsFlyerConfig.json", Config(R"({"m_androidKey": [")" + Key + R"("]})"));
    std::string error;
    EXPECT_EQ(Engine::Resources::LoadObject("AppsFlyerConfig", error), nullptr);
    EXPECT_EQ(error, R"(resources/AppsFlyerConfig.json: AppsFlyerConfig, field "Key": field "m_androidKey": expected a string, found )"
                     "an array (****)");
    // Now the bare string stands where the object with the platform keys belongs. A string keeps
    // its last four characters, one fewer than ShowsKey counts as a leak. The cache isn't cleared
    // in between, so this also relies on the failed load before it not being remembered.
    content.Write("resources/AppsFlyerConfig.json", Config(R"(")" + Key + R"(")"));
    EXPECT_EQ(Engine::Resources::LoadObject("AppsFlyerConfig", error), nullptr);
    EXPECT_EQ(error, R"(resources/AppsFlyerConfig.json: AppsFlyerConfig, field "Key": expected an object of fields, found a string ****zR4t)");
    Engine::Resources::ClearCache();
}

}  // namespace
}  // namespace AttributionTest
