#include "engine/scene/World.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/time/Time.h"

namespace Engine {

namespace {

/// Calls `hook` on every system by index: a hook may add systems (a trigger contact that starts the first
/// tween creates the tween system), and those run in the same pass.
template <class Systems, class Hook>
void EachSystem(Systems& systems, Hook&& hook)
{
    for (std::size_t i = 0; i < systems.size(); ++i) hook(*systems[i].second);
}

/// Calls `hook` on each component of the world's list in order. The list is read afresh at every index,
/// since a hook may add components (which grows the list); those wait for the next frame.
template <class Hook>
void EachListed(const std::vector<Component*>& components, Hook&& hook)
{
    // Components live apart on the heap: asking early for the ones a few places ahead hides the wait for memory.
    constexpr std::size_t Ahead = 8;
    const std::size_t n = components.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (i + Ahead < n) __builtin_prefetch(components[i + Ahead]);
        if (Component* c = components[i]) hook(*c);
    }
}

/// The live roots as handles: destroying one root may destroy others from inside its hooks.
std::vector<Handle<GameObject>> RootHandles(const World& world)
{
    std::vector<Handle<GameObject>> out;
    for (GameObject* root : world.RootObjects()) out.emplace_back(root);
    return out;
}

}  // namespace

World::World()
{
    if (!s_current) SetCurrent(this);
}

void World::SetCurrent(World* world)
{
    s_current = world;
    Time::s_current = world ? &world->m_clock : nullptr;
    RoutineScheduler::s_current = world ? &world->m_routines : nullptr;
}

World::~World()
{
    m_inFrame = false;
    for (const Handle<GameObject>& h : RootHandles(*this))
        if (GameObject* root = h.Get()) DestroyHierarchyNow(*root);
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
    GameObject* root = objects.front().get();
    Transform& t = root->GetTransform();
    if (parent) {
        root->m_parent = parent;
        parent->m_children.push_back(root);
    } else if (!position) {
        t.SetLocalPosition(source.GetTransform().Position());
        t.SetLocalRotation(source.GetTransform().Rotation());
    }
    if (position) t.SetPosition(*position);
    if (rotation) t.SetRotation(*rotation);
    Adopt(std::move(objects));
    return root;
}

void World::Adopt(std::vector<std::unique_ptr<GameObject>> objects)
{
    std::vector<Handle<GameObject>> roots;
    for (auto& object : objects) {
        GameObject* o = object.get();
        o->m_world = this;
        o->m_activeInHierarchy = false;
        o->m_worldIndex = m_objects.size();
        if (!o->m_parent || o->m_parent->m_world == this) roots.emplace_back(o);
        m_objects.push_back(std::move(object));
        for (auto& c : o->m_components) Register(c.get());
    }
    // Parents come before children, so a parent adopted in this batch is already in the world. The whole
    // batch reads as active before the first Awake runs: a scene's objects can find each other in Awake.
    std::vector<Handle<GameObject>> order;
    for (auto& h : roots) {
        GameObject* o = h.Get();
        if (!o || o->m_destroyed) continue;
        const bool parentActive = !o->m_parent || o->m_parent->m_activeInHierarchy;
        if (o->m_activeSelf && parentActive && !o->m_activeInHierarchy) MarkActive(*o, order);
    }
    WakeObjects(order);
}

void World::Register(Component* component)
{
    if (typeid(*component) == typeid(Transform)) return;
    component->m_worldIndex = m_components.size();
    m_components.push_back(component);
}

void World::Unregister(Component* component)
{
    const std::size_t i = component->m_worldIndex;
    if (i < m_components.size() && m_components[i] == component) {
        m_components[i] = nullptr;
        m_componentHoles = true;
    }
    component->m_worldIndex = static_cast<std::size_t>(-1);
    component->m_runnable = false;
}

// ---- activation -----------------------------------------------------------------------------------------

namespace {

/// The object's components as they stand now: a hook may add or destroy components while the caller walks
/// them, and destroying one shifts the object's own list.
std::vector<Handle<Component>> ComponentsSnapshot(const GameObject& object)
{
    std::vector<Handle<Component>> out;
    out.reserve(object.Components().size());
    for (const auto& c : object.Components()) out.emplace_back(c.get());
    return out;
}

}  // namespace

void World::Activate(GameObject& object)
{
    std::vector<Handle<GameObject>> order;
    MarkActive(object, order);
    WakeObjects(order);
}

