/*
 * Stores an object's local position, rotation and scale, and works out world values by recursing
 * up the parent chain on each call, with nothing cached. World setters convert their argument into
 * the parent's space and store it through the local setters, which end in Touch. Touch raises the
 * version of this transform alone, so moving an ancestor leaves its children's versions as they
 * were. SetParent edits the links held in GameObject, then has the World switch the object on or
 * off to suit its new parent.
 */
#include "engine/scene/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/base/Assert.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

// fmod keeps the sign, so -90 becomes 270. Values within 1e-4 of a full turn snap to 0, because a
// tiny negative such as -0.00001 would otherwise round to 360, outside the range.
float Wrap360(float degrees)
{
    float d = std::fmod(degrees, 360.0f);
    if (d < 0.0f) d += 360.0f;
    if (d >= 360.0f - 1e-4f) d = 0.0f;
    return d;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees)
{
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // In a quaternion product the rightmost factor acts first, which gives the order Z, X, Y.
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& rotation)
{
    // R = Ry * Rx * Rz; glm matrices are indexed [column][row].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // This element equals -sin(x): a pitch of 30 gives -0.5, and asin(0.5) gives 30 back. As asin
    // stays within -90 to 90, a pitch of 120 returns as the equal rotation (60, 180, 180).
    const float m12 = m[2][1];
    float x, y, z;
    if (std::abs(m12) < 0.99999f) {
        x = std::asin(-m12);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x at about 90 degrees up or down, y and z turn about the same axis and can't be
        // told apart. The whole turn goes into y: (90, 50, 20) comes back as (90, 30, 0).
        x = m12 < 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    const glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {Wrap360(d.x), Wrap360(d.y), Wrap360(d.z)};
}

void Transform::Touch() { ++m_version; }

void Transform::SetLocalPosition(const glm::vec3& position)
{
    m_localPosition = position;
    Touch();
}

void Transform::SetLocalRotation(const glm::quat& rotation)
{
    // Keeps the stored rotation at unit length, which the matrix and inverse calculations here
    // rely on.
    m_localRotation = glm::normalize(rotation);
    Touch();
}

void Transform::SetLocalScale(const glm::vec3& scale)
{
    m_localScale = scale;
    Touch();
}

glm::vec3 Transform::LocalEulerAngles() const { return QuatToEuler(m_localRotation); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(EulerToQuat(degrees)); }

Transform* Transform::Parent() const
{
    GameObject* parent = GetGameObject().Parent();
    return parent ? &parent->GetTransform() : nullptr;
}

glm::mat4 Transform::LocalMatrix() const
{
    // Built as translate * rotate * scale, so a point is scaled first and moved last, the same
    // order as in TransformPoint.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), m_localPosition);
    m *= glm::mat4_cast(m_localRotation);
    return glm::scale(m, m_localScale);
}

glm::mat4 Transform::LocalToWorldMatrix() const
{
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * LocalMatrix() : LocalMatrix();
}

glm::vec3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(m_localPosition) : m_localPosition;
}

void Transform::SetPosition(const glm::vec3& position)
{
    const Transform* parent = Parent();
    SetLocalPosition(parent ? parent->InverseTransformPoint(position) : position);
}

glm::quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    // Normalizing at each level stops rounding errors from growing along deep chains.
    return parent ? glm::normalize(parent->Rotation() * m_localRotation) : m_localRotation;
}

void Transform::SetRotation(const glm::quat& rotation)
{
    const Transform* parent = Parent();
    // World rotation is parent * local, so the local part is inverse(parent) * world.
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * rotation : rotation);
}

