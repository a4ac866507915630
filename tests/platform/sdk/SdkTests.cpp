/*
 * Tests the AppsFlyer and Facebook wrappers without the real SDKs. Calls go through static facades
 * to a replaceable backend: the default ones log each call, and the Facebook test backend plays
 * answers the test sets up. The fixture captures the log, so the tests can compare the exact lines
 * and confirm that keys appear masked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"
#include "platform/sdk/AppsFlyerLoggingBackend.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/FacebookLoggingBackend.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/FacebookTestBackend.h"
#include "platform/sdk/SecretText.h"
#include "tests/support/LogCapture.h"

namespace SdkTest {

using namespace Orvik::Sdk;
using Strings = std::vector<std::string>;

class SdkTest : public ::testing::Test {
protected:
    // The backends are static and outlive a test, so they are cleared here to keep state and
    // recorded calls from reaching the next one. The body runs before the log capture member is
    // destroyed.
    ~SdkTest() override
    {
        AppsFlyerSdk::SetBackend(nullptr);
        FacebookSdk::SetBackend(nullptr);
    }

    Strings Lines() const { return m_log.Sink().Texts(); }

private:
    Engine::Testing::LogCapture m_log;
};

TEST_F(SdkTest, SecretsAreMaskedToTheirLastFourCharactersAtMost)
{
    struct Case {
        const char* secret;
        const char* masked;
    };
    // The cases sit on both sides of the limit: 11 characters stay hidden, 12 show four. The mask
    // is four stars whatever the length, so it does not reveal how long a secret is.
    const Case cases[] = {
        {"", "(empty)"},
        {"abc", "****"},                           // too short to show anything
        {"abcdefghijk", "****"},                   // 11 characters: still hidden whole
        {"abcdefghijkl", "****ijkl"},              // 12 characters: the last four
        {"K3yK3yK3yK3yK3yK3yK3yXyZ9", "****XyZ9"},  // a key of the usual length
    };
    for (const Case& c : cases) EXPECT_EQ(SecretText::Mask(c.secret), c.masked) << c.secret;
}

TEST_F(SdkTest, DefaultAppsFlyerBackendLogsEveryCallWithTheKeyMasked)
{
    const std::string key = "devKeyDevKeyDevKey1234";
    Engine::GameObject target("AppsFlyerManager");
    AppsFlyerSdk::SetIsDebug(true);
    AppsFlyerSdk::InitSdk(key, "com.orvik.stunt", nullptr);
    AppsFlyerSdk::InitSdk(key, "id123", &target);
    AppsFlyerSdk::StartSdk();
    EXPECT_EQ(AppsFlyerSdk::GetSdkVersion(), "stand-in 1.0");

    // The word devKey in these lines is a label, not the start of the key, of which only 1234 is
    // shown. The callback object appears by name, or as none when null.
    const Strings expected{"AppsFlyer SDK: setIsDebug(true)",
                           "AppsFlyer SDK: initSDK(devKey ****1234, appId \"com.orvik.stunt\", callbacks none)",
                           "AppsFlyer SDK: initSDK(devKey ****1234, appId \"id123\", callbacks \"AppsFlyerManager\")",
                           "AppsFlyer SDK: startSDK()", "AppsFlyer SDK: getSdkVersion()"};
    EXPECT_EQ(Lines(), expected);
    // A cast to a reference throws if the default backend is of another type, so the test fails
    // here and not on a bad pointer.
    auto& backend = dynamic_cast<AppsFlyerLoggingBackend&>(AppsFlyerSdk::Backend());
    ASSERT_EQ(backend.Calls().size(), expected.size());
    for (const std::string& call : backend.Calls()) EXPECT_EQ(call.find(key), std::string::npos) << call;
}

TEST_F(SdkTest, DefaultFacebookBackendInitialisesAtOnceAndLogsEveryCall)
{
    Strings events;
    EXPECT_FALSE(FacebookSdk::IsInitialized());
    // Init completes before it returns, and the callback itself asks IsInitialized. That is why
    // the log below has a second query between Init and ActivateApp. The visibility callback is
    // not called.
    FacebookSdk::Init([&] { events.push_back(FacebookSdk::IsInitialized() ? "completed, initialised" : "completed, failed"); },
                      [&](bool shown) { events.push_back(shown ? "shown" : "hidden"); });
    FacebookSdk::ActivateApp();
    EXPECT_EQ(FacebookSdk::BuildVersion(), "stand-in 1.0");

    EXPECT_EQ(events, (Strings{"completed, initialised"}));
    EXPECT_EQ(Lines(), (Strings{"Facebook SDK: IsInitialized() -> false", "Facebook SDK: Init()",
                                "Facebook SDK: IsInitialized() -> true", "Facebook SDK: ActivateApp()",
                                "Facebook SDK: BuildVersion()"}));
}

TEST_F(SdkTest, ClearingTheBackendStartsAFreshDefault)
{
    FacebookSdk::Init(nullptr, nullptr);
    EXPECT_TRUE(FacebookSdk::IsInitialized());
    // Initialisation is kept in the backend, so dropping the backend forgets it, and the next call
    // starts with a new default.
    FacebookSdk::SetBackend(nullptr);
    EXPECT_FALSE(FacebookSdk::IsInitialized());
}

TEST_F(SdkTest, FacebookTestBackendPlaysTheScriptedAnswers)
{
    // The test keeps its own pointer to the backend, to script it and to read its calls after the
    // facade has taken it.
    auto backend = std::make_shared<FacebookTestBackend>();
    FacebookSdk::SetBackend(backend);
    Strings events;
    auto onInit = [&] { events.push_back(FacebookSdk::IsInitialized() ? "initialised" : "failed"); };
    auto onHide = [&](bool shown) { events.push_back(shown ? "shown" : "hidden"); };

    // Completion is held back until CompleteInit, so the test can act while Init is still pending.
    backend->SetCompletesAtOnce(false);
    backend->SetInitSucceeds(false);
    EXPECT_FALSE(backend->HideGame());  // no callback yet
    FacebookSdk::Init(onInit, onHide, std::string("token"));
    EXPECT_TRUE(events.empty());
    // Hide and show already work before Init has completed, since the callback is registered by
    // the Init call. The return value tells whether there was one to call.
    EXPECT_TRUE(backend->HideGame());
    EXPECT_TRUE(backend->ShowGame());
    // This runs onInit, which asks IsInitialized and gets false because success was switched off.
    // That query is the second entry in Calls() below.
    EXPECT_TRUE(backend->CompleteInit());
    EXPECT_FALSE(backend->CompleteInit());  // nothing pending any more

    EXPECT_EQ(events, (Strings{"hidden", "shown", "failed"}));
    EXPECT_TRUE(backend->HadAuthResponse());
    EXPECT_EQ(backend->Calls(), (Strings{"Init", "IsInitialized"}));
    // This backend records its calls without logging them, unlike the default one.
    EXPECT_TRUE(Lines().empty());
}

}  // namespace SdkTest