void World::MarkActive(GameObject& object, std::vector<Handle<GameObject>>& order)
{
    object.m_activeInHierarchy = true;
    order.emplace_back(&object);
    for (GameObject* child : object.m_children)
        if (child->m_activeSelf && !child->m_activeInHierarchy && !child->m_destroyed) MarkActive(*child, order);
}

void World::WakeObjects(const std::vector<Handle<GameObject>>& order)
{
    // Parents first; an object that a hook has deactivated or destroyed meanwhile is skipped.
    for (const Handle<GameObject>& h : order) {
        GameObject* o = h.Get();
        if (!o || o->m_destroyed || !o->m_activeInHierarchy) continue;
        for (const Handle<Component>& hc : ComponentsSnapshot(*o)) {
            Component* c = hc.Get();
            if (!c || c->IsDestroyed()) continue;
            ActivateComponent(*c);
            if (!h || !o->m_activeInHierarchy) break;
        }
    }
}

void World::Deactivate(GameObject& object, bool destroying)
{
    std::vector<Handle<GameObject>> order;
    MarkInactive(object, order);
    for (const Handle<GameObject>& h : order) {
        GameObject* o = h.Get();
        // A hook may have activated it again meanwhile; then it stays enabled.
        if (!o || o->m_activeInHierarchy) continue;
        for (const Handle<Component>& hc : ComponentsSnapshot(*o)) {
            Component* c = hc.Get();
            if (!c || c->IsDestroyed()) continue;
            DeactivateComponent(*c, true);
            if (!h) break;
        }
    }
}

void World::MarkInactive(GameObject& object, std::vector<Handle<GameObject>>& order)
{
    object.m_activeInHierarchy = false;
    order.emplace_back(&object);
    for (GameObject* child : object.m_children)
        if (child->m_activeInHierarchy) MarkInactive(*child, order);
}

void World::ActivateComponent(Component& component)
{
    Handle<Component> self(&component);
    if (component.m_life == LifeState::Created) {
        component.MarkAwoken();
        component.Awake();
        if (!self || component.IsDestroyed() || !component.m_gameObject->m_activeInHierarchy) return;
    }
    if (component.m_enabled && !component.IsEnableCalled()) {
        component.MarkEnabled();
        component.OnEnable();
        if (!self || component.IsDestroyed()) return;
    }
    if (component.m_enabled && !component.HasStarted()) QueueStart(component);
    component.UpdateRunnable();
}

void World::DeactivateComponent(Component& component, bool objectDeactivated)
{
    if (component.IsEnableCalled()) {
        component.MarkDisabled();
        component.m_runnable = false;
        component.OnDisable();
    }
    if (objectDeactivated) m_routines.StopAll(&component);
    component.UpdateRunnable();
}

void World::QueueStart(Component& component)
{
    if (component.m_startQueued) return;
    component.m_startQueued = true;
    m_startQueue.emplace_back(&component);
}

void World::RunPendingStarts()
{
    while (!m_startQueue.empty()) {
        std::vector<Handle<Component>> batch;
        batch.swap(m_startQueue);
        for (auto& h : batch) {
            Component* c = h.Get();
            if (!c) continue;
            c->m_startQueued = false;
            if (c->m_life != LifeState::Enabled || !c->IsActiveAndEnabled() || c->m_gameObject->m_pendingDestroy ||
                c->m_pendingDestroy)
                continue;
            c->MarkStarted();
            c->Start();
            if (Component* again = h.Get()) again->UpdateRunnable();
        }
    }
}

// ---- destruction ----------------------------------------------------------------------------------------

void World::MarkPending(GameObject& object)
{
    object.m_pendingDestroy = true;
    for (auto& c : object.Components()) c->m_runnable = false;
    for (GameObject* child : object.Children()) MarkPending(*child);
}

void World::Destroy(GameObject* object)
{
    if (!object || object->m_destroyed || object->m_pendingDestroy) return;
    ENGINE_ASSERT(object->m_world == this, "Destroy: the object belongs to another world or is a template");
    MarkPending(*object);
    m_destroyQueue.emplace_back(object);
}

