/*
 * Defines the nine places a text can take in its rectangle and the names that stand for them in
 * content.
 */
#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Engine::UI {

/// Where a text sits in its rectangle.
enum class TextAnchor {
    // Values run left to right, row by row from the top: value / 3 is the row and value % 3 the
    // column, so MiddleRight, 5, is row 1, column 2.
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8,
};

}  // namespace Engine::UI

ENGINE_ENUM_NAMES(Engine::UI::TextAnchor, {Engine::UI::TextAnchor::UpperLeft, "UpperLeft"},
                  {Engine::UI::TextAnchor::UpperCenter, "UpperCenter"}, {Engine::UI::TextAnchor::UpperRight, "UpperRight"},
                  {Engine::UI::TextAnchor::MiddleLeft, "MiddleLeft"}, {Engine::UI::TextAnchor::MiddleCenter, "MiddleCenter"},
                  {Engine::UI::TextAnchor::MiddleRight, "MiddleRight"}, {Engine::UI::TextAnchor::LowerLeft, "LowerLeft"},
                  {Engine::UI::TextAnchor::LowerCenter, "LowerCenter"}, {Engine::UI::TextAnchor::LowerRight, "LowerRight"});
