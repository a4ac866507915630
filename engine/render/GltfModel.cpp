/*
 * Reads glTF files into models of meshes, materials and a node tree, and shares them through a
 * cache keyed by content path. Load calls ReadFile; with geometry deferred, that first tries
 * ReadWithoutGeometry, which checks the JSON document and gives the meshes sources that fetch
 * their data later, and falls back to ReadWhole on doubt. A source finds its mesh in the later
 * whole reading by index, so both readings must build meshes in the same order. Positions, normals
 * and node transforms are mirrored in x. Faults travel as exceptions inside a reading.
 */
#include "engine/render/GltfModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <mutex>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/gtx/matrix_decompose.hpp>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "engine/base/FileContents.h"
#include "engine/reflect/ContentError.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonText.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

// glTF's number for a triangle list, and also the mode of a primitive that names none.
constexpr int ModeTriangles = 4;
// Looked at by ReadFile on each call. A model already in the cache stays the way it was read.
bool s_deferGeometry = false;

/// A fault of one file, carried up to ReadFile, which names the file.
struct ModelFault {
    std::string what;
};

// Ends the current reading. ReadWhole turns the fault into its error text; ReadWithoutGeometry
// drops the text and returns null, so that ReadWhole can meet the fault again and report it.
[[noreturn]] void Fail(std::string what) { throw ModelFault{std::move(what)}; }

/// glTF base and vertex colours are linear; the engine's colours are as shown on screen.
float LinearToScreen(float c)
{
    // Both tests are negated so that NaN, which fails every comparison, comes out as 1 instead of
    // reaching pow. Values outside 0..1 are clamped.
    if (!(c < 1.0f)) return 1.0f;
    if (!(c > 0.0f)) return 0.0f;
    // The sRGB curve, a straight line near black and a power above it: 0.002 gives about 0.026 and
    // 0.5 gives about 0.735.
    return c <= 0.0031308f ? c * 12.92f : std::min(1.0f, 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f);
}

// Flips the x axis, which turns glTF's right-handed space into a left-handed one. Indices keep
// their order, so a triangle that runs counter-clockwise in the file runs clockwise after the
// flip.
glm::vec3 Mirror(const glm::vec3& v) { return {-v.x, v.y, v.z}; }
// The same flip for a rotation: x stays, y and z change sign. A quarter turn about +y takes +z to
// +x; mirrored, it is a quarter turn about -y and takes +z to -x.
glm::quat Mirror(const glm::quat& q) { return {q.w, q.x, -q.y, -q.z}; }

