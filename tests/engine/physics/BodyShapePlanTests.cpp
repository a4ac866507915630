/*
 * Feeds small made-up part lists through PlanBodyShape and compares the whole plan: its kind, the
 * parts used, each part's mass and the parts refused. Helpers build the parts, and one table holds
 * the inputs beside the expected result. The loop plans each row for a body of 8 kg, so the
 * expected masses are shares of 8.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BodyShapePlan.h"

namespace Engine {
namespace {

using Kind = BodyShapePlan::Kind;
using Indices = std::vector<std::size_t>;

ShapePart Part(float volume, glm::vec3 offset = glm::vec3(0.0f))
{
    ShapePart part;
    part.volume = volume;
    part.offsetPosition = offset;
    return part;
}

ShapePart Turned(float degrees)
{
    ShapePart part = Part(1.0f);
    // A full turn gives a quaternion with w near -1, which is the same rotation as w = 1, so the
    // plan has to treat both as unturned.
    part.offsetRotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0));
    return part;
}

// Volume 2 matches the other part in the kinematic row, so each gets 8 * 2 / 4 = 4 kg.
ShapePart Mesh()
{
    ShapePart part = Part(2.0f);
    part.staticOnly = true;
    return part;
}

// Such a part appears in neither used nor refused.
ShapePart Hollow()
{
    ShapePart part = Part(0.0f);
    part.hasShape = false;
    return part;
}

// Indices count from the start of parts, and masses runs parallel to used: masses[i] belongs to
// parts[used[i]].
struct PlanCase {
    std::string name;
    std::vector<ShapePart> parts;
    bool kinematic;
    bool automaticCenterOfMass;
    Kind kind;
    Indices used;
    std::vector<float> masses;  // of a body of 8 kg
    Indices refused;
};

TEST(BodyShapePlan, KindsMassSharesAndRefusals)
{
    // Volumes 1 and 3 split 8 kg into 8 * 1/4 = 2 and 8 * 3/4 = 6. When no part has volume, the
    // split is by count instead: 8 / 2 = 4 each.
    const std::vector<PlanCase> cases = {
        {"no parts", {}, false, true, Kind::Empty, {}, {}, {}},
        {"one part on the pivot", {Part(1.0f)}, false, true, Kind::Single, {0}, {8.0f}, {}},
        {"half turn about y is not on the pivot", {Turned(180.0f)}, false, true, Kind::Compound, {0}, {8.0f}, {}},
        {"full turn reads as unturned", {Turned(360.0f)}, false, true, Kind::Single, {0}, {8.0f}, {}},
        {"one part off the pivot", {Part(1.0f, {0, 0.5f, 0})}, false, true, Kind::Compound, {0}, {8.0f}, {}},
        {"a set centre of mass needs the compound", {Part(1.0f)}, false, false, Kind::Compound, {0}, {8.0f}, {}},
        {"mass shared by volume", {Part(1.0f), Part(3.0f, {1, 0, 0})}, false, true, Kind::Compound, {0, 1}, {2.0f, 6.0f}, {}},
        {"no volume shares equally", {Part(0.0f), Part(0.0f, {1, 0, 0})}, false, true, Kind::Compound, {0, 1}, {4.0f, 4.0f}, {}},
        {"a negative volume counts as none", {Part(-5.0f), Part(2.0f, {1, 0, 0})}, false, true, Kind::Compound, {0, 1}, {0.0f, 8.0f}, {}},
        {"a dynamic body refuses a mesh", {Mesh(), Part(1.0f)}, false, true, Kind::Single, {1}, {8.0f}, {0}},
        {"a kinematic body carries a mesh", {Mesh(), Part(2.0f, {1, 0, 0})}, true, true, Kind::Compound, {0, 1}, {4.0f, 4.0f}, {}},
        {"a part without a shape is left out quietly", {Hollow(), Part(1.0f)}, false, true, Kind::Single, {1}, {8.0f}, {}},
        {"only refused and hollow parts", {Mesh(), Hollow()}, false, true, Kind::Empty, {}, {}, {0}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        const BodyShapePlan plan = PlanBodyShape(c.parts, 8.0f, c.kinematic, c.automaticCenterOfMass);
        EXPECT_EQ(plan.kind, c.kind);
        EXPECT_EQ(plan.used, c.used);
        EXPECT_EQ(plan.refused, c.refused);
        // Fatal, because the loop below indexes plan.masses by the expected size.
        ASSERT_EQ(plan.masses.size(), c.masses.size());
        for (std::size_t i = 0; i < c.masses.size(); ++i) EXPECT_FLOAT_EQ(plan.masses[i], c.masses[i]) << "part " << i;
    }
}

}  // namespace
}  // namespace Engine