void World::Destroy(Component* component)
{
    if (!component || component->IsDestroyed() || component->m_pendingDestroy) return;
    ENGINE_ASSERT(typeid(*component) != typeid(Transform), "a transform is destroyed only with its object");
    component->m_pendingDestroy = true;
    component->m_runnable = false;
    m_destroyComponentQueue.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object)
{
    if (!object || object->m_destroyed) return;
    ENGINE_ASSERT(object->m_world == this, "DestroyImmediate: the object belongs to another world or is a template");
    // The memory stays until the end of the frame (or the next scene load): the caller, often a hook of
    // the object itself, may still be running on it.
    DestroyHierarchyNow(*object);
}

void World::DestroyImmediate(Component* component)
{
    if (!component || component->IsDestroyed()) return;
    ENGINE_ASSERT(typeid(*component) != typeid(Transform), "a transform is destroyed only with its object");
    DestroyComponentNow(*component);
}

void World::DontDestroyOnLoad(GameObject* object)
{
    if (!object) return;
    object->Root().m_dontDestroyOnLoad = true;
}

namespace {

void CallDestroyHooks(GameObject& object, std::vector<GameObject*>& order)
{
    std::vector<Handle<GameObject>> children(object.Children().begin(), object.Children().end());
    for (auto& h : children)
        if (GameObject* child = h.Get(); child && !child->IsTemplate()) CallDestroyHooks(*child, order);
    order.push_back(&object);
}

}  // namespace

void World::DestroyHierarchyNow(GameObject& object)
{
    if (object.m_destroyed) return;
    Handle<GameObject> self(&object);
    MarkPending(object);
    if (object.m_activeInHierarchy) Deactivate(object, true);
    if (!self) return;

    // OnDestroy children first, then the parent.
    std::vector<GameObject*> order;
    CallDestroyHooks(object, order);
    for (GameObject* o : order) {
        if (o->m_destroyed) continue;
        o->m_destroyed = true;
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->IsDestroyed()) continue;
            const bool awoken = c->IsAwoken();
            c->MarkDestroyed();
            c->m_runnable = false;
            if (awoken) c->OnDestroy();
        }
    }

    if (object.m_parent) {
        auto& siblings = object.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &object), siblings.end());
        object.m_parent = nullptr;
    }
    for (GameObject* o : order) FreeObject(*o);
}

void World::FreeObject(GameObject& object)
{
    for (auto& c : object.m_components) {
        Unregister(c.get());
        c->ExpireHandles();
        m_routines.StopAll(c.get());
    }
    object.ExpireHandles();
    const std::size_t i = object.m_worldIndex;
    if (i < m_objects.size() && m_objects[i].get() == &object) {
        m_graveyard.push_back(std::move(m_objects[i]));
        m_objectHoles = true;
    }
}

void World::DestroyComponentNow(Component& component)
{
    if (component.IsDestroyed()) return;
    Handle<Component> self(&component);
    if (component.IsEnableCalled()) {
        component.MarkDisabled();
        component.m_runnable = false;
        component.OnDisable();
        if (!self || component.IsDestroyed()) return;
    }
    const bool awoken = component.IsAwoken();
    component.MarkDestroyed();
    component.m_runnable = false;
    if (awoken) component.OnDestroy();
    Unregister(&component);
    component.ExpireHandles();
    m_routines.StopAll(&component);
    auto& list = component.m_gameObject->m_components;
    for (auto& c : list) {
        if (c.get() == &component) {
            m_componentGraveyard.push_back(std::move(c));
            break;
        }
    }
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

void World::FlushDestroyed()
{
    while (!m_destroyQueue.empty() || !m_destroyComponentQueue.empty()) {
        std::vector<Handle<GameObject>> objects;
        objects.swap(m_destroyQueue);
        for (auto& h : objects)
            if (GameObject* o = h.Get()) DestroyHierarchyNow(*o);
        std::vector<Handle<Component>> components;
        components.swap(m_destroyComponentQueue);
        for (auto& h : components)
            if (Component* c = h.Get()) DestroyComponentNow(*c);
    }
    if (!m_inFrame) {
        m_componentGraveyard.clear();
        m_graveyard.clear();
        Compact();
    }
}

void World::Compact()
{
    if (m_componentHoles) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_components.size(); ++r) {
            if (!m_components[r]) continue;
            m_components[w] = m_components[r];
            m_components[w]->m_worldIndex = w;
            ++w;
        }
        m_components.resize(w);
        m_componentHoles = false;
    }
    if (m_objectHoles) {
        std::size_t w = 0;
        for (std::size_t r = 0; r < m_objects.size(); ++r) {
            if (!m_objects[r]) continue;
            if (w != r) m_objects[w] = std::move(m_objects[r]);
            m_objects[w]->m_worldIndex = w;
            ++w;
        }
        m_objects.resize(w);
        m_objectHoles = false;
    }
}