/// Reads the elements of one accessor as floats (normalised integers scaled to 0..1), `width` each.
std::vector<float> ReadFloats(const tinygltf::Model& model, int accessorIndex, int width, const std::string& what)
{
    // The index comes straight from the file, and a negative one is refused here too. Callers look
    // up optional attributes first and call this only when they are present.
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
    // The last element must end inside both the buffer and its view. Three elements of 12 bytes
    // with stride 24 from byte 112: the last starts at 112 + 2 * 24 = 160 and ends at 172. The
    // count is tested first because count - 1 would wrap round at 0.
    if (accessor.count > 0 && (start + stride * (accessor.count - 1) + elementSize > data.size() ||
                               accessor.byteOffset + stride * (accessor.count - 1) + elementSize > view.byteLength))
        Fail(ContentText("{} reads past the end of its buffer", what));
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* element = data.data() + start + i * stride;
        for (int c = 0; c < width; ++c) {
            const unsigned char* p = element + c * componentSize;
            float value = 0.0f;
            // Copied with memcpy because an element's address need not be aligned for its type.
            // Integers are scaled by their largest value, so byte 255 and short 65535 both give 1.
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
    // A primitive without indices uses its vertices in order: 6 vertices give 0 to 5, two
    // triangles.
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
    // Unlike in ReadFloats, a missing buffer view is a fault here and doesn't stand for zeros.
    if (accessor.bufferView < 0 || accessor.bufferView >= static_cast<int>(model.bufferViews.size()))
        Fail(ContentText("{} has no buffer view", what));
    const tinygltf::BufferView& view = model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) Fail(ContentText("{} names a buffer that does not exist",
                                                                                                   what));
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(view.buffer)].data;
    // As in ReadFloats, a stride of 0 means packed elements: shorts then follow each other every 2
    // bytes.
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
        // Compared as unsigned before the cast to int, so a value above 2147483647 is refused
        // rather than turning negative. The indices still count from the primitive's own first
        // vertex; AppendPrimitive shifts them.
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
    // A mode of -1 is let through and read as triangles.
    if (primitive.mode != ModeTriangles && primitive.mode != -1)
        Fail(ContentText("{} has mode {}; only triangles (mode 4) are supported", what, primitive.mode));
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) Fail(ContentText("{} has no POSITION attribute", what));
    const std::vector<float> p = ReadFloats(model, position->second, 3, ContentText("{} POSITION", what));
    const std::size_t count = p.size() / 3;
    // The number of vertices that earlier primitives of the mesh have put in; this primitive's
    // normals, colours and indices are all shifted by it.
    const std::size_t base = positions.size();
    for (std::size_t i = 0; i < count; ++i) positions.push_back(Mirror(glm::vec3(p[3 * i], p[3 * i + 1], p[3 * i + 2])));

    std::vector<float> n;
    if (auto it = primitive.attributes.find("NORMAL"); it != primitive.attributes.end()) {
        n = ReadFloats(model, it->second, 3, ContentText("{} NORMAL", what));
        if (n.size() != p.size()) Fail(ContentText("{} NORMAL has a count other than POSITION's", what));
        hasNormals = true;
    }
    // Grown even when this primitive has no normals, so that the list keeps one entry a vertex
    // whatever mix of primitives the mesh has; GlMesh::Upload leaves out a list of another length.
    // Colours are treated the same way below.
    normals.resize(positions.size());
    for (std::size_t i = 0; i < count && !n.empty(); ++i) normals[base + i] = Mirror(glm::vec3(n[3 * i], n[3 * i + 1], n[3 * i + 2]));

    colors.resize(positions.size());
    if (auto it = primitive.attributes.find("COLOR_0"); it != primitive.attributes.end()) {
        const int accessor = it->second;
        const bool valid = accessor >= 0 && accessor < static_cast<int>(model.accessors.size());
        // Colours may have three or four parts. A bad accessor index goes on with width 3 and is
        // then reported by ReadFloats.
        const int width = valid && model.accessors[static_cast<std::size_t>(accessor)].type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
        const std::vector<float> c = ReadFloats(model, accessor, width, ContentText("{} COLOR_0", what));
        if (c.size() / static_cast<std::size_t>(width) != count) Fail(ContentText("{} COLOR_0 has a count other than POSITION's",
                                                                                  what));
        for (std::size_t i = 0; i < count; ++i) {
            const float* v = &c[i * static_cast<std::size_t>(width)];
            // Alpha is a coverage, not a light value, so it skips the curve; it is 1 when the file
            // gives three parts.
            colors[base + i] = Color(LinearToScreen(v[0]), LinearToScreen(v[1]), LinearToScreen(v[2]), width == 4 ? v[3] : 1.0f);
        }
        hasColors = true;
    }

    std::vector<int> triangles = ReadIndices(model, primitive.indices, static_cast<int>(count), ContentText("{} indices", what));
    if (triangles.size() % 3 != 0) Fail(ContentText("{} has {} indices, not a whole number of triangles", what, triangles.size()));
    // With 24 vertices from an earlier primitive, index 5 becomes 29. This must come after
    // ReadIndices, whose range check is against this primitive's vertices alone.
    for (int& index : triangles) index += static_cast<int>(base);
    return triangles;
}

