#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/base/Handle.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/WorldSystem.h"
#include "engine/time/Clock.h"
#include "engine/time/Time.h"

namespace Engine {

struct SceneTemplate;

/// The running game: the live objects of the active scene (and those that survive scene loads), the
/// frame loop, deferred destruction and scene loading. A world owns its clock, its routine scheduler and
/// its world-local services (the timer scheduler), so several worlds in one process never disturb each
/// other. One world is current at a time; the static helpers below (Instantiate, Destroy, SceneManager)
/// and the facades (Time, RoutineScheduler::Main()) act on it. A world's frame loop and scene loads make
/// it current while they run.
///
/// Frame order of Step():
///  1. input systems;
///  2. zero or more physics steps of 0.02 s of scaled time, each: pending Starts, FixedUpdate, then the
///     systems' physics step (physics, trigger contacts); none at time scale 0;
///  3. pending Starts, Update, routines (RoutineScheduler::Main()), then the systems' update (tweens, timers);
///  4. LateUpdate, then the systems' late update (camera rig);
///  5. rendering (when a renderer system is present);
///  6. deferred destructions, then a requested scene load.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    /// The current world, or nullptr.
    static World* Current() { return s_current; }
    /// Makes `world` (or none) current: the facades then read its clock and schedulers.
    static void SetCurrent(World* world);

    /// This world's clock; only its frame loop moves it.
    Clock& GetClock() { return m_clock; }
    const Clock& GetClock() const { return m_clock; }
    /// The scheduler this world's frame loop ticks; its components start their routines on it.
    RoutineScheduler& Routines() { return m_routines; }
    /// A service of type T that this world owns, default-constructed on first use and destroyed with
    /// the world after its objects and systems (layers above the engine keep their per-world state
    /// here: the timer scheduler). The reference stays valid for the world's life.
    template <class T>
    T& Local();

