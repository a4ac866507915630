#include "engine/render/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentReport.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

constexpr int ModeTriangles = 4;

/// A fault of one file, carried up to ReadFile, which names the file.
struct ModelFault {
    std::string what;
};

[[noreturn]] void Fail(std::string what) { throw ModelFault{std::move(what)}; }

/// glTF base and vertex colours are linear; the engine's colours are as shown on screen.
float LinearToScreen(float c)
{
    if (!(c < 1.0f)) return 1.0f;
    if (!(c > 0.0f)) return 0.0f;
    return c <= 0.0031308f ? c * 12.92f : std::min(1.0f, 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f);
}

glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
glm::quat Mirror(const glm::quat& q) { return {q.w, q.x, -q.y, -q.z}; }

/// Reads the elements of one accessor as floats (normalised integers scaled to 0..1), `width` each.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int width, const std::string& what)
{
    if (accessorIndex < 0 || accessorIndex >= static_cast<int>(model.accessors.size()))
        Fail(ContentText("{} names accessor {}, which does not exist", what, accessorIndex));
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.sparse.isSparse) Fail(ContentText("{}: sparse accessors are not supported", what));
    const int components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type));
    if (components != width) Fail(ContentText("{} has {} components, expected {}", what, components, width));
    const int componentSize = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    const bool isFloat = accessor.componentType == TINYGLTF_COMPONENT_TYPE_FLOAT;
    const bool normalisable = accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                              accessor.componentType == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
    if (!isFloat && !(normalisable && accessor.normalized)) Fail(ContentText("{} must be floats or normalised unsigned bytes or shorts",
                                                                             what));
    std::vector<float> out(accessor.count * static_cast<std::size_t>(width), 0.0f);
    if (accessor.bufferView < 0) return out;  // all zeros, as glTF says
    if (accessor.bufferView >= static_cast<int>(model.bufferViews.size())) Fail(ContentText("{} names a buffer view that does not exist",
                                                                                            what));
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) Fail(ContentText("{} names a buffer that does not exist",
                                                                                                   what));
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t elementSize = static_cast<std::size_t>(componentSize * width);
    const std::size_t stride = view.byteStride ? view.byteStride : elementSize;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0 && (start + stride * (accessor.count - 1) + elementSize > data.size() ||
                               accessor.byteOffset + stride * (accessor.count - 1) + elementSize > view.byteLength))
        Fail(ContentText("{} reads past the end of its buffer", what));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = data.data() + start + i * stride;
        for (int c = 0; c < width; ++c) {
            const unsigned char* p = element + c * componentSize;
            float value = 0.0f;
            if (isFloat) std::memcpy(&value, p, sizeof(float));
            else if (componentSize == 1) value = static_cast<float>(*p) / 255.0f;
            else {
                std::uint16_t s = 0;
                std::memcpy(&s, p, sizeof(s));
                value = static_cast<float>(s) / 65535.0f;
            }
            out[i * static_cast<std::size_t>(width) + static_cast<std::size_t>(c)] = value;
        }
    }
    return out;
}

std::vector<int> ReadIndices(const tinygltf::Model& model, int accessorIndex, int vertexCount, const std::string& what)
{
    if (accessorIndex < 0) {
        std::vector<int> all(static_cast<std::size_t>(vertexCount));
        for (int i = 0; i < vertexCount; ++i) all[static_cast<std::size_t>(i)] = i;
        return all;
    }
    if (accessorIndex >= static_cast<int>(model.accessors.size()))
        Fail(ContentText("{} names accessor {}, which does not exist", what, accessorIndex));
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(accessorIndex)];
    if (accessor.sparse.isSparse) Fail(ContentText("{}: sparse accessors are not supported", what));
    if (accessor.type != TINYGLTF_TYPE_SCALAR) Fail(ContentText("{} must be scalars", what));
    const int size = tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType));
    if (accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE && accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT &&
        accessor.componentType != TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT)
        Fail(ContentText("{} must be unsigned bytes, shorts or ints", what));
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
        Fail(ContentText("{} has no buffer view", what));
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) Fail(ContentText("{} names a buffer that does not exist",
                                                                                                   what));
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t stride = view.byteStride ? view.byteStride : static_cast<std::size_t>(size);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0 && start + stride * (accessor.count - 1) + static_cast<std::size_t>(size) > data.size())
        Fail(ContentText("{} reads past the end of its buffer", what));
    std::vector<int> out(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        std::uint32_t value = 0;
        if (size == 1) value = *p;
        else if (size == 2) {
            std::uint16_t s = 0;
            std::memcpy(&s, p, sizeof(s));
            value = s;
        } else std::memcpy(&value, p, sizeof(value));
        if (value >= static_cast<std::uint32_t>(vertexCount))
            Fail(ContentText("{}: index {} is outside the {} vertices", what, value, vertexCount));
        out[i] = static_cast<int>(value);
    }
    return out;
}

