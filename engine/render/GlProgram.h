#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

class Shader;

/// One compiled and linked variant of a Shader, with the locations of its uniforms. Needs the GL
/// context that was current when it was built; owned by the renderer's resource cache.
class GlProgram {
public:
    /// Where a vertex input is bound (the same for every program).
    enum Attribute : unsigned { Position = 0, Normal = 1, VertexColor = 2, TexCoord0 = 3 };
    /// The built-in uniforms the renderer sets on every draw.
    enum Builtin {
        ObjectToWorld, WorldToObject, MatrixV, MatrixP, MatrixVP, MatrixInvVP, MatrixMVP, WorldSpaceCameraPos,
        Time, ScreenParams, ProjectionParams, LightDirection, LightColor, AmbientColor, BuiltinCount
    };
    /// A uniform that takes a material or global value.
    struct Uniform {
        int propertyId = -1;
        int location = -1;
        unsigned type = 0;
        /// Texture unit for samplers, -1 otherwise.
        int unit = -1;
    };

    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links the variant of `shader` for `keywordMask`; false and `error` (the driver's
    /// messages) when it fails.
    bool Build(const Shader& shader, std::uint32_t keywordMask, std::string& error);

    unsigned Id() const { return m_program; }
    int BuiltinLocation(Builtin builtin) const { return m_builtins[builtin]; }
    const std::vector<Uniform>& Uniforms() const { return m_uniforms; }

private:
    unsigned m_program = 0;
    int m_builtins[BuiltinCount] = {};
    std::vector<Uniform> m_uniforms;
};

}  // namespace Engine
