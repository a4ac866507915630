/*
 * Runs particle systems in a headless world and checks their counts, motion, timing, repeatability
 * and the mesh they build. Make turns a snippet of JSON fields into a live component through the
 * scene loader, so the tests set it up the way content does. Particles then come from the emission
 * rate or from a direct Emit, world.Step ages and moves them, and BuildMesh turns the live ones
 * into quads for a given view rotation. Expected numbers follow from frames of 1/60 s, so 30 steps
 * are half a second.
 */
#include <cmath>
#include <string>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/particles/ParticleSystem.h"
#include "engine/random/Random.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "tests/support/HeadlessWorld.h"

namespace Engine::Testing {
namespace {

/// A headless world with one particle system read from content text (fields over the defaults).
class ParticleSystemTest : public ::testing::Test {
protected:
    // Registration comes before any call of Make, as the loader has to find the component by the
    // "type" name in the document.
    void SetUp() override
    {
        RegisterRenderTypes();
        RegisterType<ParticleSystem>("ParticleSystem");
    }
    // The fields are pasted behind the "type" member, so they are written without a leading comma,
    // and an empty string leaves the defaults. The position is set after Instantiate and not
    // through the document.
    ParticleSystem& Make(const std::string& fields, const glm::vec3& at = {0, 0, 0})
    {
        std::string error;
        auto scene = SceneLoader::LoadDocument(
            nlohmann::json::parse(R"({ "objects": [{ "name": "Fx", "components": [{ "type": "ParticleSystem")" +
                                  (fields.empty() ? "" : ", " + fields) + "}] }] }"),
            "Fx", error);
        // gtest's ASSERT macros need a function returning void, so a failed load is thrown, with
        // the loader's message, to end the test.
        if (!scene) throw AssertionFailure(error);
        GameObject* object = world.GetWorld().Instantiate(*scene->roots.front());
        object->GetTransform().SetPosition(at);
        return *object->GetComponent<ParticleSystem>();
    }

