#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/FrameImage.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/ShaderGlobals.h"
#include "engine/render/Window.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {

/// Process-wide render settings back at their defaults, so that tests don't see each other's globals.
inline void ResetRenderState()
{
    ShaderGlobals::Clear();
    RenderSettings::Reset();
    RenderSettings::SetAmbientLight(Color(0, 0, 0, 1));
}

/// A headless world with a renderer drawing into one offscreen surface (180 x 320, portrait) shared by
/// the whole test program. Tests skip when the machine can't make a GLES 3.0 context.
class OffscreenRenderTest : public ::testing::Test {
protected:
    static constexpr int Width = 180;
    static constexpr int Height = 320;

    static void SetUpTestSuite()
    {
        if (s_window || s_failed) return;
        // Kept open until the process ends: closing it unloads the GL driver, whose own unfreed
        // allocations the leak checker could then no longer tell apart from ours.
        auto window = std::make_unique<Window>();
        WindowSettings settings;
        settings.offscreen = true;
        settings.width = Width;
        settings.height = Height;
        std::string error;
        if (window->Open(settings, error)) {
            s_window = window.release();
        } else {
            s_failed = true;
            s_error = error;
        }
    }

    void SetUp() override
    {
        if (!s_window) GTEST_SKIP() << "no offscreen GLES 3.0 context: " << s_error;
        m_headless = std::make_unique<HeadlessWorld>();
        RegisterRenderTypes();
        ResetRenderState();
        s_window->SyncScreen();
        m_renderer = &m_headless->GetWorld().AddSystem(std::make_unique<Renderer>(*s_window));
    }

    void TearDown() override
    {
        m_headless.reset();
        ResetRenderState();
    }

    World& GetWorld() { return m_headless->GetWorld(); }
    static Window& SharedWindow() { return *s_window; }
    MemoryLogSink& Log() { return m_headless->Log(); }
    Renderer& GetRenderer() { return *m_renderer; }

    /// A camera at `position` looking along +Z that clears to `background`.
    Camera* AddCamera(const glm::vec3& position = {0, 0, -3}, const Color& background = Color(0, 0, 1, 1))
    {
        GameObject* object = GetWorld().CreateGameObject("Camera");
        object->GetTransform().SetPosition(position);
        auto* camera = object->AddComponent<Camera>();
        camera->SetClearFlags(CameraClearFlags::SolidColor);
        camera->SetBackgroundColor(background);
        return camera;
    }

    /// A primitive drawn with `material` at `position`.
    GameObject* AddShape(PrimitiveType type, std::shared_ptr<Material> material, const glm::vec3& position = {0, 0, 0})
    {
        GameObject* object = Primitives::CreatePrimitive(GetWorld(), type);
        object->GetComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
        object->GetTransform().SetPosition(position);
        return object;
    }

    /// Runs one frame and reads it back.
    FrameImage Frame()
    {
        m_headless->Step();
        return m_renderer->CaptureFrame();
    }

    static std::shared_ptr<Shader> ShaderFromSource(const std::string& name, const std::string& source)
    {
        std::string error;
        auto shader = Shader::FromSource(name, source, error);
        EXPECT_TRUE(shader) << error;
        return shader;
    }

private:
    static inline Window* s_window = nullptr;
    static inline bool s_failed = false;
    static inline std::string s_error;
    std::unique_ptr<HeadlessWorld> m_headless;
    Renderer* m_renderer = nullptr;
};

/// Pixel colours compare per channel within `tolerance` of 255 steps.
inline ::testing::AssertionResult ColorNear(const Color& actual, const Color& expected, float tolerance = 3.0f / 255.0f)
{
    const float d[4] = {actual.r - expected.r, actual.g - expected.g, actual.b - expected.b, actual.a - expected.a};
    for (float c : d) {
        if (c > tolerance || c < -tolerance) {
            return ::testing::AssertionFailure()
                   << "got (" << actual.r * 255 << ", " << actual.g * 255 << ", " << actual.b * 255 << ", " << actual.a * 255
                   << "), expected (" << expected.r * 255 << ", " << expected.g * 255 << ", " << expected.b * 255 << ", "
                   << expected.a * 255 << ")";
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace Engine::Testing
