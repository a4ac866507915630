#include "engine/render/Renderer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <utility>

#include <GLES3/gl3.h>

#include <glm/gtc/type_ptr.hpp>

#include "engine/base/ResidentPages.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasDrawer.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/time/Time.h"

namespace Engine {
namespace {

/// Queues up to this one draw front to back before the sky; higher ones after it, back to front.
constexpr int LastOpaqueQueue = 2500;

/// What a variant that doesn't compile is drawn with, so that the fault shows.
constexpr const char* ErrorShaderSource =
    "#section vertex\n"
    "void main() { gl_Position = _MatrixMVP * vec4(a_Position, 1.0); }\n"
    "#section fragment\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n";

GLenum BlendFactorGl(int factor)
{
    static constexpr GLenum table[] = {GL_ZERO,      GL_ONE,           GL_DST_COLOR, GL_SRC_COLOR,
                                       GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_COLOR,
                                       GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE,
                                       GL_ONE_MINUS_SRC_ALPHA};
    return table[std::clamp(factor, 0, 10)];
}

GLenum CompareGl(CompareFunction f)
{
    switch (f) {
    case CompareFunction::Never: return GL_NEVER;
    case CompareFunction::Less: return GL_LESS;
    case CompareFunction::Equal: return GL_EQUAL;
    case CompareFunction::LessEqual: return GL_LEQUAL;
    case CompareFunction::Greater: return GL_GREATER;
    case CompareFunction::NotEqual: return GL_NOTEQUAL;
    case CompareFunction::GreaterEqual: return GL_GEQUAL;
    case CompareFunction::Always: return GL_ALWAYS;
    }
    return GL_LEQUAL;
}

/// The value a draw uses for a property: the material's, the shader's declared default, the global one.
const ShaderValue* Resolve(int id, const Material& material)
{
    if (const ShaderValue* own = material.Properties().Find(id)) return own;
    if (const auto& shader = material.GetShader())
        if (const Shader::Property* declared = shader->FindProperty(id)) return &declared->defaultValue;
    return ShaderGlobals::Values().Find(id);
}

/// The texture a sampler property draws with: the material's, the global one, the declared default, white.
std::shared_ptr<Texture2D> ResolveTexture(int id, const Material& material)
{
    const ShaderValue* v = Resolve(id, material);
    if (v && v->texture) return v->texture;
    const Shader::Property* declared = material.GetShader()->FindProperty(id);
    return declared && declared->defaultValue.texture ? declared->defaultValue.texture : Texture2D::White();
}

std::uint32_t KeywordMask(const Shader& shader, const Material& material)
{
    std::uint32_t mask = 0;
    const auto& keywords = shader.Keywords();
    for (std::size_t i = 0; i < keywords.size(); ++i)
        if (material.IsKeywordEnabled(keywords[i]) || ShaderGlobals::IsKeywordEnabled(keywords[i])) mask |= 1u << i;
    for (const Shader::WhiteKeyword& white : shader.WhiteKeywords())
        if (ResolveTexture(white.propertyId, material) == Texture2D::White()) mask |= 1u << white.keyword;
    return mask;
}

/// The six planes (inward normals) of a view-projection's frustum.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m)
{
    auto row = [&](int r) { return glm::vec4(m[0][r], m[1][r], m[2][r], m[3][r]); };
    return {row(3) + row(0), row(3) - row(0), row(3) + row(1), row(3) - row(1), row(3) + row(2), row(3) - row(2)};
}

bool OutsideFrustum(const std::array<glm::vec4, 6>& planes, const Bounds& box)
{
    for (const glm::vec4& p : planes) {
        const glm::vec3 n(p);
        const float reach = glm::dot(box.extents, glm::abs(n));
        if (glm::dot(n, box.center) + p.w + reach < 0.0f) return true;
    }
    return false;
}

/// The sky's screen: a grid on the far plane in clip space, fine enough that the sky shader can work out
/// its gradient per vertex and leave each pixel a blend of interpolated values. An even row count puts
/// a row of vertices on the screen's middle, where a level camera's horizon is. No finer than that: the
/// software renderer shades the blocks of pixels along every edge inside the grid once per triangle,
/// and 32 rows of 4 cells keep a gradient within 1 to 2 steps of 8 bits of 64 rows of 8 (within 5 by
/// the horizon, where it bends most) for a fifth less of the sky's pixel work.
std::shared_ptr<Mesh> SkyGrid()
{
    constexpr int Columns = 4, Rows = 32;
    std::vector<glm::vec3> vertices;
    vertices.reserve((Columns + 1) * (Rows + 1));
    for (int row = 0; row <= Rows; ++row)
        for (int column = 0; column <= Columns; ++column)
            vertices.emplace_back(-1.0f + 2.0f * static_cast<float>(column) / Columns, -1.0f + 2.0f * static_cast<float>(row) / Rows, 1.0f);
    std::vector<int> triangles;
    triangles.reserve(Columns * Rows * 6);
    for (int row = 0; row < Rows; ++row)
        for (int column = 0; column < Columns; ++column) {
            const int a = row * (Columns + 1) + column, b = a + 1, c = a + Columns + 1, d = c + 1;
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    auto mesh = std::make_shared<Mesh>();
    mesh->SetName("Sky");
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

}  // namespace

struct Renderer::DrawItem {
    std::shared_ptr<Mesh> mesh;
    int subMesh = 0;
    const Material* material = nullptr;
    glm::mat4 model{1.0f};
    int queue = 2000;
    float depth = 0.0f;
};

/// The last GL state set, so that draws skip calls that change nothing.
struct Renderer::StateCache {
    unsigned program = ~0u;
    int blendSrc = -1, blendDst = -1;
    int zWrite = -1;
    int zTest = -1;
    int cull = -1;
};

Renderer::Renderer(Window& window) : m_window(window), m_state(std::make_unique<StateCache>())
{
    m_skyMesh = SkyGrid();
    std::string error;
    m_errorShader = Shader::FromSource("Error", ErrorShaderSource, error);
}

Renderer::~Renderer() = default;

void Renderer::OnRender(World& world)
{
    m_statistics = {};
    *m_state = {};
    const glm::ivec4 viewport = m_window.Viewport();
    const glm::ivec2 size{viewport.z, viewport.w};
    if (size.x <= 0 || size.y <= 0) return;
    // Other systems (the tester panel) draw with GL too: take nothing about the state for granted.
    glFrontFace(GL_CW);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    if (size != m_window.DrawableSize()) {
        // A barred picture: black bars, and every clear of the frame kept inside the picture.
        glViewport(0, 0, m_window.DrawableSize().x, m_window.DrawableSize().y);
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport.x, viewport.y, size.x, size.y);
    }
    glViewport(viewport.x, viewport.y, size.x, size.y);
    glDisable(GL_STENCIL_TEST);
    glBlendEquation(GL_FUNC_ADD);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(~0u);
    glClearStencil(0);

    const std::size_t buildsBefore = m_resources.ProgramBuilds();
    BuildProgramsAhead(world);
    m_resources.ReleaseCompilerAfterBuilds();
    std::vector<MeshRenderer*> renderers;
    for (MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>())
        if (r->IsActiveAndEnabled()) renderers.push_back(r);

    std::vector<Camera*> cameras;
    for (Camera* c : world.FindObjectsOfType<Camera>())
        if (c->IsActiveAndEnabled()) cameras.push_back(c);
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });

