#pragma once

#include "engine/physics/Collider.h"

namespace Engine {

/// A box of `Size` metres (before the object's scale) around the collider's centre, aligned with the object.
class BoxCollider final : public Collider {
public:
    BoxCollider();
    ~BoxCollider() override;

    /// Edge lengths in the object's local space. Default 1 x 1 x 1.
    glm::vec3 Size() const { return m_size; }
    void SetSize(const glm::vec3& size);

    static void Reflect(TypeBuilder<BoxCollider>& t);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const glm::vec3& scale) override;
    float Volume(const glm::vec3& scale) const override;

private:
    glm::vec3 m_size{1.0f};
};

}  // namespace Engine
