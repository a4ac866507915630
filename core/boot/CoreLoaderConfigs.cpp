/*
 * Loads the loader settings asset and installs the waiters it lists. Load leaves the asset a weak
 * reference to itself, which InstallBindings later turns into the shared pointer that the
 * container binds. The add and remove methods change only the list, so they affect just the
 * installations that run afterwards.
 */
#include "core/boot/CoreLoaderConfigs.h"

#include <algorithm>
#include <string>

#include "engine/assets/Resources.h"
#include "engine/reflect/ContentReport.h"
#include "platform/di/InjectionError.h"

namespace Modules::Core {

void CoreLoaderConfigs::Reflect(Engine::TypeBuilder<CoreLoaderConfigs>& t)
{
    t.Field("m_waiters", &CoreLoaderConfigs::m_waiters);
    // One template installer that fails to load (a damaged SDK asset) leaves the others in place.
    t.Field("m_templateInstallers", &CoreLoaderConfigs::m_templateInstallers).SkipFaultyItems();
}

std::shared_ptr<CoreLoaderConfigs> CoreLoaderConfigs::Load()
{
    Engine::RegisterType<CoreLoaderConfigs>(AssetName);
    std::shared_ptr<CoreLoaderConfigs> loader = Engine::Resources::Load<CoreLoaderConfigs>(AssetName);
    // Weak on purpose: a shared pointer to itself would keep the asset alive for ever.
    if (loader) loader->m_self = loader;
    return loader;
}

void CoreLoaderConfigs::InstallBindings(Orvik::DI::Container& container)
{
    std::shared_ptr<CoreLoaderConfigs> self = m_self.lock();
    if (!self) {
        Orvik::DI::InjectionError::Raise("CoreLoaderConfigs can install only when it was obtained through CoreLoaderConfigs::Load");
    }
    container.BindInstance(self);
    for (std::size_t i = 0; i < m_waiters.size(); ++i) {
        const std::shared_ptr<Waiting>& waiting = m_waiters[i];
        // Positions count from 0. Raising here stops the loop, so the waiters after the empty
        // entry are not bound.
        if (!waiting) Orvik::DI::InjectionError::Raise(Engine::ContentText("CoreLoaderConfigs lists an empty waiter at position {}",
                                                                           i));
        container.Bind<IWaiter>().FromInstance(waiting);
        container.QueueForInject(waiting);
    }
}

void CoreLoaderConfigs::AddWaiter(const std::shared_ptr<Waiting>& waiting)
{
    // Compares pointers, not contents: two separate assets with equal settings are both kept.
    if (!waiting || std::find(m_waiters.begin(), m_waiters.end(), waiting) != m_waiters.end()) return;
    m_waiters.push_back(waiting);
}

void CoreLoaderConfigs::RemoveWaiter(const std::shared_ptr<Waiting>& waiting)
{
    // An unlisted waiter leaves the list unchanged; erasing keeps the order of the others.
    auto it = std::find(m_waiters.begin(), m_waiters.end(), waiting);
    if (it != m_waiters.end()) m_waiters.erase(it);
}

}  // namespace Modules::Core