    if (cameras.empty()) {
        // A black screen with no word is hard to tell from a hang: say it once, again after a camera came and went.
        if (!std::exchange(m_reportedNoCamera, true))
            Log::Error(ContentText("Scene \"{}\" has no active camera: nothing is rendered and the screen stays black",
                                   world.ActiveSceneName()));
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    }

    Light* light = nullptr;
    for (Light* l : world.FindObjectsOfType<Light>()) {
        if (l->IsActiveAndEnabled() && l->Type() == LightType::Directional) {
            light = l;
            break;
        }
    }
    if (light) {
        m_camera.lightDirection = glm::vec4(-light->GetTransform().Forward(), 0.0f);
        m_camera.lightColor = glm::vec4(glm::vec3(light->GetColor().ToVec4()) * light->Intensity(), 1.0f);
    } else {
        m_camera.lightDirection = {0.0f, 1.0f, 0.0f, 0.0f};
        m_camera.lightColor = glm::vec4(0.0f);
    }
    m_camera.ambient = RenderSettings::AmbientLight().ToVec4();
    const float t = static_cast<float>(Time::ElapsedTime());
    m_camera.time = {t / 20.0f, t, t * 2.0f, t * 3.0f};
    m_camera.screenParams = {static_cast<float>(size.x), static_cast<float>(size.y), 1.0f + 1.0f / static_cast<float>(size.x),
                             1.0f + 1.0f / static_cast<float>(size.y)};

