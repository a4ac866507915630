/*
 * Chooses which parts form a body's shape and splits the mass among them, working only with
 * indices into `parts`.
 */
#include "engine/physics/BodyShapePlan.h"

#include <algorithm>
#include <cmath>

namespace Engine {

BodyShapePlan PlanBodyShape(const std::vector<ShapePart>& parts, float mass, bool kinematic, bool automaticCenterOfMass)
{
    BodyShapePlan plan;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        // Tested before hasShape, because Collider::PrepareBodyPart marks a refused part as
        // shapeless and it must still be reported.
        if (!CanCarry(parts[i], kinematic)) plan.refused.push_back(i);
        else if (parts[i].hasShape) plan.used.push_back(i);
    }
    if (plan.used.empty()) return plan;

    const ShapePart& first = parts[plan.used.front()];
    // A quaternion and its negative are the same rotation, so w near 1 or -1 both mean unturned.
    const bool onPivot = glm::length(first.offsetPosition) < 1e-6f && std::abs(std::abs(first.offsetRotation.w) - 1.0f) < 1e-6f;
    if (plan.used.size() == 1 && automaticCenterOfMass && onPivot) {
        plan.kind = BodyShapePlan::Kind::Single;
        plan.masses = {mass};
        return plan;
    }

    plan.kind = BodyShapePlan::Kind::Compound;
    float total = 0.0f;
    for (std::size_t i : plan.used) total += std::max(parts[i].volume, 0.0f);
    // Volumes 1 and 3 with mass 8 give 2 and 6; with no volume at all, each gets 4.
    for (std::size_t i : plan.used)
        plan.masses.push_back(total > 0.0f ? mass * std::max(parts[i].volume, 0.0f) / total
                                           : mass / static_cast<float>(plan.used.size()));
    return plan;
}

}  // namespace Engine
