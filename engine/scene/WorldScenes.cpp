/*
 * Switches the world from one scene to another, built either by a registered function or from a
 * loaded template. A request made through LoadScene only records a name, which Step picks up once
 * its frame is over; a second request before then replaces the first. LoadSceneNow does the switch
 * itself: find the source, tear down the old objects, create the new ones, with systems told
 * before and after.
 */
#include "engine/scene/World.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/routine/RoutineScheduler.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/WorldInternal.h"
#include "engine/time/Time.h"

namespace Engine {

using WorldDetail::EachSystem;
using WorldDetail::RootHandles;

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
    // False here means postponed, not failed: Step performs the load after clearing m_inFrame.
    if (m_inFrame) {
        Log::Error(ContentText("LoadSceneNow(\"{}\") was called inside a frame; the load is deferred to the frame's end", name));
        LoadScene(name);
        return false;
    }
    std::function<void(World&)> build;
    std::shared_ptr<SceneTemplate> scene;
    if (auto it = m_codeScenes.find(name); it != m_codeScenes.end()) {
        // Copied, so registering the same name again from a hook or the builder can't destroy the
        // function while it runs.
        build = it->second;
    } else {
        // Resolved before any teardown, so a failed load leaves the current scene untouched.
        std::string error;
        scene = SceneLoader::LoadScene(name, error);
        if (!scene) {
            Log::Error(ContentText("Scene \"{}\" could not be loaded: {}", name, error));
            return false;
        }
    }

    CurrentScope current(*this);
    EachSystem(m_systems, [&](IWorldSystem& system) { system.OnSceneUnloading(*this); });
    // Hooks may destroy or reparent later roots, so each handle is checked again at its turn.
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

}  // namespace Engine
