/*
 * Checks the life of a RootSingletonManager component: the first instance registers itself,
 * renames its object after its class, moves it to the root and keeps it across scene loads. Later
 * instances destroy their own object while the first one lives. This happens in the creation hook,
 * so the outcome can be checked straight after a component is added or its object activated.
 */
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "core/boot/RootSingletonManager.h"
#include "tests/core/boot/BootFixture.h"

namespace BootTest {

class Keeper : public Modules::Core::RootSingletonManager<Keeper> {
public:
    // Null while no Keeper is registered, including after the registered one was destroyed.
    static Keeper* Registered() { return Instance(); }
};

class RootSingletonManagerTest : public BootFixture {
protected:
    // Suits only the instance that will register: a duplicate is destroyed while it is being
    // added, and the returned pointer would dangle.
    Keeper* Place(const char* name, Engine::GameObject* parent = nullptr)
    {
        return world.Create(name, parent)->AddComponent<Keeper>();
    }
};

TEST_F(RootSingletonManagerTest, FirstInstanceRegistersUnderItsClassNameAndSurvivesSceneLoads)
{
    Keeper* first = Place("Placed");
    EXPECT_EQ(Keeper::Registered(), first);
    EXPECT_EQ(first->GetGameObject().Name(), "Keeper");
    EXPECT_TRUE(first->GetGameObject().SurvivesSceneLoad());

    // The scene creates nothing, so a Keeper found after the load must have survived it.
    world.GetWorld().RegisterScene("Empty", [](Engine::World&) {});
    ASSERT_TRUE(world.LoadScene("Empty"));
    EXPECT_EQ(Keeper::Registered(), first);
    EXPECT_EQ(world.GetWorld().FindObjectsOfType<Keeper>().size(), 1u);
}

TEST_F(RootSingletonManagerTest, InstanceOnAChildIsDetachedToTheRootKeepingItsWorldPlacement)
{
    Engine::GameObject* parent = world.Create("Level");
    parent->GetTransform().SetPosition({1.0f, 2.0f, 3.0f});
    Engine::GameObject* child = world.Create("Child", parent);
    child->GetTransform().SetLocalPosition({0.0f, 0.0f, 5.0f});
    Keeper* keeper = child->AddComponent<Keeper>();

    EXPECT_EQ(keeper->GetGameObject().Parent(), nullptr);
    // The parent is only moved, not turned or scaled, so the world position is (1, 2, 3) + (0, 0,
    // 5) = (1, 2, 8), and it has to stay so once the parent is gone.
    EXPECT_EQ(keeper->GetTransform().Position(), glm::vec3(1.0f, 2.0f, 8.0f));
    EXPECT_TRUE(keeper->GetGameObject().SurvivesSceneLoad());
    EXPECT_FALSE(parent->SurvivesSceneLoad());
}

TEST_F(RootSingletonManagerTest, DuplicateDestroysItsWholeObjectAtOnceWhileTheFirstLives)
{
    Keeper* first = Place("First");
    Engine::GameObject* holder = world.Create("Holder");
    // Held by handle, because the object is about to be destroyed and only a handle can tell
    // afterwards.
    Engine::Handle<Engine::GameObject> duplicate(world.Create("Duplicate", holder));
    // Added while inactive and then activated: outside a frame the object is freed inside its creation
    // hook, so the pointer AddComponent would hand back must not be touched.
    duplicate->SetActive(false);
    duplicate->AddComponent<Keeper>();
    duplicate->SetActive(true);

    EXPECT_FALSE(duplicate.IsValid());  // gone before the end of the frame
    EXPECT_TRUE(holder->Children().empty());
    EXPECT_EQ(Keeper::Registered(), first);
    EXPECT_EQ(first->GetGameObject().Name(), "Keeper");
}

TEST_F(RootSingletonManagerTest, AfterTheRegisteredInstanceIsDestroyedTheNextOneTakesItsPlace)
{
    Keeper* first = Place("First");
    world.GetWorld().DestroyImmediate(&first->GetGameObject());
    // Destruction clears the registration; otherwise the next instance would take itself for a
    // duplicate and destroy its object.
    EXPECT_EQ(Keeper::Registered(), nullptr);

    Keeper* second = Place("Second");
    EXPECT_EQ(Keeper::Registered(), second);
    EXPECT_EQ(second->GetGameObject().Name(), "Keeper");
}

TEST_F(RootSingletonManagerTest, DuplicateCreatedInsideAFrameIsAlsoDestroyedAtOnce)
{
    Keeper* first = Place("First");
    struct Spawner : Engine::Component {
        Engine::Handle<Engine::GameObject> spawned;
        void Update() override
        {
            // Raw() stays non-null after the object is destroyed, so it works as an "already
            // spawned" mark where IsValid() would let every update spawn another.
            if (spawned.Raw() != nullptr) return;
            Engine::GameObject* object = GetWorld()->CreateGameObject("Spawned");
            // Stored before the component is added, since adding it destroys the object and leaves
            // `object` dangling.
            spawned = object;
            object->AddComponent<Keeper>();
        }
    };
    Spawner* spawner = world.Create("Spawner")->AddComponent<Spawner>();
    world.Step();
    // Shows that the spawn really ran, so the invalid handle below means destroyed and not never
    // set.
    EXPECT_NE(spawner->spawned.Raw(), nullptr);
    EXPECT_FALSE(spawner->spawned.IsValid());
    EXPECT_EQ(Keeper::Registered(), first);
}

}  // namespace BootTest
