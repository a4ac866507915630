#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace Engine {

/// A glTF 2.0 model (.gltf with its .bin or embedded base64 buffers, or .glb) read into engine meshes,
/// materials and a node tree. Plain data: it exists in headless runs too, and is shared (std::shared_ptr)
/// between every object that uses it.
///
/// What is read: each mesh's triangle primitives (POSITION, NORMAL, COLOR_0, indices; one sub-mesh per
/// primitive, normals recalculated when absent), each material's base colour factor (a Standard material
/// whose _Color it is), and each node's name, parent and translation / rotation / scale (or matrix).
/// Textures, skins and animations are not read.
///
/// glTF is right-handed with counter-clockwise front faces; the engine is left-handed with clockwise
/// ones. The model is mirrored on X as it is read (positions, normals, translations, rotations), which
/// keeps the winding, the model's up (+Y) and its front (+Z).
///
/// In content: a mesh field {"model": "models/Bike.gltf", "node": "Frame"} takes the node's mesh; a
/// material list entry of the same form takes the material of the node's first primitive (add
/// "primitive": i for another), and {"model": ..., "material": "Red"} a material by name.
class GltfModel final {
public:
    /// One node of the scene tree, its transform relative to its parent.
    struct Node {
        std::string name;
        int parent = -1;
        std::vector<int> children;
        glm::vec3 translation{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        /// Index into Meshes(), or -1.
        int mesh = -1;
    };
    /// One glTF mesh: its primitives as sub-meshes, and the material of each (nullptr where the
    /// primitive names none: draw it with the default material).
    struct ModelMesh {
        std::shared_ptr<Mesh> mesh;
        std::vector<std::shared_ptr<Material>> materials;
    };

    /// The model at `path` relative to the content folder, read once per run and shared afterwards;
    /// nullptr and `error` ("models/Bike.gltf: ...") when it can't be read.
    static std::shared_ptr<const GltfModel> Load(const std::string& path, std::string& error);
    /// Reads the file at `filePath` (any path, not cached); nullptr and `error` naming `displayName`.
    static std::shared_ptr<GltfModel> ReadFile(const std::string& filePath, const std::string& displayName, std::string& error);
    /// Forgets every model Load read.
    static void ClearCache();
    /// When on, a .gltf whose buffers are files beside it is read without its geometry: the nodes,
    /// materials and mesh names come from the document at once, each mesh's data from the file the first
    /// time it is read (Mesh::DeferTo), as for runs that never draw. Faults the document shows are
    /// reported at load as always; those in the buffers (an index past the vertices, say) on that first
    /// read, as an error line with the same text, the mesh left empty. Off by default; affects the
    /// reads that follow.
    static void DeferGeometry(bool defer);

    /// The path it was loaded under (content-relative for Load).
    const std::string& Path() const { return m_path; }
    const std::vector<Node>& Nodes() const { return m_nodes; }
    const std::vector<ModelMesh>& Meshes() const { return m_meshes; }
    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_materials; }
    /// Nodes of the default scene without a parent, in file order.
    const std::vector<int>& Roots() const { return m_roots; }

    /// Index of the first node called `name`, or -1.
    int FindNode(std::string_view name) const;
    /// The material called `name`, or nullptr.
    std::shared_ptr<Material> FindMaterial(std::string_view name) const;
    /// The node's transform relative to the model's root (parents' transforms applied).
    glm::mat4 NodeToModel(int node) const;

    /// The mesh of node `name`; throws ContentError (naming the model) when the node is missing or has none.
    std::shared_ptr<Mesh> NodeMesh(std::string_view name) const;
    /// The material of primitive `primitive` of node `name`'s mesh; throws ContentError when it has none.
    std::shared_ptr<Material> NodeMaterial(std::string_view name, int primitive = 0) const;

private:
    const Node& RequireNode(std::string_view name) const;
    /// ReadFile without deferral: the document and every buffer at once.
    static std::shared_ptr<GltfModel> ReadWhole(const std::string& filePath, const std::string& displayName, std::string& error);
    /// The model without its geometry (see DeferGeometry), or nullptr for any file this reading does not
    /// vouch for (a fault, a .glb, embedded buffers, images): those are read whole, which reports them.
    static std::shared_ptr<GltfModel> ReadWithoutGeometry(const std::string& filePath, const std::string& displayName);

    std::string m_path;
    std::vector<Node> m_nodes;
    std::vector<ModelMesh> m_meshes;
    std::vector<std::shared_ptr<Material>> m_materials;
    std::vector<int> m_roots;
};

namespace Detail {
/// The model named by the "model" key of a content reference, loaded through GltfModel::Load; throws
/// ContentError naming the file and the fault.
std::shared_ptr<const GltfModel> ModelOfReference(const nlohmann::json& reference);
}  // namespace Detail

}  // namespace Engine