/// Appends one primitive's vertices to the mesh arrays and returns its triangles (indices into them).
std::vector<int> AppendPrimitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive, const std::string& what,
                                 std::vector<glm::vec3>& positions, std::vector<glm::vec3>& normals, std::vector<Color>& colors,
                                 bool& hasNormals, bool& hasColors)
{
    if (primitive.mode != ModeTriangles && primitive.mode != -1)
        Fail(ContentText("{} has mode {}; only triangles (mode 4) are supported", what, primitive.mode));
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) Fail(ContentText("{} has no POSITION attribute", what));
    const std::vector<float> p = ReadFloats(model, position->second, 3, ContentText("{} POSITION", what));
    const std::size_t count = p.size() / 3;
    const std::size_t base = positions.size();
    for (std::size_t i = 0; i < count; ++i) positions.push_back(Mirror(glm::vec3(p[3 * i], p[3 * i + 1], p[3 * i + 2])));

    std::vector<float> n;
    if (auto it = primitive.attributes.find("NORMAL"); it != primitive.attributes.end()) {
        n = ReadFloats(model, it->second, 3, ContentText("{} NORMAL", what));
        if (n.size() != p.size()) Fail(ContentText("{} NORMAL has a count other than POSITION's", what));
        hasNormals = true;
    }
    normals.resize(positions.size());
    for (std::size_t i = 0; i < count && !n.empty(); ++i) normals[base + i] = Mirror(glm::vec3(n[3 * i], n[3 * i + 1], n[3 * i + 2]));

    colors.resize(positions.size());
    if (auto it = primitive.attributes.find("COLOR_0"); it != primitive.attributes.end()) {
        const int accessor = it->second;
        const bool valid = accessor >= 0 && accessor < static_cast<int>(model.accessors.size());
        const int width = valid && model.accessors[static_cast<std::size_t>(accessor)].type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
        const std::vector<float> c = ReadFloats(model, accessor, width, ContentText("{} COLOR_0", what));
        if (c.size() / static_cast<std::size_t>(width) != count) Fail(ContentText("{} COLOR_0 has a count other than POSITION's",
                                                                                  what));
        for (std::size_t i = 0; i < count; ++i) {
            const float* v = &c[i * static_cast<std::size_t>(width)];
            colors[base + i] = Color(LinearToScreen(v[0]), LinearToScreen(v[1]), LinearToScreen(v[2]), width == 4 ? v[3] : 1.0f);
        }
        hasColors = true;
    }

    std::vector<int> triangles = ReadIndices(model, primitive.indices, static_cast<int>(count), ContentText("{} indices", what));
    if (triangles.size() % 3 != 0) Fail(ContentText("{} has {} indices, not a whole number of triangles", what, triangles.size()));
    for (int& index : triangles) index += static_cast<int>(base);
    return triangles;
}