    /// Creates an empty active object at the root or under `parent`.
    GameObject* CreateGameObject(std::string name = "GameObject", GameObject* parent = nullptr);
    /// Copies a template (a prefab root, a live object) with its whole hierarchy; references inside the
    /// copy point to the copy. Awake and OnEnable of the copy run inside this call. The copy keeps the
    /// source's local placement under `parent` (or its world placement at the root).
    GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
    /// Copies a template and places its root at a world position and rotation.
    GameObject* Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                            GameObject* parent = nullptr);

    /// Destroys the object and its children at the end of the frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    /// Destroys at once: OnDisable and OnDestroy run before this returns.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    /// Marks the root of `object` to survive scene loads.
    void DontDestroyOnLoad(GameObject* object);

    /// Runs one frame of `unscaledDelta` seconds (capped by Time::MaximumDeltaTime()).
    void Step(float unscaledDelta);
    /// Runs `frames` frames of `delta` seconds.
    void StepFrames(int frames, float delta = 1.0f / 60.0f);

    /// Requests loading a scene by name at the end of the current frame (the last request wins).
    void LoadScene(const std::string& name);
    /// Loads a scene at once: destroys every object that does not survive scene loads, then creates the
    /// scene's objects. False (with an error line naming the scene and the fault) when it can't be loaded;
    /// then nothing of it is created.
    bool LoadSceneNow(const std::string& name);
    /// Name of the active scene ("" before any load).
    const std::string& ActiveSceneName() const { return m_activeScene; }
    /// Registers a scene built in code under a name; it wins over a file of the same name.
    void RegisterScene(const std::string& name, std::function<void(World&)> build);

    /// Every live object, in creation order.
    std::vector<GameObject*> Objects() const;
    std::vector<GameObject*> RootObjects() const;
    /// The first active object with this name, or nullptr.
    GameObject* Find(const std::string& name) const;
    /// The first active object with this tag, or nullptr.
    GameObject* FindWithTag(const std::string& tag) const;
    /// The first component that is a T on a live object (active ones only unless `includeInactive`), in
    /// object creation order and then component order.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    /// Every such component, in the same order. A search is kept per type until the world's structure
    /// changes (see StructureVersion), so repeating one in every frame costs a copy of its result.
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    /// Goes up whenever what the searches above can see changes: a component added or destroyed, an
    /// object created, destroyed, activated, deactivated or moved in the hierarchy, a scene loaded.
    std::uint64_t StructureVersion() const { return m_structureVersion; }

    /// Adds a system; the world owns it. Systems run in the order they were added.
    template <class T>
    T& AddSystem(std::unique_ptr<T> system);
    /// The system of type T, or nullptr.
    template <class T>
    T* FindSystem() const;
    /// The system of type T, created (default-constructed) and added when missing.
    template <class T>
    T& System();

    /// Physics steps run in the last frame.
    int PhysicsStepsLastFrame() const { return m_stepsLastFrame; }
    /// How far scaled time has gone past the last physics step, as a fraction of a step (for interpolation).
    float PhysicsInterpolation() const { return static_cast<float>(m_fixedAccumulator / Time::FixedDeltaTime); }
    /// Number of components that get per-frame calls (for tests and statistics).
    std::size_t ComponentCount() const;

    /// Scene templates and prefabs are read from files once and then copied; tests that rewrite files clear it.
    static void ClearContentCache();

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    static void MarkPending(GameObject& object);
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects);
    void Register(Component* component);
    void Unregister(Component* component);
    void Activate(GameObject& object);
    void Deactivate(GameObject& object, bool destroying);
    static void MarkActive(GameObject& object, std::vector<Handle<GameObject>>& order);
    static void MarkInactive(GameObject& object, std::vector<Handle<GameObject>>& order);
    void WakeObjects(const std::vector<Handle<GameObject>>& order);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component, bool objectDeactivated = false);
    void QueueStart(Component& component);
    void RunPendingStarts();
    void DestroyHierarchyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void FreeObject(GameObject& object);
    void FlushDestroyed();
    void Compact();
    GameObject* InstantiateDetached(const GameObject& source, GameObject* parent, const glm::vec3* position,
                                    const glm::quat* rotation);
    IWorldSystem* FindSystemByType(std::type_index type) const;

    void NoteStructureChange() { ++m_structureVersion; }
    /// Walks every live object for components that are a T: the search FindObjectsOfType keeps.
    template <class T>
    std::vector<T*> SearchObjectsOfType(bool includeInactive) const;
    /// A process-wide small number for each type searched for, indexing m_searches.
    static std::size_t NextSearchSlot();
    template <class T>
    static std::size_t SearchSlot()
    {
        static const std::size_t slot = NextSearchSlot();
        return slot;
    }

    /// One type's kept searches, each with the structure version it was made at; [0] active objects
    /// only, [1] inactive ones too. Pointers are the T* (the slot's type) stored as void*.
    struct KeptSearch {
        std::uint64_t version[2] = {0, 0};
        std::vector<void*> found[2];
        /// FindObjectOfType's answer when no whole list is current: it stops at the first match.
        std::uint64_t firstVersion[2] = {0, 0};
        void* first[2] = {nullptr, nullptr};
    };
    template <class T>
    KeptSearch& KeptSearchOf() const;

    static inline World* s_current = nullptr;

    /// Makes a world current for the length of a frame or a load, then puts the previous one back.
    class CurrentScope {
    public:
        explicit CurrentScope(World& world) : m_world(world), m_previous(s_current) { SetCurrent(&world); }
        ~CurrentScope() { SetCurrent(m_previous ? m_previous : &m_world); }
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World& m_world;
        World* m_previous;
    };

    struct LocalSlot {
        std::type_index type;
        std::unique_ptr<void, void (*)(void*)> value;
    };

    Clock m_clock;
    RoutineScheduler m_routines;
    std::vector<LocalSlot> m_locals;

    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<Component*> m_components;
    bool m_componentHoles = false;
    bool m_objectHoles = false;
    bool m_inFrame = false;
    std::vector<Handle<Component>> m_startQueue;
    std::vector<Handle<GameObject>> m_destroyQueue;
    std::vector<Handle<Component>> m_destroyComponentQueue;
    std::vector<std::unique_ptr<GameObject>> m_graveyard;
    std::vector<std::unique_ptr<Component>> m_componentGraveyard;
    std::vector<std::pair<std::type_index, std::unique_ptr<IWorldSystem>>> m_systems;
    std::unordered_map<std::string, std::function<void(World&)>> m_codeScenes;
    std::string m_activeScene;
    std::string m_pendingScene;
    bool m_hasPendingScene = false;
    double m_fixedAccumulator = 0.0;
    int m_stepsLastFrame = 0;
    // Starts at 1: a kept search at version 0 has never been made.
    std::uint64_t m_structureVersion = 1;
    mutable std::vector<KeptSearch> m_searches;
};

