#pragma once

#include <memory>
#include <string>

#include "engine/reflect/EnumTraits.h"
#include "engine/render/Mesh.h"

namespace Engine {

class GameObject;
class World;

/// The built-in shapes, all centred on the origin: a sphere of diameter 1; a capsule and a cylinder of
/// height 2 and radius 0.5 along Y; a 1 x 1 x 1 cube; a 10 x 10 plane in XZ facing up; a 1 x 1 quad in
/// XY facing -Z (towards a camera that looks along +Z).
enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

/// Builds the procedural meshes of the built-in shapes, with normals, texture coordinates in channel 0
/// and bounds.
class Primitives {
public:
    /// A new mesh of the shape, owned by the caller.
    static std::shared_ptr<Mesh> CreateMesh(PrimitiveType type);
    /// One mesh per shape for the whole run, shared by every object that names the shape in content.
    static std::shared_ptr<Mesh> SharedMesh(PrimitiveType type);
    /// Creates an object named after the shape with a MeshFilter of the shared mesh and a MeshRenderer
    /// of the default material, at the root of `world` or under `parent`.
    static GameObject* CreatePrimitive(World& world, PrimitiveType type, GameObject* parent = nullptr);
    /// The shape's name as written in content ("Cube").
    static std::string Name(PrimitiveType type);
};

}  // namespace Engine

ENGINE_ENUM_NAMES(Engine::PrimitiveType, {Engine::PrimitiveType::Sphere, "Sphere"},
                  {Engine::PrimitiveType::Capsule, "Capsule"}, {Engine::PrimitiveType::Cylinder, "Cylinder"},
                  {Engine::PrimitiveType::Cube, "Cube"}, {Engine::PrimitiveType::Plane, "Plane"},
                  {Engine::PrimitiveType::Quad, "Quad"});