void ReadNodeTransform(const tinygltf::Node& source, GltfModel::Node& node)
{
    if (source.matrix.size() == 16) {
        glm::dmat4 m(1.0);
        std::memcpy(glm::value_ptr(m), source.matrix.data(), sizeof(double) * 16);
        glm::dvec3 scale, translation, skew;
        glm::dquat rotation;
        glm::dvec4 perspective;
        if (!glm::decompose(m, scale, rotation, translation, skew, perspective))
            Fail(ContentText("node \"{}\" has a matrix that is not a transform", Cut{source.name}));
        node.translation = Mirror(glm::vec3(translation));
        node.rotation = Mirror(glm::normalize(glm::quat(rotation)));
        node.scale = glm::vec3(scale);
        return;
    }
    if (source.translation.size() == 3)
        node.translation = Mirror(glm::vec3(glm::dvec3(source.translation[0], source.translation[1], source.translation[2])));
    if (source.rotation.size() == 4)
        node.rotation = Mirror(glm::normalize(glm::quat(static_cast<float>(source.rotation[3]), static_cast<float>(source.rotation[0]),
                                                        static_cast<float>(source.rotation[1]), static_cast<float>(source.rotation[2]))));
    if (source.scale.size() == 3) node.scale = glm::vec3(glm::dvec3(source.scale[0], source.scale[1], source.scale[2]));
}

/// Textures are not read; the images are neither decoded nor needed.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::unordered_map<std::string, std::shared_ptr<const GltfModel>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<const GltfModel>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::ReadFile(const std::string& filePath, const std::string& displayName, std::string& error)
{
    error.clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        error = FileText(displayName, "no such model file");
        return nullptr;
    }
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model source;
    std::string err, warn;
    const bool binary = filePath.size() >= 4 && filePath.compare(filePath.size() - 4, 4, ".glb") == 0;
    const bool read = binary ? reader.LoadBinaryFromFile(&source, &err, &warn, filePath) : reader.LoadASCIIFromFile(&source, &err, &warn, filePath);
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = FileText(displayName, "not a readable glTF file: {}", err.empty() ? "unknown fault" : err);
        return nullptr;
    }

    auto model = std::make_shared<GltfModel>();
    model->m_path = displayName;
    try {
        for (const tinygltf::Material& material : source.materials) {
            auto made = Material::Default() ? std::make_shared<Material>(*Material::Default()) : std::make_shared<Material>();
            made->SetName(material.name);
            const std::vector<double>& f = material.pbrMetallicRoughness.baseColorFactor;
            if (f.size() == 4)
                made->SetColor("_Color", Color(LinearToScreen(static_cast<float>(f[0])), LinearToScreen(static_cast<float>(f[1])),
                                               LinearToScreen(static_cast<float>(f[2])), static_cast<float>(f[3])));
            model->m_materials.push_back(std::move(made));
        }
        for (std::size_t m = 0; m < source.meshes.size(); ++m) {
            const tinygltf::Mesh& mesh = source.meshes[m];
            const std::string meshName = mesh.name.empty() ? ContentText("mesh {}", m) : ContentText("mesh \"{}\"", Cut{mesh.name});
            std::vector<glm::vec3> positions, normals;
            std::vector<Color> colors;
            std::vector<std::vector<int>> subMeshes;
            ModelMesh made;
            bool hasNormals = false, hasColors = false;
            for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
                const tinygltf::Primitive& primitive = mesh.primitives[p];
                subMeshes.push_back(AppendPrimitive(source, primitive, ContentText("{} primitive {}", meshName, p), positions, normals,
                                                    colors, hasNormals, hasColors));
                if (primitive.material >= static_cast<int>(model->m_materials.size()))
                    Fail(ContentText("{} primitive {} names material {}, which does not exist", meshName, p, primitive.material));
                made.materials.push_back(primitive.material >= 0 ? model->m_materials[static_cast<std::size_t>(primitive.material)] : nullptr);
            }
            made.mesh = std::make_shared<Mesh>();
            made.mesh->SetName(mesh.name);
            made.mesh->SetVertices(std::move(positions));
            if (hasColors) made.mesh->SetColors(std::move(colors));
            made.mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(subMeshes.size())));
            for (std::size_t s = 0; s < subMeshes.size(); ++s) made.mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s), false);
            made.mesh->RecalculateBounds();
            if (hasNormals) made.mesh->SetNormals(std::move(normals));
            else made.mesh->RecalculateNormals();
            model->m_meshes.push_back(std::move(made));
        }
        model->m_nodes.resize(source.nodes.size());
        for (std::size_t i = 0; i < source.nodes.size(); ++i) {
            const tinygltf::Node& from = source.nodes[i];
            Node& node = model->m_nodes[i];
            node.name = from.name;
            ReadNodeTransform(from, node);
            if (from.mesh >= static_cast<int>(source.meshes.size()))
                Fail(ContentText("node \"{}\" names mesh {}, which does not exist", Cut{from.name}, from.mesh));
            node.mesh = from.mesh;
            for (int child : from.children) {
                if (child < 0 || child >= static_cast<int>(source.nodes.size()) || model->m_nodes[static_cast<std::size_t>(child)].parent >= 0 ||
                    child == static_cast<int>(i))
                    Fail(ContentText("node \"{}\" has a child {} that is missing or has another parent", Cut{from.name}, child));
                model->m_nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(i);
                node.children.push_back(child);
            }
        }
        for (std::size_t i = 0; i < model->m_nodes.size(); ++i) {
            // A chain of parents longer than the node count is a cycle.
            int steps = 0;
            for (int at = model->m_nodes[i].parent; at >= 0; at = model->m_nodes[static_cast<std::size_t>(at)].parent)
                if (++steps > static_cast<int>(model->m_nodes.size())) Fail("the node tree has a cycle");
            if (model->m_nodes[i].parent < 0) model->m_roots.push_back(static_cast<int>(i));
        }
    } catch (const ModelFault& fault) {
        error = FileText(displayName, "{}", fault.what);
        return nullptr;
    }
    return model;
}

