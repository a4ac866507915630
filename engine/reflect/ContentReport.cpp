/*
 * Builds the fixed wordings for errors about components, fields, assets and nesting depth;
 * ReportField is the one that also logs, the others return the text to the caller.
 */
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

std::string FieldText(std::string_view field, std::string_view problem)
{
    // Only the field name is shortened by Cut. The problem goes in whole, so callers must bound
    // any content they quote in it.
    return fmt::format("field \"{}\": {}", Cut{field}, problem);
}

std::string AssetNotA(std::string_view name, std::string_view type)
{
    return fmt::format("asset \"{}\" is not a {}", Cut{name}, type);
}

std::string AssetMissing(std::string_view name, std::string_view problem)
{
    return fmt::format("asset \"{}\": {}", Cut{name}, problem.empty() ? std::string_view("not found") : problem);
}

std::string NestedDeeper(std::string_view what, int limit)
{
    if (what.empty()) return fmt::format("nested deeper than {}", limit);
    return fmt::format("{} nested deeper than {}", what, limit);
}

void ReportField(const Component& component, std::string_view field, std::string_view problem)
{
    Log::Error(fmt::format("{}: {} {}", ComponentPlace(component), field, problem));
}

}  // namespace Engine
