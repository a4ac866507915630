/*
 * Brings objects into a world, keeps its object and component lists, and answers searches over
 * them. CreateGameObject and Instantiate build objects outside the world, link and place the root,
 * then hand the batch to Adopt, which takes ownership, registers components, marks objects active
 * and wakes them last. List slots can be null, so searches skip those along with objects marked
 * destroyed. The free functions at the end forward to an object's own world, or to the current
 * world when creating objects or dealing with scenes.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <atomic>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/WorldInternal.h"
#include "engine/time/Time.h"

namespace Engine {

using WorldDetail::EachSystem;
using WorldDetail::RootHandles;

World::World()
{
    // The first world becomes current by itself; a later one needs SetCurrent while another is
    // current.
    if (!s_current) SetCurrent(this);
}

void World::SetCurrent(World* world)
{
    s_current = world;
    // The clock and the routine scheduler switch along with the world, so the three static
    // pointers agree; null clears them all.
    Time::s_current = world ? &world->m_clock : nullptr;
    RoutineScheduler::s_current = world ? &world->m_routines : nullptr;
}

World::~World()
{
    m_inFrame = false;
    // Holds handles, not pointers, so a root that has gone by the time its turn comes is skipped.
    for (const Handle<GameObject>& h : RootHandles(*this))
        if (GameObject* root = h.Get()) DestroyHierarchyNow(*root);
    // Objects go first, while systems, routines and locals still exist. A current world stays
    // current until the last step, so the static helpers still reach it during teardown.
    FlushDestroyed();
    m_systems.clear();
    m_routines.StopEverything();
    m_locals.clear();
    if (s_current == this) SetCurrent(nullptr);
}

// ---- creation -------------------------------------------------------------------------------------------

GameObject* World::CreateGameObject(std::string name, GameObject* parent)
{
    ENGINE_ASSERT(!parent || parent->m_world == this, "the parent must live in this world");
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    // Linked before Adopt, which reads m_parent to decide whether the object starts active.
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(raw);
    }
    std::vector<std::unique_ptr<GameObject>> list;
    list.push_back(std::move(object));
    Adopt(std::move(list));
    return raw;
}

GameObject* World::Instantiate(const GameObject& source, GameObject* parent)
{
    return InstantiateDetached(source, parent, nullptr, nullptr);
}

GameObject* World::Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                               GameObject* parent)
{
    return InstantiateDetached(source, parent, &position, &rotation);
}

GameObject* World::InstantiateDetached(const GameObject& source, GameObject* parent, const glm::vec3* position,
                                       const glm::quat* rotation)
{
    ENGINE_ASSERT(!parent || parent->m_world == this, "the parent must live in this world");
    ENGINE_ASSERT(!source.m_destroyed, "can't copy a destroyed object");
    std::unordered_map<const Object*, Object*> map;
    auto objects = SceneCloner::Clone({&source}, map);
    // The cloner puts parents before children, so the first object is the copy of the source.
    GameObject* root = objects.front().get();
    Transform& t = root->GetTransform();
    if (parent) {
        // Linked directly and not through SetParent, so the copied local placement is kept and now
        // counts relative to the new parent.
        root->m_parent = parent;
        parent->m_children.push_back(root);
    } else if (!position) {
        // The source may be nested while the copy is a root, so it takes the source's world
        // position and rotation. A source at local (1, 0, 0) under an unturned, unscaled parent at
        // (10, 0, 0) gives a copy at (11, 0, 0). Scale stays the local one.
        t.SetLocalPosition(source.GetTransform().Position());
        t.SetLocalRotation(source.GetTransform().Rotation());
    }
    // These are world values, so they are set after the parent link they convert through, and
    // before Adopt, so that Awake sees the final placement.
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    Adopt(std::move(objects));
    return root;
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects)
{
    NoteStructureChange();
    std::vector<Handle<GameObject>> roots;
    for (auto& object : objects) {
        GameObject* o = object.get();
        o->m_world = this;
        o->m_activeInHierarchy = false;
        // Taken before the push below, so it is the slot the object is about to get.
        o->m_worldIndex = m_objects.size();
        // A child whose parent came earlier in the batch passes this test too; the
        // m_activeInHierarchy check in the second loop keeps it from being marked twice.
        if (!o->m_parent || o->m_parent->m_world == this) roots.emplace_back(o);
        m_objects.push_back(std::move(object));
        for (auto& c : o->m_components) Register(c.get());
    }
    // Parents come before children, so a parent adopted in this batch is already in the world. The whole
    // batch reads as active before the first Awake runs: a scene's objects can find each other in Awake.
    std::vector<Handle<GameObject>> order;
    for (auto& h : roots) {
        GameObject* o = h.Get();
        // An entry can be gone or destroyed by now, hence the check through its handle.
        if (!o || o->m_destroyed) continue;
        const bool parentActive = !o->m_parent || o->m_parent->m_activeInHierarchy;
        if (o->m_activeSelf && parentActive && !o->m_activeInHierarchy) MarkActive(*o, order);
    }
    WakeObjects(order);
}

void World::Register(Component* component)
{
    NoteStructureChange();
    // Transforms stay out of the component list, so ComponentCount doesn't include them.
    if (typeid(*component) == typeid(Transform)) return;
    component->m_worldIndex = m_components.size();
    m_components.push_back(component);
}

void World::Unregister(Component* component)
{
    NoteStructureChange();
    const std::size_t i = component->m_worldIndex;
    if (i < m_components.size() && m_components[i] == component) {
        // The slot is emptied, not erased, so the indices stored in the other components stay
        // right. The flag records that the list now has gaps.
        m_components[i] = nullptr;
        m_componentHoles = true;
    }
    // An index no list can reach, so a second Unregister leaves the list alone.
    component->m_worldIndex = static_cast<std::size_t>(-1);
    component->m_runnable = false;
}

// ---- queries --------------------------------------------------------------------------------------------

std::size_t World::NextSearchSlot()
{
    static std::atomic<std::size_t> next{0};
    // One counter shared by all worlds; being atomic, it gives each caller a different number,
    // even across threads.
    return next++;
}

// Returns a separate list that includes inactive objects; creating objects while looping over it
// doesn't disturb the loop.
std::vector<GameObject*> World::Objects() const
{
    std::vector<GameObject*> out;
    for (const auto& o : m_objects)
        if (o && !o->m_destroyed) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::RootObjects() const
{
    std::vector<GameObject*> out;
    for (const auto& o : m_objects)
        if (o && !o->m_destroyed && !o->m_parent) out.push_back(o.get());
    return out;
}

// Scans in list order and sees only objects active in the hierarchy; among equal names the first
// one wins.
GameObject* World::Find(const std::string& name) const
{
    for (const auto& o : m_objects)
        if (o && !o->m_destroyed && o->m_activeInHierarchy && o->m_name == name) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(const std::string& tag) const
{
    for (const auto& o : m_objects)
        if (o && !o->m_destroyed && o->m_activeInHierarchy && o->m_tag == tag) return o.get();
    return nullptr;
}

std::size_t World::ComponentCount() const
{
    return static_cast<std::size_t>(std::count_if(m_components.begin(), m_components.end(), [](Component* c) { return c != nullptr; }));
}

IWorldSystem* World::FindSystemByType(std::type_index type) const
{
    // Compares exact types: a system stored under a derived type isn't found by asking for its
    // base.
    for (const auto& [t, system] : m_systems)
        if (t == type) return system.get();
    return nullptr;
}

// ---- static helpers -------------------------------------------------------------------------------------

namespace {

World& CurrentWorld()
{
    World* world = World::Current();
    ENGINE_ASSERT(world != nullptr, "no world is current");
    return *world;
}

}  // namespace

// Uses the current world and not the source's, since a source may be a template object that
// belongs to no world.
GameObject* Instantiate(const GameObject& source, GameObject* parent) { return CurrentWorld().Instantiate(source, parent); }

GameObject* Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation, GameObject* parent)
{
    return CurrentWorld().Instantiate(source, position, rotation, parent);
}

void Destroy(GameObject* object)
{
    // A null object, or one that isn't in a world, is ignored; otherwise its own world does the
    // work, even if another is current.
    if (object && object->GetWorld()) object->GetWorld()->Destroy(object);
}

void Destroy(Component* component)
{
    if (component && component->GetWorld()) component->GetWorld()->Destroy(component);
}

void DestroyImmediate(GameObject* object)
{
    if (object && object->GetWorld()) object->GetWorld()->DestroyImmediate(object);
}

void DontDestroyOnLoad(GameObject* object)
{
    if (object && object->GetWorld()) object->GetWorld()->DontDestroyOnLoad(object);
}

void SceneManager::LoadScene(const std::string& name) { CurrentWorld().LoadScene(name); }

std::string SceneManager::ActiveSceneName() { return CurrentWorld().ActiveSceneName(); }

}  // namespace Engine