/// A node's transform from its glTF fields (a matrix of 16, or translation / rotation / scale).
void ReadNodeTransform(const std::string& name, const std::vector<double>& matrix, const std::vector<double>& translation,
                       const std::vector<double>& rotation, const std::vector<double>& scale, GltfModel::Node& node)
{
    // A matrix takes the place of the separate fields. glTF and glm both store it column by
    // column, so the 16 numbers copy over as they are.
    if (matrix.size() == 16) {
        glm::dmat4 m(1.0);
        std::memcpy(glm::value_ptr(m), matrix.data(), sizeof(double) * 16);
        glm::dvec3 scaling, shift, skew;
        glm::dquat turn;
        glm::dvec4 perspective;
        if (!glm::decompose(m, scaling, turn, shift, skew, perspective))
            Fail(ContentText("node \"{}\" has a matrix that is not a transform", Cut{name}));
        // The shift and the turn are mirrored; a scale along the axes is the same on both sides of
        // the flip and stays.
        node.translation = Mirror(glm::vec3(shift));
        node.rotation = Mirror(glm::normalize(glm::quat(turn)));
        node.scale = glm::vec3(scaling);
        return;
    }
    // A field that is absent or has another length leaves the node's own default in place.
    if (translation.size() == 3) node.translation = Mirror(glm::vec3(glm::dvec3(translation[0], translation[1], translation[2])));
    // glTF lists a quaternion as x, y, z, w, while glm's constructor takes w first. It is
    // normalised because a length other than 1 would distort the matrix NodeToModel makes from it.
    if (rotation.size() == 4)
        node.rotation = Mirror(glm::normalize(glm::quat(static_cast<float>(rotation[3]), static_cast<float>(rotation[0]),
                                                        static_cast<float>(rotation[1]), static_cast<float>(rotation[2]))));
    if (scale.size() == 3) node.scale = glm::vec3(glm::dvec3(scale[0], scale[1], scale[2]));
}

/// Makes `children` the children of node `index`; throws ModelFault on one that is missing or already
/// has a parent.
void LinkChildren(std::size_t index, const std::vector<int>& children, std::vector<GltfModel::Node>& nodes)
{
    // Needs the node list at its full size, as a child may come later in the file than its parent.
    // A child listed twice, by one node or by two, is caught because its parent is already set the
    // second time.
    for (int child : children) {
        if (child < 0 || child >= static_cast<int>(nodes.size()) || nodes[static_cast<std::size_t>(child)].parent >= 0 ||
            child == static_cast<int>(index))
            Fail(ContentText("node \"{}\" has a child {} that is missing or has another parent", Cut{nodes[index].name}, child));
        nodes[static_cast<std::size_t>(child)].parent = static_cast<int>(index);
        nodes[index].children.push_back(child);
    }
}

/// The nodes without a parent, in order; throws ModelFault on a cycle.
std::vector<int> FindRoots(const std::vector<GltfModel::Node>& nodes)
{
    std::vector<int> roots;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        // A chain of parents longer than the node count is a cycle.
        int steps = 0;
        // In a list of 3 where nodes 0 and 1 are each other's parent, the walk from 0 reaches step
        // 4, more than 3, and fails. NodeToModel climbs the same chain without counting, so it
        // relies on this check to come to an end.
        for (int at = nodes[i].parent; at >= 0; at = nodes[static_cast<std::size_t>(at)].parent)
            if (++steps > static_cast<int>(nodes.size())) Fail("the node tree has a cycle");
        if (nodes[i].parent < 0) roots.push_back(static_cast<int>(i));
    }
    return roots;
}

/// A model material: the default material with the glTF base colour as its _Color.
std::shared_ptr<Material> MakeMaterial(const std::string& name, const std::vector<double>& baseColor)
{
    // Works on a copy, so that the name and colour set below don't change the shared default.
    // Without a default it starts from a plain Material.
    auto made = Material::Default() ? std::make_shared<Material>(*Material::Default()) : std::make_shared<Material>();
    made->SetName(name);
    if (baseColor.size() == 4)
        made->SetColor("_Color", Color(LinearToScreen(static_cast<float>(baseColor[0])), LinearToScreen(static_cast<float>(baseColor[1])),
                                       LinearToScreen(static_cast<float>(baseColor[2])), static_cast<float>(baseColor[3])));
    return made;
}

/// Textures are not read; the images are neither decoded nor needed.
bool SkipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) { return true; }

// Made on first use, as is the map in Cache, so neither depends on the order in which files set up
// their statics. Load and ClearCache hold this mutex whenever they touch the map.
std::mutex& CacheMutex()
{
    static std::mutex mutex;
    return mutex;
}

// Keyed by the path exactly as given to Load, so two spellings of one file make two entries.
std::unordered_map<std::string, std::shared_ptr<const GltfModel>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<const GltfModel>> cache;
    return cache;
}

/// The geometry of a model read without it: the file is read whole (by the usual reader) the first
/// time one of its meshes is needed, and kept while any of them still waits. A fault found then is
/// reported once, as the whole reading at load would have put it.
class ModelGeometry final {
public:
    /// Reads the whole file; nullptr and the error when it can't.
    using Reader = std::function<std::shared_ptr<const GltfModel>(std::string& error)>;
    explicit ModelGeometry(Reader reader) : m_reader(std::move(reader)) {}

