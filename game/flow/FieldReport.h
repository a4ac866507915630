#pragma once

#include <string_view>

namespace Engine {
class Component;
}

namespace Game {

/// Logs an error about a serialized field of `component` that content left unusable, naming the
/// component's type, its object and the field: `PhaseController on "Phases": m_cameraList <problem>`.
void ReportField(const Engine::Component& component, std::string_view field, std::string_view problem);

}  // namespace Game
