/*
 * Exercises OptionsService with live containers: adding and removing them, grouping options by
 * category, writing values, running actions and following change notifications. A property's value
 * is read into shownValue when its container is added, after a write, and when Refresh meets an
 * option marked stale. A notification only sets that mark. Ids taken from an option are the
 * handles for SetValue, Get and Invoke, while the headless world supplies the log in which
 * failures are looked up.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/debug_panel/OptionsService.h"
#include "tests/platform/debug_panel/TestContainer.h"
#include "tests/support/HeadlessWorld.h"

namespace Orvik::DebugPanel::Testing {
namespace {

using Member = OptionDefinition::Member;

class OptionsServiceTest : public ::testing::Test {
protected:
    // Keeps the order in which OptionsIn returns the options, since the tests compare order as
    // well as content.
    std::vector<std::string> NamesIn(const std::string& category)
    {
        std::vector<std::string> names;
        for (const OptionsService::Option* option : service.OptionsIn(category)) names.push_back(option->definition.Name());
        return names;
    }
    // Throws on an unknown name, so a misspelling fails the test with that name in the message
    // instead of dereferencing null.
    const OptionsService::Option& Option(const std::string& name)
    {
        const OptionsService::Option* option = service.Find(name);
        if (!option) throw Engine::Testing::AssertionFailure("no option " + name);
        return *option;
    }

    // Declared first, so it exists before the service is built and is destroyed after it.
    Engine::Testing::HeadlessWorld world;
    std::shared_ptr<TestContainer> container = std::make_shared<TestContainer>();
    OptionsService service;
};

TEST_F(OptionsServiceTest, EnumerationOptionsOfferTheirMembersAndShowTheCurrentValue)
{
    ASSERT_TRUE(service.AddContainer(container));
    const OptionsService::Option& mode = Option("Mode");
    EXPECT_EQ(mode.definition.GetKind(), OptionDefinition::Kind::Enum);
    // The numbers are enumeration values, not list positions: Normal is second in the list but
    // carries 5, and that is what SetValue and shownValue use.
    EXPECT_EQ(mode.definition.Members(), (std::vector<Member>{{"Slow", 0}, {"Normal", 5}, {"Fast", 9}}));
    EXPECT_EQ(mode.shownValue, 5);
    EXPECT_EQ(mode.definition.MemberName(mode.shownValue), "Normal");
    EXPECT_EQ(mode.definition.MemberName(7), "7") << "a value outside the members shows as its number";
    EXPECT_FALSE(mode.definition.IsReadOnly());
    // Other is declared with an empty setter, and that alone makes it read-only.
    EXPECT_TRUE(Option("Other").definition.IsReadOnly());
    EXPECT_EQ(Option("Go").definition.GetKind(), OptionDefinition::Kind::Action);
}

TEST_F(OptionsServiceTest, OptionsAreGroupedByCategoryInTheOrderTheyFirstAppear)
{
    auto second = std::make_shared<TestContainer>();
    second->category = "Extras";
    second->otherCategory = "Driving";
    service.AddContainer(container);
    service.AddContainer(second);
    // This container does not implement INotifyPropertyChanged; the service has to take it without
    // a subscription.
    auto quiet = std::make_shared<QuietContainer>();
    service.AddContainer(quiet);
    // Driving comes first because Mode, the first option of the first container, belongs to it.
    // The second container uses the same two categories swapped, so it adds no new one.
    EXPECT_EQ(service.Categories(), (std::vector<std::string>{"Driving", "Extras"}));
    EXPECT_EQ(NamesIn("Driving"), (std::vector<std::string>{"Mode", "Go", "Other"}));
    // Other comes from the first container, Mode and Go from the second and Ping from the third,
    // so within a category the order of adding decides.
    EXPECT_EQ(NamesIn("Extras"), (std::vector<std::string>{"Other", "Mode", "Go", "Ping"}));
    EXPECT_EQ(service.FindContainer<QuietContainer>(), quiet.get());
}

TEST_F(OptionsServiceTest, NullAndRepeatedContainersAreRefused)
{
    EXPECT_FALSE(service.AddContainer(nullptr));
    EXPECT_TRUE(service.AddContainer(container));
    // Accepting the same container twice would list its three options twice and leave two handlers
    // on one event.
    EXPECT_FALSE(service.AddContainer(container));
    EXPECT_EQ(service.ContainerCount(), 1u);
    EXPECT_EQ(service.AllOptions().size(), 3u);
    EXPECT_EQ(container->PropertyChangedEvent().Count(), 1u) << "subscribed once";
}

TEST_F(OptionsServiceTest, PickedValuesAreWrittenThroughTheSetterAndReadBack)
{
    container->clampFast = true;
    service.AddContainer(container);
    const OptionsService::OptionId mode = Option("Mode").id;
    EXPECT_TRUE(service.SetValue(mode, 0));
    EXPECT_EQ(container->mode, Speed::Slow);
    EXPECT_EQ(service.Get(mode)->shownValue, 0);
    // The setter keeps Normal for Fast: the page shows what the property holds.
    EXPECT_TRUE(service.SetValue(mode, 9));
    // SetValue returned true although 9 ended up as 5: the result says that the setter ran without
    // an error, not that the value was kept as picked.
    EXPECT_EQ(container->mode, Speed::Normal);
    EXPECT_EQ(service.Get(mode)->shownValue, 5);
    // SetMode raises its notification in the middle of the write, yet no stale mark remains,
    // because the value has been read back by the time SetValue returns.
    EXPECT_FALSE(service.Get(mode)->stale);

    EXPECT_FALSE(service.SetValue(Option("Other").id, 9)) << "read-only";
    EXPECT_FALSE(service.SetValue(Option("Go").id, 1)) << "an action has no value";
    EXPECT_FALSE(service.SetValue(9999, 1));
    // Just the writes of 0 and 9 reached the setter; the refused calls stopped before it.
    EXPECT_EQ(container->writes, 2);
}

TEST_F(OptionsServiceTest, ActionsRunWhenInvoked)
{
    service.AddContainer(container);
    EXPECT_TRUE(service.Invoke(Option("Go").id));
    EXPECT_TRUE(service.Invoke(Option("Go").id));
    EXPECT_EQ(container->actions, 2);
    // The counterpart of writing to an action: an enumeration option has nothing to run.
    EXPECT_FALSE(service.Invoke(Option("Mode").id));
}

TEST_F(OptionsServiceTest, ANotificationHasTheValueReadAgainWhenThePageIsNextShown)
{
    service.AddContainer(container);
    const OptionsService::OptionId mode = Option("Mode").id;
    // Adding the container already read the property for its first shown value, so later reads are
    // measured from this count and not from zero.
    const int readsAfterAdd = container->reads;
    service.Refresh();
    EXPECT_EQ(container->reads, readsAfterAdd) << "nothing changed: no read";

    // Written from outside the panel, with the notification raised before the field changes, as the
    // cheat options do: the value is read at the next show, not inside the notification.
    container->Notify("Mode");
    // The field is set directly to avoid a second notification. A service that read the value
    // inside the handler would have picked up Normal and would go on showing 5.
    container->mode = Speed::Fast;
    EXPECT_EQ(container->reads, readsAfterAdd);
    EXPECT_TRUE(service.Get(mode)->stale);
    service.Refresh();
    EXPECT_EQ(container->reads, readsAfterAdd + 1);
    EXPECT_EQ(service.Get(mode)->shownValue, 9);
}

TEST_F(OptionsServiceTest, ANotificationUnderAnUnknownOrEmptyNameRefreshesEveryOptionOfItsContainer)
{
    auto second = std::make_shared<TestContainer>();
    service.AddContainer(container);
    service.AddContainer(second);
    // AllOptions: Mode, Other, Go of the first container, then those of the second.
    const auto shown = [&](std::size_t index) { return service.AllOptions()[index].shownValue; };
    // The first name matches no option and the second is empty. Neither points to a single option,
    // so the whole container has to be read again.
    for (const char* name : {"SkyBoxMaterials", ""}) {
        container->mode = Speed::Slow;
        container->other = Speed::Fast;
        // Changed without a notification, so the value shown at index 3 must stay 5 and not become
        // 9.
        second->mode = Speed::Fast;
        container->Notify(name);
        service.Refresh();
        EXPECT_EQ(shown(0), 0) << name;
        EXPECT_EQ(shown(1), 9) << name;
        EXPECT_EQ(shown(3), 5) << "the other container's option is not read again";

        // Puts the starting values back and has them shown, so the next name is tested from the
        // same state.
        container->mode = Speed::Normal;
        container->other = Speed::Slow;
        second->mode = Speed::Normal;
        container->Notify("");
        service.Refresh();
    }
}

TEST_F(OptionsServiceTest, RemovedContainersAndDestroyedServicesNoLongerListen)
{
    service.AddContainer(container);
    EXPECT_TRUE(service.RemoveContainer(*container));
    EXPECT_FALSE(service.RemoveContainer(*container));
    EXPECT_EQ(container->PropertyChangedEvent().Count(), 0u);
    EXPECT_TRUE(service.AllOptions().empty());
    EXPECT_TRUE(service.Categories().empty());

    auto kept = std::make_shared<TestContainer>();
    {
        OptionsService shortLived;
        shortLived.AddContainer(kept);
        EXPECT_EQ(kept->PropertyChangedEvent().Count(), 1u);
    }
    // The container outlives the service here, so a handler left behind would be called on a
    // destroyed object by the write below.
    EXPECT_EQ(kept->PropertyChangedEvent().Count(), 0u);
    kept->SetMode(Speed::Fast);  // no listener left to reach a destroyed service
}

TEST_F(OptionsServiceTest, AServiceHoldsItsContainersUntilTheyAreRemoved)
{
    std::weak_ptr<TestContainer> watch = container;
    // Moved rather than copied, so the service has the only strong reference. A copy left in the
    // fixture would keep the container alive and the last check would fail.
    service.AddContainer(std::move(container));
    EXPECT_FALSE(watch.expired());
    service.Clear();
    EXPECT_TRUE(watch.expired());
}

TEST_F(OptionsServiceTest, FailingSettersAndActionsAreLoggedAndThePageGoesOn)
{
    service.AddContainer(container);
    container->throwOnWrite = true;
    container->throwOnAction = true;
    EXPECT_FALSE(service.SetValue(Option("Mode").id, 0));
    EXPECT_FALSE(service.Invoke(Option("Go").id));
    // Compares the whole log, so each failure must give exactly one line and nothing else may be
    // logged.
    EXPECT_EQ(world.Log().Texts(),
              (std::vector<std::string>{"Debug panel: writing of option \"Mode\" in \"Driving\" failed: no writes today",
                                        "Debug panel: running of option \"Go\" in \"Driving\" failed: broken action"}));
    // SetMode throws before it assigns, so the field still holds Normal and the page must show 5,
    // not the 0 that was picked.
    service.Refresh();
    EXPECT_EQ(Option("Mode").shownValue, 5) << "the value the property still holds";
}

TEST_F(OptionsServiceTest, AnActionMayRemoveItsOwnContainer)
{
    // Its action removes the container that the action itself belongs to, then reads a member. Had
    // the removal destroyed the object, that read would touch freed memory.
    struct SelfRemoving : IOptionsContainer {
        OptionsService* owner = nullptr;
        std::string name = "leaving";
        std::vector<std::string>* seen = nullptr;
        std::vector<OptionDefinition> GetOptions() override
        {
            return {OptionDefinition::MakeAction("Leave", "Extras", [this] {
                owner->RemoveContainer(*this);
                // Still alive: the service keeps the container until its action returns.
                seen->push_back(name);
            })};
        }
    };
    std::vector<std::string> seen;
    auto leaving = std::make_shared<SelfRemoving>();
    leaving->owner = &service;
    leaving->seen = &seen;
    std::weak_ptr<SelfRemoving> weak = leaving;
    // The service now has the only strong reference, so the weak pointer expires once Invoke lets
    // go of the container after the action has returned.
    service.AddContainer(std::move(leaving));
    EXPECT_TRUE(service.Invoke(service.Find("Leave")->id));
    EXPECT_EQ(seen, (std::vector<std::string>{"leaving"}));
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(service.ContainerCount(), 0u);
}

}  // namespace
}  // namespace Orvik::DebugPanel::Testing
