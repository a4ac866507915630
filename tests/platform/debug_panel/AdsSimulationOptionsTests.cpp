/*
 * Checks that the ad simulation options write to the settings object they were given and read back
 * from it. The first test goes through an OptionsService: it finds the option by name, writes by
 * id, then compares both the settings and the shown value. The second uses the options object on
 * its own, with no settings behind it.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/ads/OrvikAdsSimulationOptions.h"
#include "platform/debug_panel/OptionsService.h"

namespace Orvik::DebugPanel::Testing {
namespace {

using Modules::Core::AdsRewardCase;
using Modules::Core::OrvikAdsSimulationConfig;
using Modules::Core::OrvikAdsSimulationOptions;

TEST(AdsSimulationOptionsTest, TheRewardCaseIsPickedFromItsMembersAndWrittenToTheSimulatorSettings)
{
    auto config = std::make_shared<OrvikAdsSimulationConfig>();
    OptionsService service;
    service.AddContainer(std::make_shared<OrvikAdsSimulationOptions>(config));
    EXPECT_EQ(service.Categories(), (std::vector<std::string>{"Ads Simulator"}));
    const OptionsService::Option* option = service.Find("RewardCase");
    ASSERT_NE(option, nullptr);
    EXPECT_EQ(option->definition.Members(),
              (std::vector<OptionDefinition::Member>{{"None", 0}, {"RewardWatched", 1}, {"CloseReward", 2}, {"NoInternet", 3}}));
    EXPECT_EQ(option->definition.MemberName(option->shownValue), "RewardWatched") << "the settings' default";

    EXPECT_TRUE(service.SetValue(option->id, 3));
    EXPECT_EQ(config->RewardCase(), AdsRewardCase::NoInternet);
    EXPECT_EQ(service.Find("RewardCase")->shownValue, 3);

    // Written elsewhere and notified: shown at the next refresh.
    service.FindContainer<OrvikAdsSimulationOptions>()->SetRewardCase(AdsRewardCase::CloseReward);
    // The write above went straight to the container, so the service still has to read the
    // property again; Refresh does that and gets CloseReward, which is 2.
    service.Refresh();
    EXPECT_EQ(service.Find("RewardCase")->shownValue, 2);
}

TEST(AdsSimulationOptionsTest, WithoutSettingsThereIsNothingToWrite)
{
    OrvikAdsSimulationOptions options(nullptr);
    // With null settings the write is dropped without a crash, and the getter falls back to
    // RewardWatched, so None is not remembered anywhere.
    options.SetRewardCase(AdsRewardCase::None);
    EXPECT_EQ(options.RewardCase(), AdsRewardCase::RewardWatched);
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