    std::shared_ptr<const Mesh> MeshAt(std::size_t index) const
    {
        // Marked before the reading, so a file that fails is tried and logged once; later calls go
        // straight to the null below.
        if (!m_read) {
            m_read = true;
            std::string error;
            m_model = m_reader(error);
            if (!m_model) Log::Error(error);
        }
        // The index was given out by the first reading, and the file may have changed since, so it
        // is checked against the model read now.
        if (!m_model || index >= m_model->Meshes().size()) return nullptr;
        return m_model->Meshes()[index].mesh;
    }

private:
    Reader m_reader;
    mutable bool m_read = false;
    mutable std::shared_ptr<const GltfModel> m_model;
};

/// One mesh of a ModelGeometry.
class ModelMeshSource final : public MeshSource {
public:
    // The sources of one model share the same geometry object, and with it the single whole
    // reading; it is freed when the last of them is gone.
    ModelMeshSource(std::shared_ptr<const ModelGeometry> geometry, std::size_t index) : m_geometry(std::move(geometry)), m_index(index) {}
    std::shared_ptr<const Mesh> Read() const override { return m_geometry->MeshAt(m_index); }

private:
    std::shared_ptr<const ModelGeometry> m_geometry;
    std::size_t m_index;
};

/// A model's document, read into a tape: the reading without geometry walks it once.
using Value = JsonTape::Value;

/// The reading without geometry gives up (and the whole reading takes over) on anything it doesn't
/// vouch for.
struct NotVouched {};

// Not an error for the user: ReadWithoutGeometry catches it and returns null, and ReadFile goes on
// to ReadWhole.
[[noreturn]] void GiveUp() { throw NotVouched{}; }

/// An optional whole-number member; `fallback` when absent.
int IntMember(const Value& object, const char* key, int fallback)
{
    const std::optional<Value> v = object.Find(key);
    if (!v) return fallback;
    // Negative numbers are refused, so a caller can pass -1 as fallback and take it to mean
    // absent. The upper limit is the largest int, which keeps the cast below exact.
    if (!v->IsInteger() || v->Integer() < 0 || v->Integer() > 0x7fffffff) GiveUp();
    return static_cast<int>(v->Integer());
}

std::string StringMember(const Value& object, const char* key)
{
    const std::optional<Value> v = object.Find(key);
    // Absent and empty look alike to the caller; the checks of the version, the buffer's uri and
    // the accessor's type use that to refuse both at once.
    if (!v) return {};
    if (!v->IsString()) GiveUp();
    return std::string(v->String());
}

/// An optional array of numbers; `fallback` when absent.
std::vector<double> NumbersMember(const Value& object, const char* key, std::vector<double> fallback = {})
{
    const std::optional<Value> v = object.Find(key);
    if (!v) return fallback;
    // A member of the wrong kind gives up rather than falling back, since the fallback stands for
    // an absent member.
    if (!v->IsArray()) GiveUp();
    std::vector<double> out;
    out.reserve(v->Size());
    for (const Value n : *v) {
        if (!n.IsNumber()) GiveUp();
        out.push_back(n.Number());
    }
    return out;
}

/// An optional array of objects, as a list; empty when absent.
std::vector<Value> ArrayMember(const Value& object, const char* key)
{
    const std::optional<Value> v = object.Find(key);
    if (!v) return {};
    if (!v->IsArray()) GiveUp();
    std::vector<Value> items;
    items.reserve(v->Size());
    for (const Value item : *v) {
        // One item that isn't an object gives up the whole document, so callers can look up
        // members without testing the items again.
        if (!item.IsObject()) GiveUp();
        items.push_back(item);
    }
    return items;
}

