#pragma once

#include "engine/reflect/ContentReport.h"

namespace Game {

/// Logs an error about a serialized field of `component` that content left unusable, naming the
/// component's type, its object and the field: `PhaseController on "Phases": m_cameraList <problem>`.
using Engine::ReportField;

}  // namespace Game