    HeadlessWorld world;
};

TEST_F(ParticleSystemTest, EmissionFollowsTheRateAndParticlesEndAfterTheirLifetime)
{
    ParticleSystem& fx = Make(R"("m_emitting": true, "m_rate": 30, "m_lifetimeMin": 0.5, "m_lifetimeMax": 0.5)");
    world.Step(15);  // 0.25 s
    // 30 a second for 0.25 s makes 7.5, which no count can equal; the tolerance accepts 7 or 8.
    EXPECT_NEAR(static_cast<double>(fx.ParticleCount()), 7.5, 1.0);
    world.Step(45);  // 1 s in: those older than 0.5 s are gone
    // Once the first particles expire the count settles at rate times lifetime: 30 * 0.5 = 15.
    EXPECT_NEAR(static_cast<double>(fx.ParticleCount()), 15.0, 1.0);
    for (const auto& p : fx.Particles()) EXPECT_LT(p.age, 0.5f);
    fx.SetEmitting(false);
    // The lifetime is 30 frames; one more keeps rounding in the summed frame times from deciding
    // the result.
    world.Step(31);
    EXPECT_EQ(fx.ParticleCount(), 0u) << "the live ones played out";
}

TEST_F(ParticleSystemTest, ABurstPastTheLimitKeepsTheNewestAndDisablingClears)
{
    ParticleSystem& fx = Make(R"("m_maxParticles": 10, "m_lifetimeMin": 5, "m_lifetimeMax": 5)");
    fx.Emit(6);
    // Gives the first batch an age above 0, by which the loop below tells it from the second
    // batch, still at age 0. The lifetime of 5 s keeps either from expiring.
    world.Step(6);
    fx.Emit(6);
    ASSERT_EQ(fx.ParticleCount(), 10u);
    int older = 0;
    for (const auto& p : fx.Particles()) older += p.age > 0.0f ? 1 : 0;
    EXPECT_EQ(older, 4) << "the two oldest made room";
    fx.GetGameObject().SetActive(false);
    EXPECT_EQ(fx.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesFlyInWorldSpaceAlongTheObjectsDirection)
{
    // Straight up the object's local +Z turned to world +X, at exactly 2 m/s, no spread.
    ParticleSystem& fx = Make(R"("m_speedMin": 2, "m_speedMax": 2, "m_spread": 0, "m_direction": [0, 0, 1],
                                 "m_lifetimeMin": 10, "m_lifetimeMax": 10)",
                              {1, 0, 0});
    fx.GetTransform().SetRotation(glm::quat(glm::radians(glm::vec3(0, 90, 0))));
    fx.Emit(1);
    fx.GetTransform().SetPosition({50, 0, 0});  // moving the emitter leaves the particle be
    world.Step(30);
    ASSERT_EQ(fx.ParticleCount(), 1u);
    const glm::vec3 at = fx.Particles()[0].position;
    // The start at 1 plus 2 m/s for half a second gives 2; a particle that followed its emitter
    // would be near 51.
    EXPECT_NEAR(at.x, 1.0f + 2.0f * 0.5f, 1e-3f);
    EXPECT_NEAR(at.y, 0.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, GravityAndDragShapeTheFlight)
{
    // This particle starts at rest and feels only gravity, the next one only drag, so each result
    // shows one effect. The second leaves gravity and direction at their defaults, and its check
    // counts on upward flight without gravity.
    ParticleSystem& fx = Make(R"("m_speedMin": 0, "m_speedMax": 0, "m_gravity": [0, -10, 0], "m_lifetimeMin": 10, "m_lifetimeMax": 10)");
    ParticleSystem& slowed = Make(R"("m_speedMin": 4, "m_speedMax": 4, "m_spread": 0, "m_drag": 2, "m_lifetimeMin": 10, "m_lifetimeMax": 10)");
    fx.Emit(1);
    slowed.Emit(1);
    world.Step(60);
    EXPECT_NEAR(fx.Particles()[0].velocity.y, -10.0f, 1e-3f);
    // Stepping by 1/60 s gives about -5.08 if the velocity is advanced before the position and
    // -4.92 the other way round; both fit the tolerance.
    EXPECT_NEAR(fx.Particles()[0].position.y, -5.0f, 0.2f) << "about g t^2 / 2 after a second";
    // 4 * exp(-2) is about 0.541. The tight tolerance asks for true exponential decay: a factor of
    // 1 - 2/60 per frame would end near 0.523.
    EXPECT_NEAR(slowed.Particles()[0].velocity.y, 4.0f * std::exp(-2.0f), 1e-3f);
}

TEST_F(ParticleSystemTest, ScaledTimeFreezesWithTheGameAndUnscaledGoesOn)
{
    ParticleSystem& scaled = Make(R"("m_emitting": true, "m_rate": 60)");
    ParticleSystem& unscaled = Make(R"("m_emitting": true, "m_rate": 60, "m_unscaledTime": true)");
    Time::SetTimeScale(0.0f);
    world.Step(30);
    EXPECT_EQ(scaled.ParticleCount(), 0u);
    EXPECT_NEAR(static_cast<double>(unscaled.ParticleCount()), 30.0, 1.0);
    // The scale is set through a static function, not on this world, so the test puts it back
    // itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, EffectsRepeatBySeedAndLeaveTheGamesRandomNumbersAlone)
{
    // Reads the first value that follows seed 42, then rewinds. Had creating or emitting particles
    // drawn from Random, the later Value() would differ.
    Random::InitState(42);
    const float expected = Random::Value();
    Random::InitState(42);
    ParticleSystem& a = Make(R"("m_seed": 9, "m_spread": 90, "m_radius": 1, "m_palette": [[1,0,0,1],[0,1,0,1],[0,0,1,1]])");
    ParticleSystem& b = Make(R"("m_seed": 9, "m_spread": 90, "m_radius": 1, "m_palette": [[1,0,0,1],[0,1,0,1],[0,0,1,1]])");
    // Has another seed and no palette, so only its velocity is compared with that of `a`.
    ParticleSystem& c = Make(R"("m_seed": 10, "m_spread": 90, "m_radius": 1)");
    a.Emit(50);
    b.Emit(50);
    c.Emit(50);
    EXPECT_EQ(Random::Value(), expected) << "the game's sequence did not move";
    int colours[3] = {};
    for (std::size_t i = 0; i < 50; ++i) {
        EXPECT_EQ(a.Particles()[i].position, b.Particles()[i].position);
        EXPECT_EQ(a.Particles()[i].velocity, b.Particles()[i].velocity);
        EXPECT_EQ(a.Particles()[i].color, b.Particles()[i].color);
        // The palette is pure red, green and blue, so a channel above 0.5 names the entry: red
        // counts as 0, green as 1 and the rest as 2.
        colours[a.Particles()[i].color.r > 0.5f ? 0 : a.Particles()[i].color.g > 0.5f ? 1 : 2]++;
    }
    // An even pick would give about 17 of 50 each; the bound of 5 leaves room for chance, and the
    // fixed seed makes the draw repeatable.
    for (int n : colours) EXPECT_GT(n, 5) << "every palette colour is picked";
    EXPECT_NE(a.Particles()[0].velocity, c.Particles()[0].velocity);
}

TEST_F(ParticleSystemTest, TheDrawnMeshHasOneQuadPerParticleFacingTheViewAndFading)
{
    // m_endSize acts as a factor on m_size: 0.5 * 3 = 1.5 at the end of life, hence 1.0 at half of
    // it.
    ParticleSystem& fx = Make(R"("m_speedMin": 0, "m_speedMax": 0, "m_size": 0.5, "m_endSize": 3, "m_lifetimeMin": 1,
                                 "m_lifetimeMax": 1, "m_color": [1, 0, 0, 1], "m_endColor": [0, 0, 1, 0])",
                              {0, 0, 5});
    // The document asked for a ParticleSystem alone, so the renderer and its material must come
    // along with it.
    const auto* renderer = fx.GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
    EXPECT_EQ(renderer->SharedMaterials()[0]->GetShader()->Name(), "Particle");
    EXPECT_TRUE(world.Log().Lines().empty());
    fx.Emit(3);
    world.Step(30);  // half their life
    const glm::quat view = glm::quat(glm::radians(glm::vec3(0, 90, 0)));  // looking along +X
    fx.BuildMesh(view);
    const Mesh& mesh = *fx.DrawnMesh();
    // Three particles with four corners each make 12 vertices; two triangles per quad make 3 * 2 *
    // 3 = 18 indices.
    ASSERT_EQ(mesh.VertexCount(), 12);
    EXPECT_EQ(mesh.GetTriangles(0).size(), 18u);
    const glm::vec3 forward = view * glm::vec3(0, 0, 1);
    for (int q = 0; q < 3; ++q) {
        const auto& v = mesh.Vertices();
        // The corners of quad q start at index 4q. `a` and `b` are its diagonals, which are
        // perpendicular in a square and sqrt(2) long for a side of 1.
        const glm::vec3 a = v[q * 4 + 2] - v[q * 4], b = v[q * 4 + 3] - v[q * 4 + 1];
        EXPECT_NEAR(glm::dot(a, forward), 0.0f, 1e-5f) << "in the view plane";
        EXPECT_NEAR(glm::length(a), std::sqrt(2.0f), 1e-3f) << "1 m wide halfway from 0.5 to 1.5";
        EXPECT_NEAR(glm::dot(a, b), 0.0f, 1e-4f);
        const Color c = mesh.Colors()[static_cast<std::size_t>(q * 4)];
        EXPECT_NEAR(c.r, 0.5f, 0.01f);
        EXPECT_NEAR(c.b, 0.5f, 0.01f);
        EXPECT_NEAR(c.a, 0.5f, 0.01f);
    }
    // Opposite corners cancel out around the centre. The object stands at z = 5, so vertices in
    // world space would add up to 10.
    EXPECT_NEAR(mesh.Vertices()[0].z + mesh.Vertices()[2].z, 0.0f, 1e-4f) << "around the object's own origin";
    // 61 frames in all outlast the lifetime of 1 s, and rebuilding must then empty the mesh rather
    // than keep its 12 vertices.
    world.Step(31);
    fx.BuildMesh(view);
    EXPECT_EQ(fx.DrawnMesh()->VertexCount(), 0);
}

}  // namespace
}  // namespace Engine::Testing