    // The canvases are collected first so that the atlases of texts in new sizes bake while the
    // cameras draw (on a first frame, the slowest part of the screen's work).
    m_canvases.Clear();
    CanvasDrawer::Collect(world, m_canvases);
    ScreenRenderer::BakeFontsInBackground(m_canvases);
    ScreenRenderer::BakeFontsInBackground(m_overlay);

    if (!cameras.empty()) m_reportedNoCamera = false;
    for (const Camera* camera : cameras) RenderCamera(*camera, renderers, size);
    m_statistics.cameras = static_cast<int>(cameras.size());

    m_statistics.screenDrawCalls = m_screen.Draw(m_canvases, viewport.x, viewport.y, size.x, size.y, m_resources);
    m_statistics.screenDrawCalls += m_screen.Draw(m_overlay, viewport.x, viewport.y, size.x, size.y, m_resources);
    glDisable(GL_SCISSOR_TEST);
    *m_state = {};
    glBindVertexArray(0);
    m_resources.ReleaseCompilerAfterBuilds();
    // A frame that compiled programs also ran the driver's compilers for their first draws: code run
    // once, whose pages need not stay resident. The first such frame of the process ends its start,
    // whose loading and parsing code a ride doesn't run again either: then every object's pages go.
    if (m_resources.ProgramBuilds() != buildsBefore) {
        static std::atomic<bool> startDone{false};
        if (!startDone.exchange(true)) ResidentPages::DropCodePagesInBackground(ResidentPages::LoadedObjects());
        else m_window.DropDriverCodePages();
    }
    m_resources.CollectUnused();
}

void Renderer::BuildProgramsAhead(const World& world)
{
    // Every program the scene's renderers and the screen can ask for, hidden renderers and empty meshes
    // (particles before their first) included, built before the frame draws: the compiles come in one
    // burst, and the compiler's memory goes back before the draws' own allocations pile up.
    if (world.StructureVersion() == m_programsAheadFor) return;
    m_programsAheadFor = world.StructureVersion();
    auto build = [&](const Material* material) {
        if (material && material->GetShader()) m_resources.ProgramFor(material->GetShader(), KeywordMask(*material->GetShader(), *material));
    };
    for (const MeshRenderer* r : world.FindObjectsOfType<MeshRenderer>(true))
        for (const auto& material : r->SharedMaterials()) build(material.get());
    build(RenderSettings::Skybox().get());
    m_screen.Program(m_resources);
    m_screen.Program(m_resources, true);
}