// ---- frame loop -----------------------------------------------------------------------------------------

void World::Step(float unscaledDelta)
{
    CurrentScope current(*this);
    m_inFrame = true;
    ClockDriver::BeginFrame(m_clock, unscaledDelta);

    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnInput(*this); });

    m_stepsLastFrame = 0;
    while (m_clock.FixedTime() + Clock::FixedDeltaTime <= m_clock.ElapsedTime() + 1e-7) {
        RunPendingStarts();
        ClockDriver::SetInFixedStep(m_clock, true);
        EachListed(m_components, [](Component& c) {
            if (c.m_runnable) c.FixedUpdate();
        });
        EachSystem(m_systems, [&](IWorldSystem& system) { system.OnPhysicsStep(*this, Clock::FixedDeltaTime); });
        ClockDriver::SetInFixedStep(m_clock, false);
        ClockDriver::AdvanceFixedTime(m_clock);
        ++m_stepsLastFrame;
    }
    m_fixedAccumulator = m_clock.ElapsedTime() - m_clock.FixedTime();

    RunPendingStarts();
    EachListed(m_components, [](Component& c) {
        if (c.m_runnable) c.Update();
    });
    m_routines.Tick();
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnUpdate(*this); });

    EachListed(m_components, [](Component& c) {
        if (c.m_runnable) c.LateUpdate();
    });
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnLateUpdate(*this); });

    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnRender(*this); });

    m_inFrame = false;
    FlushDestroyed();
    if (m_hasPendingScene) {
        m_hasPendingScene = false;
        // A copy: the unloading scene's hooks may request the next load, which rewrites m_pendingScene.
        const std::string scene = std::move(m_pendingScene);
        LoadSceneNow(scene);
        FlushDestroyed();
    }
}

void World::StepFrames(int frames, float delta)
{
    for (int i = 0; i < frames; ++i) Step(delta);
}

// ---- scenes ---------------------------------------------------------------------------------------------

void World::LoadScene(const std::string& name)
{
    m_pendingScene = name;
    m_hasPendingScene = true;
}

void World::RegisterScene(const std::string& name, std::function<void(World&)> build)
{
    m_codeScenes[name] = std::move(build);
}

bool World::LoadSceneNow(const std::string& name)
{
    if (m_inFrame) {
        Log::Error("LoadSceneNow(\"" + name + "\") was called inside a frame; the load is deferred to the frame's end");
        LoadScene(name);
        return false;
    }
    std::function<void(World&)> build;
    std::shared_ptr<SceneTemplate> scene;
    if (auto it = m_codeScenes.find(name); it != m_codeScenes.end()) {
        build = it->second;
    } else {
        std::string error;
        scene = SceneLoader::LoadScene(name, error);
        if (!scene) {
            Log::Error("Scene \"" + name + "\" could not be loaded: " + error);
            return false;
        }
    }

    CurrentScope current(*this);
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnSceneUnloading(*this); });
    for (const Handle<GameObject>& h : RootHandles(*this))
        if (GameObject* root = h.Get(); root && !root->m_dontDestroyOnLoad && !root->m_parent) DestroyHierarchyNow(*root);
    m_destroyQueue.erase(std::remove_if(m_destroyQueue.begin(), m_destroyQueue.end(), [](const Handle<GameObject>& h) { return !h; }),
                         m_destroyQueue.end());
    FlushDestroyed();

    m_activeScene = name;
    if (build) {
        build(*this);
    } else {
        std::unordered_map<const Object*, Object*> map;
        std::vector<const GameObject*> roots(scene->roots.begin(), scene->roots.end());
        Adopt(SceneCloner::Clone(roots, map));
    }
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnSceneLoaded(*this); });
    return true;
}

void World::ClearContentCache() { SceneLoader::ClearSceneCache(); }

// ---- queries --------------------------------------------------------------------------------------------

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

GameObject* Instantiate(const GameObject& source, GameObject* parent) { return CurrentWorld().Instantiate(source, parent); }

GameObject* Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation, GameObject* parent)
{
    return CurrentWorld().Instantiate(source, position, rotation, parent);
}

void Destroy(GameObject* object)
{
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