glm::vec3 Transform::EulerAngles() const { return QuatToEuler(Rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation)
{
    SetPosition(position);
    SetRotation(rotation);
}

// Multiplies axis by axis and ignores rotation: under a parent scaled (2, 1, 1), a child turned 90
// degrees about Z still reports the 2 on its own x.
glm::vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? parent->LossyScale() * m_localScale : m_localScale;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const
{
    // Walks the parent chain instead of building matrices: exact for chains of translate-rotate-scale.
    const glm::vec3 inParent = m_localPosition + m_localRotation * (m_localScale * point);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const
{
    const Transform* parent = Parent();
    // Ancestors are undone first, from the root down; then this transform's translation, rotation
    // and scale, in that order.
    const glm::vec3 inParent = parent ? parent->InverseTransformPoint(point) : point;
    glm::vec3 local = glm::inverse(m_localRotation) * (inParent - m_localPosition);
    // An axis with zero scale has been flattened and can't be recovered, so it yields 0 instead of
    // a division by zero.
    for (int i = 0; i < 3; ++i) local[i] = m_localScale[i] != 0.0f ? local[i] / m_localScale[i] : 0.0f;
    return local;
}

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const
{
    return glm::inverse(Rotation()) * direction;
}

void Transform::LookAt(const glm::vec3& target, const glm::vec3& up)
{
    const glm::vec3 forward = target - Position();
    // A target at practically the same place gives no direction, and normalizing it could produce
    // NaN; the rotation stays as it is.
    if (glm::dot(forward, forward) < 1e-12f) return;
    const glm::vec3 f = glm::normalize(forward);
    glm::vec3 u = up;
    // When the view direction is within about 0.8 degrees of the up axis, the two don't define a
    // sideways axis. With the default up, +Z is then nearly perpendicular to the view.
    if (std::abs(glm::dot(f, glm::normalize(up))) > 0.9999f) u = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(f, u));
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    GameObject& self = GetGameObject();
    GameObject* newParent = parent ? &parent->GetGameObject() : nullptr;
    if (newParent == self.m_parent) return;
    // Walks from the new parent to the root. Meeting this object on the way would close a loop,
    // and the recursive world getters would never end.
    for (GameObject* p = newParent; p; p = p->m_parent)
        ENGINE_ASSERT(p != &self, "an object can't become a child of itself or of its descendants");
    ENGINE_ASSERT(!newParent || newParent->m_world == self.m_world, "parent and child must belong to the same world");

    // Must be read before the links change, since these values are computed through the old
    // parent.
    const glm::vec3 worldPosition = Position();
    const glm::quat worldRotation = Rotation();
    const glm::vec3 worldScale = LossyScale();

    if (self.m_parent) {
        auto& siblings = self.m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &self), siblings.end());
    }
    self.m_parent = newParent;
    if (newParent) newParent->m_children.push_back(&self);
    if (self.m_world) self.m_world->NoteStructureChange();

    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
        // Inverts LossyScale: a world scale of 6 under a parent scale of 2 gives a local 3. A
        // parent axis near zero counts as 1 to avoid dividing by it.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int i = 0; i < 3; ++i)
            if (std::abs(parentScale[i]) < 1e-6f) parentScale[i] = 1.0f;
        SetLocalScale(worldScale / parentScale);
    }
    // Needed even when the local values were kept, because the new parent can change the world
    // placement.
    Touch();

    // Activity in the hierarchy follows the new parent.
    if (self.m_world) {
        const bool shouldBeActive = self.m_activeSelf && (!newParent || newParent->m_activeInHierarchy);
        if (shouldBeActive != self.m_activeInHierarchy) {
            if (shouldBeActive) self.m_world->Activate(self);
            else self.m_world->Deactivate(self, false);
        }
    }
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().Children().size()); }

Transform* Transform::GetChild(int index) const
{
    const auto& children = GetGameObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

// Takes the first name and recurses with the rest: "A/B" looks for "B" under each child named "A"
// in turn, so a same-named sibling without a "B" doesn't end the search.
Transform* Transform::Find(const std::string& path) const
{
    const std::size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (GameObject* child : GetGameObject().Children()) {
        if (child->Name() != head) continue;
        if (slash == std::string::npos) return &child->GetTransform();
        if (Transform* found = child->GetTransform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// The walk starts at this object, so a transform counts as a child of itself, and descendants at
// any depth count too.
bool Transform::IsChildOf(const Transform& other) const
{
    for (const GameObject* p = &GetGameObject(); p; p = p->Parent())
        if (p == &other.GetGameObject()) return true;
    return false;
}

}  // namespace Engine
