/*
 * Checks CoreLoaderConfigs both as an installer and as an asset read from content. As an installer
 * it binds itself and its listed waiters, which are injected only when the container finishes
 * installing. As an asset it resolves references to waiters and template installers from a JSON
 * document. A loader has to come from Load before it can install, so tests that install first pass
 * it through the resource cache. Injection order is followed through a journal the waiters share.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/boot/CoreLoaderConfigs.h"
#include "core/utils/OrderExtension.h"
#include "engine/assets/Resources.h"
#include "engine/runtime/Application.h"
#include "platform/di/Container.h"
#include "platform/di/InjectionError.h"
#include "tests/core/boot/BootFixture.h"
#include "tests/core/boot/BootTestTypes.h"
#include "tests/engine/scene/TempContent.h"

namespace BootTest {

using Modules::Core::CoreLoaderConfigs;
using Modules::Core::IWaiter;
using Modules::Core::Waiting;

// Neither a waiter nor ordered, so it serves both as the unordered side of the sort check and as
// an asset of the wrong class in a waiter list.
class PlainAsset final : public Engine::ScriptableObject {};

class CoreLoaderConfigsTest : public BootFixture {
protected:
    CoreLoaderConfigsTest()
    {
        RegisterBootTestTypes();
        Engine::RegisterType<PlainAsset>("BootPlainAsset");
        // Registered under the asset name, which is also the "type" value in the documents below,
        // so that FromDocument can create the loader.
        Engine::RegisterType<CoreLoaderConfigs>(CoreLoaderConfigs::AssetName);
    }

    /// Makes `loader` the "CoreLoaderConfigs" asset and returns it as Load() does.
    std::shared_ptr<CoreLoaderConfigs> Install(std::shared_ptr<CoreLoaderConfigs> loader)
    {
        // Going through the cache and Load matters, because InstallBindings throws for a loader
        // that was not obtained that way.
        Engine::Resources::Add(CoreLoaderConfigs::AssetName, loader);
        return CoreLoaderConfigs::Load();
    }

    // The waiters hold a pointer to the fixture's journal, so entries from several of them land in
    // one list in the order they happen.
    std::shared_ptr<JournalWaiting> Waiter(const std::string& label) { return std::make_shared<JournalWaiting>(label, &journal); }

    Strings journal;
};

TEST_F(CoreLoaderConfigsTest, OrdersBeforeEveryInstallerWithoutOrder)
{
    CoreLoaderConfigs loader;
    PlainAsset other;
    EXPECT_EQ(loader.Order(), -100);
    // A negative result puts the first argument first. The loader's -100 must sort ahead of an
    // object with no order, and swapping the arguments must flip the sign. Engine::Object is
    // spelled out because the two arguments have different classes.
    EXPECT_EQ(Orvik::Core::Utils::OrderExtension::Sorter<Engine::Object>(&loader, &other), -1);
    EXPECT_EQ(Orvik::Core::Utils::OrderExtension::Sorter<Engine::Object>(&other, &loader), 1);
}

TEST_F(CoreLoaderConfigsTest, BindsItselfThenEachWaiterInListOrderQueuedForInjection)
{
    auto loader = Install(std::make_shared<CoreLoaderConfigs>());
    auto first = Waiter("first");
    auto second = Waiter("second");
    loader->AddWaiter(first);
    loader->AddWaiter(second);

    Orvik::DI::Container container;
    loader->InstallBindings(container);
    // InstallBindings only queues the waiters; their injection happens in FinishInstall.
    EXPECT_TRUE(journal.empty());
    container.FinishInstall();

    EXPECT_EQ(journal, (Strings{"inject first", "inject second"}));
    EXPECT_EQ(container.Resolve<CoreLoaderConfigs>(), loader);
    std::vector<std::shared_ptr<IWaiter>> waiters = container.ResolveAll<IWaiter>();
    ASSERT_EQ(waiters.size(), 2u);
    // The container must hand out the listed object itself and not a copy. The cast gives the
    // address of its IWaiter part, which is what the container returns.
    EXPECT_EQ(waiters[0].get(), static_cast<IWaiter*>(first.get()));
    EXPECT_EQ(waiters[1].get(), static_cast<IWaiter*>(second.get()));
}

TEST_F(CoreLoaderConfigsTest, EmptyLoaderBindsOnlyItself)
{
    auto loader = Install(std::make_shared<CoreLoaderConfigs>());
    Orvik::DI::Container container;
    loader->InstallBindings(container);
    container.FinishInstall();
    EXPECT_EQ(container.Resolve<CoreLoaderConfigs>(), loader);
    // With no waiters there is no IWaiter binding at all, so code that needs one has to cope with
    // its absence.
    EXPECT_FALSE(container.HasBinding<IWaiter>());
}

TEST_F(CoreLoaderConfigsTest, AddAndRemoveWaiterEditTheListItselfOnce)
{
    CoreLoaderConfigs loader;
    auto listed = Waiter("listed");
    auto unlisted = Waiter("unlisted");
    // Taken before the edits, so the checks show that AddWaiter and RemoveWaiter work on the list
    // Waiters() exposes and not on a copy.
    std::vector<std::shared_ptr<Waiting>>& waiters = loader.Waiters();

    loader.AddWaiter(listed);
    // A waiter already in the list is not added again, so the list keeps one entry and a single
    // removal empties it.
    loader.AddWaiter(listed);
    EXPECT_EQ(waiters, (std::vector<std::shared_ptr<Waiting>>{listed}));
    loader.RemoveWaiter(unlisted);
    EXPECT_EQ(waiters.size(), 1u);
    loader.RemoveWaiter(listed);
    EXPECT_TRUE(waiters.empty());
}

// The shipped loader's template installers (prefab references) are read in the boot order test.
TEST_F(CoreLoaderConfigsTest, ReadsWaiterAssetsFromContent)
{
    // Needs no label or journal, as it is never injected and only its pointer is compared.
    auto waiter = std::make_shared<JournalWaiting>();
    Engine::Resources::Add("BootWaiter", waiter);
    Engine::Resources::Add("BootPlain", std::make_shared<PlainAsset>());

    // The nested braces build a list holding one object, so m_waiters becomes [{"asset":
    // "BootWaiter"}].
    nlohmann::json document = {{"type", "CoreLoaderConfigs"}, {"m_waiters", {{{"asset", "BootWaiter"}}}}};
    std::string error;
    auto loader = std::dynamic_pointer_cast<CoreLoaderConfigs>(Engine::Resources::FromDocument(document, "CoreLoaderConfigs", error));
    ASSERT_TRUE(loader) << error;
    EXPECT_EQ(loader->Waiters(), (std::vector<std::shared_ptr<Waiting>>{waiter}));
    EXPECT_TRUE(loader->TemplateInstallers().empty());

    // The asset exists but is not a Waiting. That fails the whole document, whereas a template
    // installer that cannot be loaded costs only its own entry.
    document["m_waiters"] = {{{"asset", "BootPlain"}}};
    EXPECT_FALSE(Engine::Resources::FromDocument(document, "CoreLoaderConfigs", error));
    EXPECT_EQ(error, "resources/CoreLoaderConfigs.json: CoreLoaderConfigs, field \"m_waiters\": item 0: asset \"BootPlain\" is not a Waiting");
}

TEST_F(CoreLoaderConfigsTest, LoadGivesNothingWhenTheAssetIsAbsent)
{
    Engine::Application::SetContentPath(ORVIK_SOURCE_DIR "/tests/core/boot");
    EXPECT_EQ(CoreLoaderConfigs::Load(), nullptr);
    // Load itself stays silent about an absent asset. The message comes from CoreInstaller's
    // pre-install handler, so logging here too would report it twice.
    EXPECT_TRUE(world.Log().Lines().empty());
}

TEST_F(CoreLoaderConfigsTest, InstallationFailsOnAnEmptyWaiterOrAnUnsharedLoader)
{
    auto loader = Install(std::make_shared<CoreLoaderConfigs>());
    // Pushed straight into the exposed list to get an empty entry there; the error gives its
    // position counting from 0.
    loader->Waiters().push_back(nullptr);
    Orvik::DI::Container container;
    EXPECT_THROW(loader->InstallBindings(container), Orvik::DI::InjectionError);

    // Lives on the stack with no shared owner, so it has no shared pointer to itself that it could
    // bind.
    CoreLoaderConfigs unshared;
    // A fresh container keeps whatever the first failed installation had already bound out of the
    // second check.
    Orvik::DI::Container other;
    EXPECT_THROW(unshared.InstallBindings(other), Orvik::DI::InjectionError);
    EXPECT_EQ(Lines(Engine::LogLevel::Error),
              (Strings{"CoreLoaderConfigs lists an empty waiter at position 0",
                       "CoreLoaderConfigs can install only when it was obtained through CoreLoaderConfigs::Load"}));
}

}  // namespace BootTest

namespace BootTest {

// One template installer that can't be loaded (its prefab or a settings asset it names is missing or
// damaged) is left out with an error naming it; the others are still installed.
TEST_F(CoreLoaderConfigsTest, FaultyTemplateInstallerIsLeftOutAndTheOthersStay)
{
    Engine::Testing::TempContent content;
    content.Write("prefabs/QaGoodInstaller.json", R"({"objects": [{"name": "Good", "components": [{"type": "BootIdleInstaller"}]}]})");
    // This file is itself readable, but its m_template names prefabs/QaAbsent, which is never
    // written, so the failure lies one reference deeper.
    content.Write("prefabs/QaNeedsPrefab.json",
                  R"({"objects": [{"name": "Needs", "components": [{"type": "BootIdleInstaller", "m_template": {"prefab": "prefabs/QaAbsent"}}]}]})");
    // The faulty entry comes first, so the good one is kept only if reading goes on after the
    // error.
    nlohmann::json document = {{"type", "CoreLoaderConfigs"},
                               {"m_templateInstallers", {{{"prefab", "prefabs/QaNeedsPrefab"}}, {{"prefab", "prefabs/QaGoodInstaller"}}}}};
    std::string error;
    auto loader = std::dynamic_pointer_cast<CoreLoaderConfigs>(Engine::Resources::FromDocument(document, "CoreLoaderConfigs", error));
    ASSERT_TRUE(loader) << error;
    ASSERT_EQ(loader->TemplateInstallers().size(), 1u);
    EXPECT_EQ(loader->TemplateInstallers()[0]->GetGameObject().Name(), "Good");
    const Strings lines = world.Log().Texts();
    ASSERT_EQ(lines.size(), 1u);
    // The message goes from the outside in: loader file, field, item, prefab, object, component,
    // its field, and finally the absent file. The folder comes from content.Root(), as it is known
    // only at run time.
    EXPECT_EQ(lines[0],
              "resources/CoreLoaderConfigs.json: CoreLoaderConfigs, field \"m_templateInstallers\": item 0: prefab \"prefabs/QaNeedsPrefab\": "
              "prefabs/QaNeedsPrefab.json: object \"Needs\", component BootIdleInstaller, field \"m_template\": prefab \"prefabs/QaAbsent\": "
              "prefabs/QaAbsent.json: file not found in " + content.Root().string() + "; the item is left out");
}

}  // namespace BootTest