void Renderer::RenderCamera(const Camera& camera, const std::vector<MeshRenderer*>& renderers, glm::ivec2 size)
{
    const glm::ivec4 viewport = m_window.Viewport();
    glViewport(viewport.x, viewport.y, size.x, size.y);
    const CameraClearFlags flags = camera.ClearFlags();
    if (flags != CameraClearFlags::Nothing) {
        // Depth and stencil share one buffer: clearing both at once is a plain fill, depth alone a masked one.
        GLbitfield mask = GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
        if (flags != CameraClearFlags::Depth) {
            const Color bg = camera.BackgroundColor();
            glClearColor(bg.r, bg.g, bg.b, bg.a);
            mask |= GL_COLOR_BUFFER_BIT;
        }
        glDepthMask(GL_TRUE);
        m_state->zWrite = 1;
        glClear(mask);
    }

    m_camera.view = camera.WorldToCameraMatrix();
    m_camera.projection = camera.ProjectionMatrix();
    m_camera.viewProjection = m_camera.projection * m_camera.view;
    m_camera.inverseViewProjection = glm::inverse(m_camera.viewProjection);
    m_camera.position = camera.GetTransform().Position();
    m_camera.projectionParams = {1.0f, camera.NearClipPlane(), camera.FarClipPlane(), 1.0f / camera.FarClipPlane()};
    const glm::vec3 forward = camera.GetTransform().Forward();
    const auto planes = FrustumPlanes(m_camera.viewProjection);

    std::vector<DrawItem> items;
    items.reserve(renderers.size());
    for (MeshRenderer* r : renderers) {
        const MeshFilter* filter = r->GetComponent<MeshFilter>();
        if (!filter || !filter->SharedMesh() || filter->SharedMesh()->VertexCount() == 0) continue;
        const auto& mesh = filter->SharedMesh();
        const glm::mat4 model = r->GetTransform().LocalToWorldMatrix();
        const Bounds box = mesh->Bounds().Transformed(model);
        const auto& materials = r->SharedMaterials();
        const Material* fallback = materials.empty() ? Material::Default().get() : nullptr;
        const int subMeshes = fallback ? mesh->SubMeshCount() : std::min(mesh->SubMeshCount(), static_cast<int>(materials.size()));
        if (subMeshes == 0) continue;
        if (OutsideFrustum(planes, box)) {
            m_statistics.culled += subMeshes;
            continue;
        }
        const float depth = glm::dot(box.center - m_camera.position, forward);
        for (int s = 0; s < subMeshes; ++s) {
            const Material* material = fallback ? fallback : materials[static_cast<std::size_t>(s)].get();
            if (!material || !material->GetShader()) continue;
            items.push_back({mesh, s, material, model, material->RenderQueue(), depth});
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        // Opaque queues nearest first, so that the depth test rejects hidden pixels before shading them.
        if (a.queue <= LastOpaqueQueue) return a.depth < b.depth;
        return a.depth > b.depth;
    });

    std::size_t i = 0;
    for (; i < items.size() && items[i].queue <= LastOpaqueQueue; ++i) Draw(items[i]);
    const auto& sky = RenderSettings::Skybox();
    if (flags == CameraClearFlags::Skybox && sky && sky->GetShader()) DrawSky(*sky);
    for (; i < items.size(); ++i) Draw(items[i]);
}

void Renderer::ApplyState(const Material& material)
{
    const ShaderRenderState& state = material.GetShader()->RenderState();
    auto factor = [&](const BlendFactor& f) {
        if (f.propertyId < 0) return f.constant;
        const ShaderValue* v = Resolve(f.propertyId, material);
        return v ? static_cast<int>(std::lround(v->vector.x)) : f.constant;
    };
    const int src = factor(state.blendSrc), dst = factor(state.blendDst);
    if (src != m_state->blendSrc || dst != m_state->blendDst) {
        if (src == 1 && dst == 0) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(BlendFactorGl(src), BlendFactorGl(dst));
        }
        m_state->blendSrc = src;
        m_state->blendDst = dst;
    }
    if (m_state->zWrite != static_cast<int>(state.zWrite)) {
        glDepthMask(state.zWrite ? GL_TRUE : GL_FALSE);
        m_state->zWrite = state.zWrite;
    }
    if (m_state->zTest != static_cast<int>(state.zTest)) {
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(CompareGl(state.zTest));
        m_state->zTest = static_cast<int>(state.zTest);
    }
    if (m_state->cull != static_cast<int>(state.cull)) {
        if (state.cull == CullMode::Off) {
            glDisable(GL_CULL_FACE);
        } else {
            glEnable(GL_CULL_FACE);
            glCullFace(state.cull == CullMode::Back ? GL_BACK : GL_FRONT);
        }
        m_state->cull = static_cast<int>(state.cull);
    }
}

