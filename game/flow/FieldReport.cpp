/*
 * Joins a component's type name, its object's name, the field and the problem into one line and
 * logs it as an error.
 */
#include "game/flow/FieldReport.h"

#include <string>

#include "engine/log/Log.h"
#include "engine/scene/GameObject.h"

namespace Game {

void ReportField(const Engine::Component& component, std::string_view field, std::string_view problem)
{
    std::string line = component.Type().name;
    line += " on \"";
    line += component.GetGameObject().Name();
    line += "\": ";
    line += field;
    line += ' ';
    line += problem;
    Engine::Log::Error(line);
}

}  // namespace Game
