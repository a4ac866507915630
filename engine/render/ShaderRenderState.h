#pragma once

#include "engine/reflect/EnumTraits.h"

namespace Engine {

/// Blend factors in the platform's numbering; content and materials pass these numbers unchanged.
enum class BlendMode {
    Zero = 0,
    One = 1,
    DstColor = 2,
    SrcColor = 3,
    OneMinusDstColor = 4,
    SrcAlpha = 5,
    OneMinusSrcColor = 6,
    DstAlpha = 7,
    OneMinusDstAlpha = 8,
    SrcAlphaSaturate = 9,
    OneMinusSrcAlpha = 10,
};

/// Depth comparison of a shader's depth test.
enum class CompareFunction { Never, Less, Equal, LessEqual, Greater, NotEqual, GreaterEqual, Always };
/// Which faces a shader leaves out.
enum class CullMode { Off, Front, Back };

/// One blend factor of a shader: a fixed BlendMode number, or read per draw from an int property of the
/// material (then the globals) when `propertyId` is set.
struct BlendFactor {
    int constant = 1;
    int propertyId = -1;
};

/// Fixed-function state a shader declares with #pragma lines (blend, zwrite, ztest, cull).
/// The default draws opaque: blend One Zero, depth written and tested less-or-equal, back faces culled.
struct ShaderRenderState {
    BlendFactor blendSrc{1, -1};
    BlendFactor blendDst{0, -1};
    bool zWrite = true;
    CompareFunction zTest = CompareFunction::LessEqual;
    CullMode cull = CullMode::Back;
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::BlendMode, {Engine::BlendMode::Zero, "Zero"}, {Engine::BlendMode::One, "One"},
                  {Engine::BlendMode::DstColor, "DstColor"}, {Engine::BlendMode::SrcColor, "SrcColor"},
                  {Engine::BlendMode::OneMinusDstColor, "OneMinusDstColor"}, {Engine::BlendMode::SrcAlpha, "SrcAlpha"},
                  {Engine::BlendMode::OneMinusSrcColor, "OneMinusSrcColor"}, {Engine::BlendMode::DstAlpha, "DstAlpha"},
                  {Engine::BlendMode::OneMinusDstAlpha, "OneMinusDstAlpha"},
                  {Engine::BlendMode::SrcAlphaSaturate, "SrcAlphaSaturate"},
                  {Engine::BlendMode::OneMinusSrcAlpha, "OneMinusSrcAlpha"});