/// Checks what the geometry reading will ask of accessor `index` from the document alone: that it
/// exists, isn't sparse, has the type `types` allows and a component type it reads; returns its count.
int CheckAccessor(const std::vector<Value>& accessors, int index, std::initializer_list<const char*> types, bool indices)
{
    if (index < 0 || index >= static_cast<int>(accessors.size())) GiveUp();
    const Value& accessor = accessors[static_cast<std::size_t>(index)];
    if (accessor.Find("sparse")) GiveUp();
    const std::string type = StringMember(accessor, "type");
    // The callers pass the shapes AppendPrimitive can read: VEC3 for positions and normals, VEC3
    // or VEC4 for colours, SCALAR for indices.
    if (std::find(types.begin(), types.end(), type) == types.end()) GiveUp();
    const int component = IntMember(accessor, "componentType", -1);
    const std::optional<Value> normalizedMember = accessor.Find("normalized");
    const bool normalized = normalizedMember && normalizedMember->GetKind() == JsonTape::Kind::True;
    // Repeats the component rules of ReadIndices and ReadFloats and must change along with them;
    // otherwise a model accepted here would fail only when its first mesh is needed. Unsigned
    // bytes, for example, pass as indices, but as vertex data only when normalised.
    const bool readable = indices ? component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE || component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT ||
                                        component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT
                                  : component == TINYGLTF_COMPONENT_TYPE_FLOAT ||
                                        (normalized && (component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE ||
                                                        component == TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT));
    // Vertex data without a buffer view is accepted, since ReadFloats fills it with zeros;
    // ReadIndices refuses it, so this does too.
    if (!readable || (indices && !accessor.Find("bufferView"))) GiveUp();
    return IntMember(accessor, "count", -1);
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::ReadFile(const std::string& filePath, const std::string& displayName, std::string& error)
{
    error.clear();
    // A null from the reading without geometry doesn't say why, so the whole reading starts from
    // scratch and either succeeds or supplies the error.
    if (s_deferGeometry)
        if (auto model = ReadWithoutGeometry(filePath, displayName)) return model;
    return ReadWhole(filePath, displayName, error);
}

std::shared_ptr<GltfModel> GltfModel::ReadWhole(const std::string& filePath, const std::string& displayName, std::string& error)
{
    std::error_code ec;
    // Asked with an error code, so a path that can't be examined ends in the message below and not
    // in an exception.
    if (!std::filesystem::is_regular_file(filePath, ec)) {
        error = FileText(displayName, "no such model file");
        return nullptr;
    }
    tinygltf::TinyGLTF reader;
    reader.SetImageLoader(&SkipImage, nullptr);
    tinygltf::Model source;
    std::string err, warn;
    // The length is tested first, as the start position size - 4 would wrap round for a shorter
    // path.
    const bool binary = filePath.size() >= 4 && filePath.compare(filePath.size() - 4, 4, ".glb") == 0;
    const bool read = binary ? reader.LoadBinaryFromFile(&source, &err, &warn, filePath) : reader.LoadASCIIFromFile(&source, &err, &warn, filePath);
    if (!read) {
        while (!err.empty() && (err.back() == '\n' || err.back() == ' ')) err.pop_back();
        error = FileText(displayName, "not a readable glTF file: {}", err.empty() ? "unknown fault" : err);
        return nullptr;
    }

    auto model = std::make_shared<GltfModel>();
    model->m_path = displayName;
    // A Fail at whatever depth below lands in the catch at the end, and the half-built model is
    // dropped.
    try {
        for (const tinygltf::Material& material : source.materials)
            model->m_materials.push_back(MakeMaterial(material.name, material.pbrMetallicRoughness.baseColorFactor));
        for (std::size_t m = 0; m < source.meshes.size(); ++m) {
            const tinygltf::Mesh& mesh = source.meshes[m];
            const std::string meshName = mesh.name.empty() ? ContentText("mesh {}", m) : ContentText("mesh \"{}\"", Cut{mesh.name});
            std::vector<glm::vec3> positions, normals;
            std::vector<Color> colors;
            std::vector<std::vector<int>> subMeshes;
            ModelMesh made;
            bool hasNormals = false, hasColors = false;
            // The primitives share one set of vertex lists and become sub-meshes in order, so
            // sub-mesh p and materials[p] belong together.
            for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
                const tinygltf::Primitive& primitive = mesh.primitives[p];
                subMeshes.push_back(AppendPrimitive(source, primitive, ContentText("{} primitive {}", meshName, p), positions, normals,
                                                    colors, hasNormals, hasColors));
                if (primitive.material >= static_cast<int>(model->m_materials.size()))
                    Fail(ContentText("{} primitive {} names material {}, which does not exist", meshName, p, primitive.material));
                // A primitive without a material keeps its place with a null, which NodeMaterial
                // reports when asked for it.
                made.materials.push_back(primitive.material >= 0 ? model->m_materials[static_cast<std::size_t>(primitive.material)] : nullptr);
            }
            made.mesh = std::make_shared<Mesh>();
            made.mesh->SetName(mesh.name);
            made.mesh->SetVertices(std::move(positions));
            if (hasColors) made.mesh->SetColors(std::move(colors));
            // A mesh without primitives still gets one sub-mesh, with no triangles.
            made.mesh->SetSubMeshCount(std::max<int>(1, static_cast<int>(subMeshes.size())));
            for (std::size_t s = 0; s < subMeshes.size(); ++s) made.mesh->SetTriangles(std::move(subMeshes[s]), static_cast<int>(s), false);
            made.mesh->RecalculateBounds();
            // Comes after the triangles, because without normals in the file they have to be
            // worked out from the surfaces.
            if (hasNormals) made.mesh->SetNormals(std::move(normals));
            else made.mesh->RecalculateNormals();
            model->m_meshes.push_back(std::move(made));
        }
        // Sized before the loop because LinkChildren sets the parent of nodes further on. For the
        // same reason the loop fills a node field by field: replacing it whole would wipe a parent
        // set earlier.
        model->m_nodes.resize(source.nodes.size());
        for (std::size_t i = 0; i < source.nodes.size(); ++i) {
            const tinygltf::Node& from = source.nodes[i];
            Node& node = model->m_nodes[i];
            node.name = from.name;
            ReadNodeTransform(from.name, from.matrix, from.translation, from.rotation, from.scale, node);
            if (from.mesh >= static_cast<int>(source.meshes.size()))
                Fail(ContentText("node \"{}\" names mesh {}, which does not exist", Cut{from.name}, from.mesh));
            // A negative value means the node has no mesh; RequireNode tests for it.
            node.mesh = from.mesh;
            LinkChildren(i, from.children, model->m_nodes);
        }
        model->m_roots = FindRoots(model->m_nodes);
    } catch (const ModelFault& fault) {
        error = FileText(displayName, "{}", fault.what);
        return nullptr;
    }
    return model;
}