void Renderer::ApplyMaterial(const GlProgram& program, const Material& material)
{
    for (const GlProgram::Uniform& u : program.Uniforms()) {
        const ShaderValue* v = Resolve(u.propertyId, material);
        const glm::vec4 x = v ? v->vector : glm::vec4(0.0f);
        switch (u.type) {
        case GL_FLOAT: glUniform1f(u.location, x.x); break;
        case GL_FLOAT_VEC2: glUniform2f(u.location, x.x, x.y); break;
        case GL_FLOAT_VEC3: glUniform3f(u.location, x.x, x.y, x.z); break;
        case GL_FLOAT_VEC4: glUniform4f(u.location, x.x, x.y, x.z, x.w); break;
        case GL_INT:
        case GL_BOOL: glUniform1i(u.location, static_cast<int>(std::lround(x.x))); break;
        case GL_SAMPLER_2D: {
            const std::shared_ptr<Texture2D> texture = ResolveTexture(u.propertyId, material);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_2D, m_resources.TextureFor(texture).Id());
            break;
        }
        case GL_SAMPLER_3D: {
            const std::shared_ptr<Texture2D> texture = ResolveTexture(u.propertyId, material);
            glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.unit));
            glBindTexture(GL_TEXTURE_3D, m_resources.VolumeTextureFor(texture).Id());
            break;
        }
        default: break;
        }
    }
}

void Renderer::Draw(const DrawItem& item)
{
    const auto& shader = item.material->GetShader();
    const GlProgram* program = m_resources.ProgramFor(shader, KeywordMask(*shader, *item.material));
    if (!program && m_errorShader) program = m_resources.ProgramFor(m_errorShader, 0);
    if (!program) return;
    const GlMesh& mesh = m_resources.MeshFor(item.mesh);
    const GlMesh::Range& range = mesh.SubMesh(item.subMesh);
    if (range.count == 0) return;

    if (m_state->program != program->Id()) {
        glUseProgram(program->Id());
        m_state->program = program->Id();
    }
    ApplyState(*item.material);
    auto matrix = [&](GlProgram::Builtin b, const glm::mat4& m) {
        if (int loc = program->BuiltinLocation(b); loc >= 0) glUniformMatrix4fv(loc, 1, GL_FALSE, glm::value_ptr(m));
    };
    auto vector = [&](GlProgram::Builtin b, const glm::vec4& v) {
        if (int loc = program->BuiltinLocation(b); loc >= 0) glUniform4fv(loc, 1, glm::value_ptr(v));
    };
    matrix(GlProgram::ObjectToWorld, item.model);
    if (program->BuiltinLocation(GlProgram::WorldToObject) >= 0) matrix(GlProgram::WorldToObject, glm::inverse(item.model));
    matrix(GlProgram::MatrixV, m_camera.view);
    matrix(GlProgram::MatrixP, m_camera.projection);
    matrix(GlProgram::MatrixVP, m_camera.viewProjection);
    matrix(GlProgram::MatrixInvVP, m_camera.inverseViewProjection);
    matrix(GlProgram::MatrixMVP, m_camera.viewProjection * item.model);
    if (int loc = program->BuiltinLocation(GlProgram::WorldSpaceCameraPos); loc >= 0) glUniform3fv(loc, 1, glm::value_ptr(m_camera.position));
    vector(GlProgram::Time, m_camera.time);
    vector(GlProgram::ScreenParams, m_camera.screenParams);
    vector(GlProgram::ProjectionParams, m_camera.projectionParams);
    vector(GlProgram::LightDirection, m_camera.lightDirection);
    vector(GlProgram::LightColor, m_camera.lightColor);
    vector(GlProgram::AmbientColor, m_camera.ambient);
    ApplyMaterial(*program, *item.material);

    mesh.Bind();
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.count), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)));
    ++m_statistics.drawCalls;
    m_statistics.triangles += static_cast<int>(range.count / 3);
}

void Renderer::DrawSky(const Material& sky)
{
    DrawItem item;
    item.mesh = m_skyMesh;
    item.material = &sky;
    Draw(item);
}

FrameImage Renderer::CaptureFrame() const
{
    const glm::ivec2 size = m_window.DrawableSize();
    return FrameImage::ReadFramebuffer(size.x, size.y);
}

}  // namespace Engine
