#include "engine/reflect/ContentReport.h"

#include "engine/log/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace Engine {

std::string ComponentPlace(const Component& component)
{
    return fmt::format("{} on \"{}\"", component.Type().name, component.GetGameObject().Name());
}

void ReportField(const Component& component, std::string_view field, std::string_view problem)
{
    Log::Error(fmt::format("{}: {} {}", ComponentPlace(component), field, problem));
}

}  // namespace Engine
