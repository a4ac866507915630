#pragma once

// Helpers shared by the files that implement World (not part of its interface).

#include <cstddef>
#include <vector>

#include "engine/base/Handle.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine::WorldDetail {

/// Calls `hook` on every system by index: a hook may add systems (a trigger contact that starts the first
/// tween creates the tween system), and those run in the same pass.
template <class Systems, class Hook>
inline void EachSystem(Systems& systems, Hook&& hook)
{
    for (std::size_t i = 0; i < systems.size(); ++i) hook(*systems[i].second);
}

/// The live roots as handles: destroying one root may destroy others from inside its hooks.
inline std::vector<Handle<GameObject>> RootHandles(const World& world)
{
    std::vector<Handle<GameObject>> out;
    for (GameObject* root : world.RootObjects()) out.emplace_back(root);
    return out;
}

}  // namespace Engine::WorldDetail