std::shared_ptr<GltfModel> GltfModel::ReadWithoutGeometry(const std::string& filePath, const std::string& displayName)
{
    const std::filesystem::path path(filePath);
    // Just the text form is handled here; other extensions, .glb among them, go to the whole
    // reading.
    if (path.extension() != ".gltf") return nullptr;
    const std::optional<std::string> text = ReadFileContents(filePath);
    if (!text) return nullptr;
    // Text the one-pass reader refuses is the whole reading's to read or to report.
    JsonTape tape;
    if (!TryParseJson(*text, tape) || !tape.Root().IsObject()) return nullptr;
    const Value doc = tape.Root();

    auto model = std::make_shared<GltfModel>();
    model->m_path = displayName;
    try {
        const std::optional<Value> asset = doc.Find("asset");
        if (!asset || !asset->IsObject() || StringMember(*asset, "version").empty()) GiveUp();
        // A document that lists images is left to the whole reading.
        if (!ArrayMember(doc, "images").empty()) GiveUp();
        // Buffers must be files beside the document, as long as it says.
        const std::vector<Value> buffers = ArrayMember(doc, "buffers");
        std::vector<std::int64_t> bufferLengths;
        for (const Value& buffer : buffers) {
            const std::string uri = StringMember(buffer, "uri");
            // Takes plain relative names such as "ship.bin". Embedded data, escapes such as
            // "my%20ship.bin", colons and backslashes would need interpreting first, so they are
            // left to the whole reading.
            if (uri.empty() || uri.starts_with("data:") || uri.find_first_of("%:\\") != std::string::npos) GiveUp();
            std::error_code ec;
            const std::filesystem::path file = path.parent_path() / uri;
            const auto fileSize = std::filesystem::file_size(file, ec);
            const int length = IntMember(buffer, "byteLength", -1);
            // ec still holds the result of file_size when it is tested, before is_regular_file
            // overwrites it. The size must match exactly: a document that says 840 bytes beside a
            // file of 900 goes to the whole reading.
            if (ec || !std::filesystem::is_regular_file(file, ec) || length < 0 || fileSize != static_cast<std::uintmax_t>(length)) GiveUp();
            bufferLengths.push_back(length);
        }
        const std::vector<Value> views = ArrayMember(doc, "bufferViews");
        for (const Value& view : views) {
            const int buffer = IntMember(view, "buffer", -1);
            // Added in 64 bits, since two values near 2147483647 would overflow an int. An absent
            // length counts as -1 here and is refused in the next test.
            const std::int64_t end = static_cast<std::int64_t>(IntMember(view, "byteOffset", 0)) + IntMember(view, "byteLength", -1);
            if (buffer < 0 || buffer >= static_cast<int>(bufferLengths.size()) || IntMember(view, "byteLength", -1) < 0 ||
                end > bufferLengths[static_cast<std::size_t>(buffer)])
                GiveUp();
        }
        const std::vector<Value> accessors = ArrayMember(doc, "accessors");
        for (const Value& accessor : accessors) {
            // Stays -1 when the accessor has no buffer view, which is allowed at this point;
            // CheckAccessor refuses it later for indices.
            const int view = IntMember(accessor, "bufferView", -1);
            if (view >= static_cast<int>(views.size()) || IntMember(accessor, "componentType", -1) < 0 || IntMember(accessor, "count", -1) < 0 ||
                StringMember(accessor, "type").empty())
                GiveUp();
        }

        for (const Value& material : ArrayMember(doc, "materials")) {
            std::vector<double> color{1.0, 1.0, 1.0, 1.0};  // glTF's default base colour
            if (const std::optional<Value> pbr = material.Find("pbrMetallicRoughness")) {
                if (!pbr->IsObject()) GiveUp();
                color = NumbersMember(*pbr, "baseColorFactor", color);
                if (color.size() != 4) GiveUp();
            }
            model->m_materials.push_back(MakeMaterial(StringMember(material, "name"), color));
        }

        const std::vector<Value> meshes = ArrayMember(doc, "meshes");
        // One geometry object serves the whole model, so the first mesh needed reads the file for
        // the others too. The lambda copies both paths because it runs after this call has
        // returned.
        auto geometry = std::make_shared<const ModelGeometry>(
            [filePath, displayName](std::string& error) -> std::shared_ptr<const GltfModel> { return ReadWhole(filePath, displayName, error); });
        for (std::size_t m = 0; m < meshes.size(); ++m) {
            const Value& mesh = meshes[m];
            ModelMesh made;
            for (const Value& primitive : ArrayMember(mesh, "primitives")) {
                if (IntMember(primitive, "mode", ModeTriangles) != ModeTriangles) GiveUp();
                const std::optional<Value> attributes = primitive.Find("attributes");
                if (!attributes || !attributes->IsObject()) GiveUp();
                // An absent POSITION gives index -1, which CheckAccessor refuses. The count it
                // returns is what normals and colours must match, the same demand AppendPrimitive
                // makes of the data.
                const int positions = CheckAccessor(accessors, IntMember(*attributes, "POSITION", -1), {"VEC3"}, false);
                if (attributes->Find("NORMAL") && CheckAccessor(accessors, IntMember(*attributes, "NORMAL", -1), {"VEC3"}, false) != positions)
                    GiveUp();
                if (attributes->Find("COLOR_0") &&
                    CheckAccessor(accessors, IntMember(*attributes, "COLOR_0", -1), {"VEC3", "VEC4"}, false) != positions)
                    GiveUp();
                if (primitive.Find("indices")) CheckAccessor(accessors, IntMember(primitive, "indices", -1), {"SCALAR"}, true);
                const int material = IntMember(primitive, "material", -1);
                if (material >= static_cast<int>(model->m_materials.size())) GiveUp();
                made.materials.push_back(material >= 0 ? model->m_materials[static_cast<std::size_t>(material)] : nullptr);
            }
            made.mesh = std::make_shared<Mesh>();
            made.mesh->SetName(StringMember(mesh, "name"));
            // m is the mesh's place in the document, and ReadWhole puts the mesh at the same
            // place. The mesh has a name and materials now and gets its data through the source.
            made.mesh->DeferTo(std::make_shared<ModelMeshSource>(geometry, m));
            model->m_meshes.push_back(std::move(made));
        }

        const std::vector<Value> nodes = ArrayMember(doc, "nodes");
        model->m_nodes.resize(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Value& from = nodes[i];
            Node& node = model->m_nodes[i];
            node.name = StringMember(from, "name");
            ReadNodeTransform(node.name, NumbersMember(from, "matrix"), NumbersMember(from, "translation"), NumbersMember(from, "rotation"),
                              NumbersMember(from, "scale"), node);
            node.mesh = IntMember(from, "mesh", -1);
            if (node.mesh >= static_cast<int>(meshes.size())) GiveUp();
            std::vector<int> children;
            for (const double child : NumbersMember(from, "children")) {
                // Child indices arrive as doubles: 2 passes, while 2.5 and -1 give up. The range
                // is tested before the cast, which is undefined for a value an int can't hold.
                if (child != std::floor(child) || child < 0 || child > 0x7fffffff) GiveUp();
                children.push_back(static_cast<int>(child));
            }
            LinkChildren(i, children, model->m_nodes);
        }
        model->m_roots = FindRoots(model->m_nodes);
    } catch (const NotVouched&) {
        return nullptr;
    } catch (const ModelFault&) {
        return nullptr;
    }
    return model;
}

