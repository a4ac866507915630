#pragma once

#include <memory>

#include "engine/base/Color.h"
#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderRenderState.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Look {

/// A screen vignette for the camera on the same object. When created it builds a child "Vignette" just
/// beyond the camera's near plane holding a frame of four bands (CreateMesh) drawn with its own material
/// of `shader` (queue 4000), and feeds the material the camera's shape at that moment and the tint,
/// width, blending and transparency. Transparency exactly 0 hides the child.
class VignetteRenderer final : public Engine::Component {
public:
    /// Material property identifiers.
    static inline const int MainTex = Engine::Shader::PropertyToID("_MainTex");
    /// The camera's width / height at creation.
    static inline const int Ratio = Engine::Shader::PropertyToID("_Ratio");
    static inline const int Width = Engine::Shader::PropertyToID("_Width");
    static inline const int BlendSrc = Engine::Shader::PropertyToID("_BlendSrc");
    static inline const int BlendDst = Engine::Shader::PropertyToID("_BlendDst");
    static inline const int Transparency = Engine::Shader::PropertyToID("_Transparency");
    static inline const int Tint = Engine::Shader::PropertyToID("_Tint");
    /// 1 for a portrait or square camera (ratio <= 1), else 0.
    static inline const int Vertical = Engine::Shader::PropertyToID("_Vertical");

    /// Content fields, in declaration order: "texture", "shader", "tint", "blendSrc", "blendDst",
    /// "transparency", "width".
    static void Reflect(Engine::TypeBuilder<VignetteRenderer>& t);

    /// Sets the band width (0 to 1) and writes "_Width".
    void SetWidth(float value);
    /// Sets the transparency (0 to 1) and applies it: exactly 0 hides the vignette, anything else shows it.
    void SetTransparency(float value);

protected:
    void Awake() override;

private:
    /// The vignette mesh: 8 vertices (each corner of the square from (-1, -1) to (1, 1) twice, outer
    /// copy with texture coordinate 0, inner copy with 1), normals +Z, four bands of two triangles.
    /// Every triangle is degenerate as built: the vignette shader gives the bands their extent.
    static std::shared_ptr<Engine::Mesh> CreateMesh();
    void InitMeshFilter(Engine::GameObject& rootObject);
    void InitMeshRenderer(Engine::GameObject& rootObject);
    void UpdateTint();
    void UpdateWidth();
    void UpdateBlendMode();
    void UpdateTransparency();

    std::shared_ptr<Engine::Texture2D> texture;
    std::shared_ptr<Engine::Shader> shader;
    Engine::Color tint{0, 0, 0, 0};
    Engine::BlendMode blendSrc = Engine::BlendMode::SrcAlpha;
    Engine::BlendMode blendDst = Engine::BlendMode::OneMinusSrcAlpha;
    float transparency = 1.0f;
    float width = 0.0f;
    std::shared_ptr<Engine::Material> material;
    Engine::Handle<Engine::Camera> camera;
    Engine::Handle<Engine::Transform> root;
};

}  // namespace Look
