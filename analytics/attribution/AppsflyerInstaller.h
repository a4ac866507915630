#pragma once

#include "analytics/attribution/AppsFlyerManager.h"
#include "core/boot/TemplateInstaller.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Attribution {

/// The template installer of AppsFlyerManager (content/prefabs/sdk/AppsflyerInstaller.json), listed in the
/// loader settings: binds the manager on a copy of its template, single and created eagerly.
class AppsflyerInstaller final : public Modules::Core::TemplateInstaller<AppsFlyerManager> {
public:
    /// Declares the serialized field "m_template".
    static void Reflect(Engine::TypeBuilder<AppsflyerInstaller>& t) { t.Base<Modules::Core::TemplateInstaller<AppsFlyerManager>>(); }
};

}  // namespace Orvik::Analytics::Attribution
