#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "engine/base/Color.h"

namespace Engine {

class Texture2D;

/// What kind of value a shader property holds.
enum class ShaderValueKind { Float, Int, Vector, Color, Texture };

/// One shader property value: numbers and colours live in `vector` (a float or int in x), textures in
/// `texture` (none is allowed and samples as the property's default).
struct ShaderValue {
    ShaderValueKind kind = ShaderValueKind::Float;
    glm::vec4 vector{0.0f};
    std::shared_ptr<Texture2D> texture;

    static ShaderValue Float(float v) { return {ShaderValueKind::Float, glm::vec4(v, 0, 0, 0), nullptr}; }
    static ShaderValue Int(int v) { return {ShaderValueKind::Int, glm::vec4(static_cast<float>(v), 0, 0, 0), nullptr}; }
    static ShaderValue Vector(const glm::vec4& v) { return {ShaderValueKind::Vector, v, nullptr}; }
    static ShaderValue FromColor(const Color& c) { return {ShaderValueKind::Color, c.ToVec4(), nullptr}; }
    static ShaderValue Texture(std::shared_ptr<Texture2D> t) { return {ShaderValueKind::Texture, glm::vec4(0.0f), std::move(t)}; }
};

}  // namespace Engine
