#include "engine/render/Bounds.h"

#include <cmath>

namespace Engine {

void Bounds::SetMinMax(const glm::vec3& min, const glm::vec3& max)
{
    extents = (max - min) * 0.5f;
    center = min + extents;
}

void Bounds::Encapsulate(const glm::vec3& point) { SetMinMax(glm::min(Min(), point), glm::max(Max(), point)); }

void Bounds::Encapsulate(const Bounds& other) { SetMinMax(glm::min(Min(), other.Min()), glm::max(Max(), other.Max())); }

bool Bounds::Contains(const glm::vec3& point) const
{
    const glm::vec3 lo = Min(), hi = Max();
    return point.x >= lo.x && point.y >= lo.y && point.z >= lo.z && point.x <= hi.x && point.y <= hi.y && point.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& other) const
{
    const glm::vec3 a = Min(), b = Max(), c = other.Min(), d = other.Max();
    return a.x <= d.x && b.x >= c.x && a.y <= d.y && b.y >= c.y && a.z <= d.z && b.z >= c.z;
}

Bounds Bounds::Transformed(const glm::mat4& matrix) const
{
    // The centre moves with the matrix; each axis's half extent is the sum of the absolute values of
    // the matrix row times the extents (the box's farthest corner along that axis).
    Bounds out;
    out.center = glm::vec3(matrix * glm::vec4(center, 1.0f));
    for (int row = 0; row < 3; ++row) {
        float e = 0.0f;
        for (int col = 0; col < 3; ++col) e += std::fabs(matrix[col][row]) * extents[col];
        out.extents[row] = e;
    }
    return out;
}

}  // namespace Engine
