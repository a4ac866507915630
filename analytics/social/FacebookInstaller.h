#pragma once

#include "analytics/social/FacebookManager.h"
#include "core/boot/TemplateInstaller.h"
#include "engine/reflect/TypeBuilder.h"

namespace Orvik::Analytics::Social {

/// The template installer of FacebookManager (content/prefabs/sdk/FacebookInstaller.json), listed in the
/// loader settings: binds the manager on a copy of its template, single and created eagerly.
class FacebookInstaller final : public Modules::Core::TemplateInstaller<FacebookManager> {
public:
    /// Declares the serialized field "m_template".
    static void Reflect(Engine::TypeBuilder<FacebookInstaller>& t) { t.Base<Modules::Core::TemplateInstaller<FacebookManager>>(); }
};

}  // namespace Orvik::Analytics::Social