void GltfModel::DeferGeometry(bool defer) { s_deferGeometry = defer; }

std::shared_ptr<const GltfModel> GltfModel::Load(const std::string& path, std::string& error)
{
    error.clear();
    {
        const std::lock_guard lock(CacheMutex());
        // The lock is let go before the file is read, so a slow one doesn't hold up other loads. A
        // load that fails leaves no entry and is tried again the next time.
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    std::shared_ptr<const GltfModel> model = ReadFile(Application::ContentPath() + "/" + path, path, error);
    if (!model) return nullptr;
    const std::lock_guard lock(CacheMutex());
    // Two threads may have read the same path at once. emplace keeps an entry that is already
    // there, so both callers get the same model and the later copy is dropped.
    return Cache().emplace(path, std::move(model)).first->second;
}

void GltfModel::ClearCache()
{
    const std::lock_guard lock(CacheMutex());
    // Models still held elsewhere live on through their shared pointers; the next Load of a path
    // reads the file anew and returns a different object.
    Cache().clear();
}

int GltfModel::FindNode(std::string_view name) const
{
    // glTF doesn't require unique names; of several nodes with one name, the first in file order
    // is found.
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
    // Climbs from the node to its root, putting each parent's transform on the left so the node's
    // own is applied first: a child at x 1 under a parent at x 10 with scale 2 has its origin at
    // 10 + 2 * 1 = 12. A node index outside the list gives the identity.
    for (int at = node; at >= 0 && at < static_cast<int>(m_nodes.size()); at = m_nodes[static_cast<std::size_t>(at)].parent) {
        const Node& n = m_nodes[static_cast<std::size_t>(at)];
        m = glm::translate(glm::mat4(1.0f), n.translation) * glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale) * m;
    }
    return m;
}

