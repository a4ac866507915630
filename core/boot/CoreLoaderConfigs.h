#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/boot/TemplateInstaller.h"
#include "core/boot/WaitingAssetCodec.h"
#include "core/utils/IOrder.h"
#include "core/waiting/Waiting.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "platform/di/Container.h"
#include "platform/di/SettingsAssetInstaller.h"

namespace Modules::Core {

/// The loader settings: a settings-asset installer loaded by name "CoreLoaderConfigs" from the resources
/// (content/resources/CoreLoaderConfigs.json). It lists the start-up waiters and the template installers
/// the core adds to the project context, and always sorts first among installers (Order -100).
class CoreLoaderConfigs final : public Engine::ScriptableObject,
                                public Orvik::DI::SettingsAssetInstaller,
                                public Orvik::Core::Utils::IOrder {
public:
    /// The asset's name in the resources.
    static constexpr const char* AssetName = "CoreLoaderConfigs";

    /// Serialized fields: "m_waiters" (waiter assets) and "m_templateInstallers" (template installer
    /// components, e.g. {"prefab": "prefabs/sdk/AppsflyerInstaller"}).
    static void Reflect(Engine::TypeBuilder<CoreLoaderConfigs>& t);

    /// The asset named "CoreLoaderConfigs" (registering this type first), or nullptr when it is absent or
    /// faulty (a faulty file is logged by the resources).
    static std::shared_ptr<CoreLoaderConfigs> Load();

    /// Binds CoreLoaderConfigs to this asset, then each waiter in list order as an IWaiter instance queued
    /// for injection. This asset must be shared-owned (Load, or Resources::Add then Load); an empty waiter
    /// entry fails the installation.
    void InstallBindings(Orvik::DI::Container& container) override;

    /// Appends `waiting` unless the list already holds that asset (or it is null). Edits the asset only.
    void AddWaiter(const std::shared_ptr<Waiting>& waiting);
    /// Removes `waiting` when listed. Edits the asset only.
    void RemoveWaiter(const std::shared_ptr<Waiting>& waiting);

    /// Always -100, before every installer that declares no order.
    std::int32_t Order() const override { return -100; }
    /// The waiters list itself.
    std::vector<std::shared_ptr<Waiting>>& Waiters() { return m_waiters; }
    /// The template installers list itself.
    std::vector<Engine::Handle<TemplateInstaller<>>>& TemplateInstallers() { return m_templateInstallers; }

private:
    std::vector<std::shared_ptr<Waiting>> m_waiters;
    std::vector<Engine::Handle<TemplateInstaller<>>> m_templateInstallers;
    std::weak_ptr<CoreLoaderConfigs> m_self;
};

}  // namespace Modules::Core
