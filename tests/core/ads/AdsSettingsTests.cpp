/*
 * Checks the ads settings that are authored as JSON assets: a key that differs by platform, the
 * interstitial timing settings with their remote override, the simulation settings and a list of
 * network identifiers. Each asset test passes a small document through FromJson, which relies on
 * the types registered once for the suite, and then reads the values back through the getters. The
 * running platform is global state of Engine::Application, so the key tests set it before each
 * read.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/ads/AbstractAdConfig.h"
#include "core/ads/AdsTypes.h"
#include "core/ads/CrossPlatformKey.h"
#include "core/ads/OrvikAdsSimulationConfig.h"
#include "core/ads/SkAdNetworkIdentifiers.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Application.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::Core::Ads {
namespace {

/// A concrete ad settings asset, as an adapter module declares one.
class NetworkAdConfig final : public AbstractAdConfig {
public:
    static void Reflect(Engine::TypeBuilder<NetworkAdConfig>& t) { t.Base<AbstractAdConfig>(); }
};

/// A settings asset holding a per-platform key.
class KeyHolder final : public Engine::ScriptableObject {
public:
    CrossPlatformKey m_devKey;
    static void Reflect(Engine::TypeBuilder<KeyHolder>& t) { t.Field("m_devKey", &KeyHolder::m_devKey); }
};

// Parses the text, lets Resources build the object its "type" names and casts it to T. The cast
// gives null for another type, and the error check does not stop the test, so callers assert the
// pointer before using it.
template <class T>
std::shared_ptr<T> FromJson(const char* text)
{
    std::string error;
    auto asset = std::dynamic_pointer_cast<T>(Engine::Resources::FromDocument(nlohmann::json::parse(text), "test", error));
    EXPECT_EQ(error, "");
    return asset;
}

class AdsSettingsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite; the two local types have to be known by name
    // before a document can name them.
    static void SetUpTestSuite()
    {
        RegisterAdsTypes();
        Engine::RegisterType<NetworkAdConfig>("NetworkAdConfig");
        Engine::RegisterType<KeyHolder>("KeyHolder");
    }
    Engine::Testing::HeadlessWorld world;
};

TEST_F(AdsSettingsTest, KeyFollowsTheRunningPlatformWithoutFallback)
{
    struct Case {
        Engine::RuntimePlatform platform;
        CrossPlatformKey key;
        std::string expected;
    };
    // The key is chosen when GetKey is called: Android reads the first string, the other platforms
    // in the table read the second, so Editor and Desktop give "ios".
    const Case cases[] = {
        // platform                            android  ios     expected
        {Engine::RuntimePlatform::Android, {"and", "ios"}, "and"},
        {Engine::RuntimePlatform::Android, {"", "ios"}, ""},
        {Engine::RuntimePlatform::IPhonePlayer, {"and", "ios"}, "ios"},
        {Engine::RuntimePlatform::IPhonePlayer, {"and", ""}, ""},
        {Engine::RuntimePlatform::Editor, {"and", "ios"}, "ios"},
        {Engine::RuntimePlatform::Desktop, {"and", "ios"}, "ios"},
    };
    for (const Case& c : cases) {
        Engine::Application::SetPlatform(c.platform);
        EXPECT_EQ(c.key.GetKey(), c.expected) << Engine::Application::PlatformName(c.platform);
    }
}

TEST_F(AdsSettingsTest, KeyIsAuthoredAsAPairInsideAnAsset)
{
    auto holder = FromJson<KeyHolder>(R"({"type": "KeyHolder", "m_devKey": {"m_androidKey": "a1", "m_iosKey": "i1"}})");
    ASSERT_NE(holder, nullptr);
    Engine::Application::SetPlatform(Engine::RuntimePlatform::Android);
    EXPECT_EQ(holder->m_devKey.GetKey(), "a1");
    Engine::Application::SetPlatform(Engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(holder->m_devKey.GetKey(), "i1");
}

TEST_F(AdsSettingsTest, AdConfigDefaultsAndItsOneRemoteField)
{
    auto config = FromJson<NetworkAdConfig>(R"({"type": "NetworkAdConfig"})");
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->InterstitialTimeout(), 30.0f);
    EXPECT_EQ(config->InterstitialReloadTimeoutSec(), 5);
    EXPECT_EQ(config->IntersitialReloadMaxAttempts(), 100);
    // The dump holds the timeout alone, with one decimal; the two reload settings are not part of
    // it.
    EXPECT_EQ(config->GetConfigJson(), "interstitial_timeout - 30.0 \n");

    config->SetJsonToConfig("interstitial_timeout", "12.5");
    EXPECT_FLOAT_EQ(config->InterstitialTimeout(), 12.5f);
    // This key is not taken over from remote values, unlike the timeout above, so the reload delay
    // stays at 5.
    config->SetJsonToConfig("interstitial_reload_timeout_sec", "9");
    EXPECT_EQ(config->InterstitialReloadTimeoutSec(), 5);
}

TEST_F(AdsSettingsTest, AdConfigFieldsAreAuthoredByTheirNames)
{
    auto config = FromJson<NetworkAdConfig>(
        R"({"type": "NetworkAdConfig", "m_interstitialTimeout": 45, "m_interstitialReloadTimeoutSec": 2,
            "m_interstitialReloadMaxAttempts": 7})");
    ASSERT_NE(config, nullptr);
    EXPECT_FLOAT_EQ(config->InterstitialTimeout(), 45.0f);
    EXPECT_EQ(config->InterstitialReloadTimeoutSec(), 2);
    EXPECT_EQ(config->IntersitialReloadMaxAttempts(), 7);
}

TEST_F(AdsSettingsTest, SimulationSettingsAndIdentifierListAreAuthoredByTheirNames)
{
    // The enum is authored by the name of its value, not by a number.
    auto simulation = FromJson<Modules::Core::OrvikAdsSimulationConfig>(
        R"({"type": "OrvikAdsSimulationConfig", "m_rewardCase": "NoInternet", "m_delayToEndAds": 1.5})");
    ASSERT_NE(simulation, nullptr);
    EXPECT_EQ(simulation->RewardCase(), Modules::Core::AdsRewardCase::NoInternet);
    EXPECT_FLOAT_EQ(simulation->DelayToEndAds(), 1.5f);

    auto identifiers = FromJson<SkAdNetworkIdentifiers>(
        R"({"type": "SkAdNetworkIdentifiers", "m_skAdNetworkIdentifiers": ["abc.skadnetwork", "def.skadnetwork"]})");
    ASSERT_NE(identifiers, nullptr);
    EXPECT_EQ(identifiers->Identifiers(), (std::vector<std::string>{"abc.skadnetwork", "def.skadnetwork"}));
    EXPECT_TRUE(SkAdNetworkIdentifiers().Identifiers().empty());
}

}  // namespace
}  // namespace Orvik::Core::Ads
