#include "game/track/TrackGeometry.h"

#include <algorithm>
#include <cmath>

namespace Game {
namespace {

const Engine::Color Asphalt{0.27f, 0.27f, 0.30f, 1.0f};
const Engine::Color RampDeck{0.86f, 0.56f, 0.22f, 1.0f};
const Engine::Color Embankment{0.74f, 0.70f, 0.64f, 1.0f};
const Engine::Color Dash{0.95f, 0.95f, 0.9f, 1.0f};
const Engine::Color KerbRed{0.85f, 0.15f, 0.12f, 1.0f};
const Engine::Color KerbWhite{0.95f, 0.95f, 0.95f, 1.0f};
const Engine::Color Steel{0.62f, 0.65f, 0.70f, 1.0f};
const Engine::Color Grass{0.36f, 0.62f, 0.30f, 1.0f};
const Engine::Color Water{0.22f, 0.45f, 0.78f, 1.0f};
const Engine::Color ConeOrange{1.0f, 0.45f, 0.05f, 1.0f};
const Engine::Color GateBlue{0.15f, 0.3f, 0.85f, 1.0f};

/// How deep the road's sides reach below the ground, so no seam shows where they meet it.
constexpr float Footing = 1.0f;
/// The longest stretch of road drawn as one quad along a curved piece.
constexpr float CurveStep = 0.25f;
constexpr float KerbWidth = 0.35f;
constexpr float KerbHeight = 0.06f;

bool Curved(TrackPieceKind kind) { return kind == TrackPieceKind::Slope || kind == TrackPieceKind::RampUp || kind == TrackPieceKind::Landing; }

/// The Z values at which a road piece is cut into quads.
std::vector<float> Cuts(const TrackPiece& piece)
{
    const float step = Curved(piece.kind) ? CurveStep : 1.0f;
    const int count = std::max(1, static_cast<int>(std::ceil(piece.Length() / step)));
    std::vector<float> cuts;
    for (int i = 0; i <= count; ++i) cuts.push_back(piece.startZ + piece.Length() * static_cast<float>(i) / static_cast<float>(count));
    return cuts;
}

/// Whether the road ends at the piece's start or end (the track's ends, or a gap's edge).
bool OpenBefore(const TrackLayout& layout, const TrackPiece& piece)
{
    return piece.index == 0 || !layout.Pieces()[piece.index - 1].HasRoad();
}
bool OpenAfter(const TrackLayout& layout, const TrackPiece& piece)
{
    return piece.index + 1 == static_cast<int>(layout.Pieces().size()) || !layout.Pieces()[piece.index + 1].HasRoad();
}

/// The face closing the road's body at `z`, facing `dir` (-1 back, +1 forward).
void Cap(TrackMeshBuilder& mesh, float halfWidth, float z, float top, float bottom, float dir, const Engine::Color& color)
{
    mesh.Quad({-halfWidth, bottom, z}, {halfWidth, bottom, z}, {halfWidth, top, z}, {-halfWidth, top, z}, {0, 0, dir}, color);
}

}  // namespace

float TrackRandom::Value()
{
    // splitmix64
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    return static_cast<float>(z >> 40) / static_cast<float>(1ull << 24);
}

namespace TrackGeometry {

void BuildRoad(const TrackLayout& layout, float width, TrackMeshBuilder& visual, TrackMeshBuilder& collision)
{
    const float h = width * 0.5f;
    const float bottom = layout.GroundHeight() - Footing;
    for (const TrackPiece& piece : layout.Pieces()) {
        if (!piece.HasRoad()) continue;
        const bool ramp = piece.kind == TrackPieceKind::RampUp || piece.kind == TrackPieceKind::Landing;
        const Engine::Color& deck = ramp ? RampDeck : Asphalt;
        // The centre line's dashes, before the deck under them (as the kerbs below).
        if (piece.kind == TrackPieceKind::Straight || piece.kind == TrackPieceKind::Slope) {
            for (float z = piece.startZ + 1.0f; z + 1.5f < piece.endZ; z += 4.0f) {
                const float ya = piece.HeightAt(z) + 0.01f, yb = piece.HeightAt(z + 1.5f) + 0.01f;
                visual.Quad({-0.08f, ya, z}, {0.08f, ya, z}, {0.08f, yb, z + 1.5f}, {-0.08f, yb, z + 1.5f}, {0, 1, 0}, Dash);
            }
        }
        const std::vector<float> cuts = Cuts(piece);
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            const float z0 = cuts[i], z1 = cuts[i + 1];
            const float y0 = piece.HeightAt(z0), y1 = piece.HeightAt(z1);
            const glm::vec3 up = glm::normalize(glm::vec3(0.0f, z1 - z0, -(y1 - y0)));
            const glm::vec3 a{-h, y0, z0}, b{h, y0, z0}, c{h, y1, z1}, d{-h, y1, z1};
            // Kerbs along both edges, a thin strip just above the road, red and white by the metre. Their
            // tops come before the deck they lie over, so the deck's pixels under them fail the depth
            // test instead of being shaded and covered; their inner faces, which meet the deck along a
            // line, still come after it.
            const Engine::Color& kerb = static_cast<int>(std::floor(z0)) % 2 == 0 ? KerbRed : KerbWhite;
            const glm::vec3 lift{0.0f, KerbHeight, 0.0f};
            for (float side : {-1.0f, 1.0f}) {
                const float outer = side * h, inner = side * (h - KerbWidth);
                visual.Quad(glm::vec3(inner, y0, z0) + lift, glm::vec3(outer, y0, z0) + lift, glm::vec3(outer, y1, z1) + lift,
                            glm::vec3(inner, y1, z1) + lift, up, kerb);
            }
            visual.Quad(a, b, c, d, up, deck);
            if (Curved(piece.kind)) collision.Quad(a, b, c, d, up, deck);
            visual.Quad({-h, bottom, z0}, {-h, bottom, z1}, d, a, {-1, 0, 0}, Embankment);
            visual.Quad({h, bottom, z0}, {h, bottom, z1}, c, b, {1, 0, 0}, Embankment);
            for (float side : {-1.0f, 1.0f}) {
                const float inner = side * (h - KerbWidth);
                visual.Quad({inner, y0, z0}, {inner, y1, z1}, glm::vec3(inner, y1, z1) + lift, glm::vec3(inner, y0, z0) + lift,
                            {-side, 0, 0}, kerb);
            }
            // Rails where the road stands well above the ground.
            if (std::max(y0, y1) - layout.GroundHeight() > 0.6f) {
                for (float side : {-1.0f, 1.0f}) {
                    const float x = side * (h + 0.05f);
                    visual.Quad({x, y0 + 0.8f, z0}, {x, y1 + 0.8f, z1}, {x, y1 + 1.0f, z1}, {x, y0 + 1.0f, z0}, {side, 0, 0}, Steel);
                    visual.Quad({x, y0 + 0.8f, z0}, {x, y1 + 0.8f, z1}, {x, y1 + 1.0f, z1}, {x, y0 + 1.0f, z0}, {-side, 0, 0}, Steel);
                    // A post every two metres.
                    if (std::floor(z0 / 2.0f) != std::floor(z1 / 2.0f)) visual.Box({x, y1 + 0.45f, z1}, {0.1f, 0.9f, 0.1f}, Steel);
                }
            }
        }
        if (!Curved(piece.kind)) {
            // Flat road collides as one quad: every inner edge of a triangle mesh is a bump for a wheel.
            collision.Quad({-h, piece.startY, piece.startZ}, {h, piece.startY, piece.startZ}, {h, piece.endY, piece.endZ},
                           {-h, piece.endY, piece.endZ}, {0, 1, 0}, deck);
        }
        if (OpenBefore(layout, piece)) {
            Cap(visual, h, piece.startZ, piece.startY, bottom, -1.0f, Embankment);
            Cap(collision, h, piece.startZ, piece.startY, bottom, -1.0f, Embankment);
        }
        if (OpenAfter(layout, piece)) {
            Cap(visual, h, piece.endZ, piece.endY, bottom, 1.0f, Embankment);
            Cap(collision, h, piece.endZ, piece.endY, bottom, 1.0f, Embankment);
        }
    }
}

void BuildFinishGate(const TrackLayout& layout, float width, TrackMeshBuilder& gate)
{
    const TrackPiece& finish = layout.Pieces().back();
    const float z = finish.startZ, y = finish.startY;
    const float h = width * 0.5f + 0.6f;
    for (float side : {-1.0f, 1.0f}) gate.Box({side * h, y + 2.25f, z}, {0.3f, 4.5f, 0.3f}, GateBlue);
    // The banner: a chequered band, two rows of squares, drawn on both faces.
    const int columns = static_cast<int>(std::round(2.0f * h / 0.5f));
    const float cell = 2.0f * h / static_cast<float>(columns);
    for (int row = 0; row < 2; ++row) {
        for (int col = 0; col < columns; ++col) {
            const Engine::Color& color = (row + col) % 2 == 0 ? KerbWhite : Engine::Color{0.08f, 0.08f, 0.1f, 1.0f};
            const float x0 = -h + cell * static_cast<float>(col), x1 = x0 + cell;
            const float y0 = y + 3.6f + 0.45f * static_cast<float>(row), y1 = y0 + 0.45f;
            for (float face : {-1.0f, 1.0f}) {
                const float zf = z + face * 0.06f;
                gate.Quad({x0, y0, zf}, {x1, y0, zf}, {x1, y1, zf}, {x0, y1, zf}, {0, 0, face}, color);
            }
        }
    }
    // A chequered line across the road at the finish.
    for (int col = 0; col < columns; ++col) {
        const float x0 = -h + 0.6f + (2.0f * (h - 0.6f)) * static_cast<float>(col) / static_cast<float>(columns);
        const float x1 = -h + 0.6f + (2.0f * (h - 0.6f)) * static_cast<float>(col + 1) / static_cast<float>(columns);
        for (int row = 0; row < 2; ++row) {
            const Engine::Color& color = (row + col) % 2 == 0 ? KerbWhite : Engine::Color{0.08f, 0.08f, 0.1f, 1.0f};
            const float za = z - 0.4f + 0.4f * static_cast<float>(row);
            gate.Quad({x0, y + 0.015f, za}, {x1, y + 0.015f, za}, {x1, y + 0.015f, za + 0.4f}, {x0, y + 0.015f, za + 0.4f}, {0, 1, 0}, color);
        }
    }
}

void BuildGround(const TrackLayout& layout, TrackMeshBuilder& ground)
{
    const float y = layout.GroundHeight() - 0.02f;
    const float z0 = -80.0f, z1 = layout.Length() + 160.0f;
    // In strips along Z so the far end of a long plane does not stretch across the fog in one triangle.
    for (float z = z0; z < z1; z += 20.0f) {
        const float ze = std::min(z + 20.0f, z1);
        ground.Quad({-160.0f, y, z}, {160.0f, y, z}, {160.0f, y, ze}, {-160.0f, y, ze}, {0, 1, 0}, Grass);
    }
    for (const TrackPiece& piece : layout.Pieces()) {
        if (piece.HasRoad()) continue;
        const float yw = y + 0.03f;
        ground.Quad({-160.0f, yw, piece.startZ + 0.6f}, {160.0f, yw, piece.startZ + 0.6f}, {160.0f, yw, piece.endZ - 0.6f},
                    {-160.0f, yw, piece.endZ - 0.6f}, {0, 1, 0}, Water);
    }
}

void BuildDressing(const TrackLayout& layout, float width, std::uint32_t seed, TrackMeshBuilder& dressing,
                   std::vector<TreePlacement>& trees)
{
    TrackRandom random(seed);
    const float h = width * 0.5f;
    const float ground = layout.GroundHeight();
    const float start = -40.0f, end = layout.Length() + 80.0f;
    auto overWater = [&](float z, float margin) {
        for (const TrackPiece& piece : layout.Pieces())
            if (!piece.HasRoad() && z > piece.startZ - margin && z < piece.endZ + margin) return true;
        return false;
    };

    // Lamp poles on the left, evenly spaced with a little jitter (the side camera looks from the right).
    for (float z = start + 6.0f; z < end; z += 14.0f) {
        const float zp = z + random.Range(-1.5f, 1.5f);
        if (overWater(zp, 1.0f)) continue;
        const float x = -(h + 1.6f);
        const float top = std::max(ground, layout.SurfaceAt(zp)) + 5.5f;
        dressing.Box({x, (ground + top) * 0.5f, zp}, {0.16f, top - ground, 0.16f}, Steel);
        dressing.Box({x + 0.7f, top - 0.05f, zp}, {1.4f, 0.12f, 0.16f}, Steel);
        dressing.Box({x + 1.3f, top - 0.2f, zp}, {0.4f, 0.15f, 0.3f}, Engine::Color{1.0f, 0.95f, 0.7f, 1.0f});
    }
    // Cones along the start and the finish, and a few at random beside the road.
    auto cone = [&](float x, float z) {
        dressing.Cone({x, ground, z}, 0.25f, 0.7f, 6, ConeOrange);
        dressing.Box({x, ground + 0.03f, z}, {0.55f, 0.06f, 0.55f}, ConeOrange);
    };
    for (float side : {-1.0f, 1.0f}) {
        for (int i = 0; i < 4; ++i) cone(side * (h + 0.7f), -6.0f + 2.0f * static_cast<float>(i));
        for (int i = 0; i < 4; ++i) cone(side * (h + 0.7f), layout.Pieces().back().startZ + 2.0f + 2.0f * static_cast<float>(i));
    }
    for (int i = 0; i < 6; ++i) {
        const float z = random.Range(0.0f, layout.Length());
        const float x = (random.Value() < 0.5f ? -1.0f : 1.0f) * (h + random.Range(0.8f, 2.5f));
        if (!overWater(z, 1.0f) && layout.SurfaceAt(z) - ground < 0.2f) cone(x, z);
    }
    // Buildings far out on both sides, pastel boxes with rows of windows.
    for (float side : {-1.0f, 1.0f}) {
        for (float z = start; z < end + 40.0f; z += random.Range(14.0f, 24.0f)) {
            const float x = side * random.Range(34.0f, 60.0f);
            const glm::vec3 size{random.Range(8.0f, 14.0f), random.Range(7.0f, 22.0f), random.Range(8.0f, 12.0f)};
            const Engine::Color wall{random.Range(0.6f, 0.95f), random.Range(0.55f, 0.9f), random.Range(0.55f, 0.85f), 1.0f};
            dressing.Box({x, ground + size.y * 0.5f, z}, size, wall, Engine::Color{0.4f, 0.4f, 0.45f, 1.0f});
            const float face = x - side * (size.x * 0.5f + 0.02f);
            for (float wy = ground + 2.0f; wy + 1.2f < ground + size.y; wy += 2.6f)
                dressing.Quad({face, wy, z - size.z * 0.4f}, {face, wy, z + size.z * 0.4f}, {face, wy + 1.0f, z + size.z * 0.4f},
                              {face, wy + 1.0f, z - size.z * 0.4f}, {-side, 0, 0}, Engine::Color{0.2f, 0.3f, 0.45f, 1.0f});
        }
    }
    // Trees in loose rows on both sides, kept off the road, the poles, the water and the side camera's
    // place on the right.
    for (float side : {-1.0f, 1.0f}) {
        for (float z = start; z < end; z += random.Range(4.0f, 9.0f)) {
            const float x = side * (h + random.Range(side > 0.0f ? 8.0f : 3.0f, 26.0f));
            if (overWater(z, 2.5f)) continue;
            TreePlacement tree;
            tree.position = {x, ground, z};
            tree.yaw = random.Range(0.0f, 360.0f);
            tree.scale = random.Range(0.8f, 1.4f);
            tree.swayOffset = 1 + static_cast<int>(random.Value() * 999.0f);
            trees.push_back(tree);
        }
    }
}

void BuildTree(TrackMeshBuilder& tree)
{
    tree.Box({0.0f, 0.9f, 0.0f}, {0.3f, 1.8f, 0.3f}, Engine::Color{0.45f, 0.3f, 0.18f, 0.0f});
    tree.Cone({0.0f, 1.4f, 0.0f}, 1.4f, 2.2f, 7, Engine::Color{0.18f, 0.5f, 0.2f, 0.5f});
    tree.Cone({0.0f, 2.6f, 0.0f}, 1.0f, 1.9f, 7, Engine::Color{0.22f, 0.58f, 0.24f, 1.0f});
}

}  // namespace TrackGeometry
}  // namespace Game