const GltfModel::Node& GltfModel::RequireNode(std::string_view name) const
{
    const int index = FindNode(name);
    // Throws instead of returning null, so NodeMesh and NodeMaterial can use the result directly.
    // The reference points into m_nodes and is good for as long as the model lives.
    if (index < 0) throw ContentError(ContentText("model \"{}\" has no node \"{}\"", m_path, Cut{name}));
    const Node& node = m_nodes[static_cast<std::size_t>(index)];
    if (node.mesh < 0) throw ContentError(ContentText("model \"{}\": node \"{}\" has no mesh", m_path, name));
    return node;
}

std::shared_ptr<Mesh> GltfModel::NodeMesh(std::string_view name) const
{
    // The index needs no test here: both readings refuse a node that names a mesh past the end,
    // and RequireNode refuses a node without one. With deferred geometry the mesh may still be
    // waiting for its data.
    return m_meshes[static_cast<std::size_t>(RequireNode(name).mesh)].mesh;
}

std::shared_ptr<Material> GltfModel::NodeMaterial(std::string_view name, int primitive) const
{
    const ModelMesh& mesh = m_meshes[static_cast<std::size_t>(RequireNode(name).mesh)];
    // primitive counts within the node's mesh, in file order, the same numbering as the
    // sub-meshes.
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
    // The text from Load is passed on as a ContentError, so a model that can't be read is reported
    // like a malformed reference.
    if (!model) throw ContentError(error);
    return model;
}

}  // namespace Detail

}  // namespace Engine