/// Copies a template into the current world (see World::Instantiate).
GameObject* Instantiate(const GameObject& source, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& source, const glm::vec3& position, const glm::quat& rotation,
                        GameObject* parent = nullptr);
/// Destroys at the end of the frame, in whichever world the target lives.
void Destroy(GameObject* object);
void Destroy(Component* component);
void DestroyImmediate(GameObject* object);
void DontDestroyOnLoad(GameObject* object);

/// Scene loading on the current world.
class SceneManager {
public:
    /// Requests a load at the end of the frame.
    static void LoadScene(const std::string& name);
    /// Name of the active scene.
    static std::string ActiveSceneName();
};

template <class T>
World::KeptSearch& World::KeptSearchOf() const
{
    const std::size_t slot = SearchSlot<T>();
    if (slot >= m_searches.size()) m_searches.resize(slot + 1);
    return m_searches[slot];
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const
{
    KeptSearch& kept = KeptSearchOf<T>();
    const int which = includeInactive ? 1 : 0;
    // The first of the whole list: objects in order, the first matching component of each.
    if (kept.version[which] == m_structureVersion)
        return kept.found[which].empty() ? nullptr : static_cast<T*>(kept.found[which].front());
    if (kept.firstVersion[which] != m_structureVersion) {
        kept.first[which] = nullptr;
        for (const auto& o : m_objects) {
            if (!o || o->m_destroyed || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) {
                kept.first[which] = t;
                break;
            }
        }
        kept.firstVersion[which] = m_structureVersion;
    }
    return static_cast<T*>(kept.first[which]);
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const
{
    KeptSearch& kept = KeptSearchOf<T>();
    const int which = includeInactive ? 1 : 0;
    if (kept.version[which] != m_structureVersion) {
        std::vector<T*> found = SearchObjectsOfType<T>(includeInactive);
        kept.found[which].assign(found.begin(), found.end());
        kept.version[which] = m_structureVersion;
        return found;
    }
    std::vector<T*> out;
    out.reserve(kept.found[which].size());
    for (void* p : kept.found[which]) out.push_back(static_cast<T*>(p));
    return out;
}

template <class T>
std::vector<T*> World::SearchObjectsOfType(bool includeInactive) const
{
    std::vector<T*> out;
    for (const auto& o : m_objects) {
        if (!o || o->m_destroyed || (!includeInactive && !o->ActiveInHierarchy())) continue;
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    }
    return out;
}

template <class T>
T& World::Local()
{
    const std::type_index type(typeid(T));
    for (LocalSlot& slot : m_locals)
        if (slot.type == type) return *static_cast<T*>(slot.value.get());
    T* made = new T();
    m_locals.push_back(LocalSlot{type, {made, [](void* p) { delete static_cast<T*>(p); }}});
    return *made;
}

template <class T>
T& World::AddSystem(std::unique_ptr<T> system)
{
    T& ref = *system;
    m_systems.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T>
T* World::FindSystem() const
{
    return static_cast<T*>(FindSystemByType(typeid(T)));
}

template <class T>
T& World::System()
{
    if (T* existing = FindSystem<T>()) return *existing;
    return AddSystem(std::make_unique<T>());
}

}  // namespace Engine