std::shared_ptr<const GltfModel> GltfModel::Load(const std::string& path, std::string& error)
{
    error.clear();
    {
        const std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    std::shared_ptr<const GltfModel> model = ReadFile(Application::ContentPath() + "/" + path, path, error);
    if (!model) return nullptr;
    const std::lock_guard lock(CacheMutex());
    return Cache().emplace(path, std::move(model)).first->second;
}

void GltfModel::ClearCache()
{
    const std::lock_guard lock(CacheMutex());
    Cache().clear();
}

int GltfModel::FindNode(std::string_view name) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i].name == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<Material> GltfModel::FindMaterial(std::string_view name) const
{
    for (const auto& material : m_materials)
        if (material->Name() == name) return material;
    return nullptr;
}

glm::mat4 GltfModel::NodeToModel(int node) const
{
    glm::mat4 m(1.0f);
    for (int at = node; at >= 0 && at < static_cast<int>(m_nodes.size()); at = m_nodes[static_cast<std::size_t>(at)].parent) {
        const Node& n = m_nodes[static_cast<std::size_t>(at)];
        m = glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale) * m;
    }
    return m;
}

const GltfModel::Node& GltfModel::RequireNode(std::string_view name) const
{
    const int index = FindNode(name);
    if (index < 0) throw ContentError(ContentText("model \"{}\" has no node \"{}\"", m_path, Cut{name}));
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    if (node.mesh < 0) throw ContentError(ContentText("model \"{}\": node \"{}\" has no mesh", m_path, name));
    return node;
}

std::shared_ptr<Mesh> GltfModel::NodeMesh(std::string_view name) const
{
    return m_meshes[static_cast<std::size_t>(RequireNode(name).mesh)].mesh;
}

std::shared_ptr<Material> GltfModel::NodeMaterial(std::string_view name, int primitive) const
{
    const ModelMesh& mesh = m_meshes[static_cast<std::size_t>(RequireNode(name).mesh)];
    if (primitive < 0 || primitive >= static_cast<int>(mesh.materials.size()))
        throw ContentError(ContentText("model \"{}\": node \"{}\" has no primitive {}", m_path, name, primitive));
    const auto& material = mesh.materials[static_cast<std::size_t>(primitive)];
    if (!material)
        throw ContentError(ContentText("model \"{}\": primitive {} of node \"{}\" has no material", m_path, primitive, name));
    return material;
}

namespace Detail {

std::shared_ptr<const GltfModel> ModelOfReference(const nlohmann::json& reference)
{
    const auto it = reference.find("model");
    if (it == reference.end() || !it->is_string()) throw ContentError("a model reference needs a \"model\" path string");
    std::string error;
    auto model = GltfModel::Load(it->get<std::string>(), error);
    if (!model) throw ContentError(error);
    return model;
}

}  // namespace Detail

}  // namespace Engine
