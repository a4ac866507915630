/*
 * Reads scene and prefab files into templates and caches them by path or name. Text becomes a tape
 * or, failing that, a library value, and one reader walks both through a node class with the same
 * interface. The reader first creates the objects and components, then reads the component fields,
 * so a field can refer to an object further down the file. A prefab named inside a file is loaded
 * through the same path and cloned into place. Faults travel as ContentError inside the reader and
 * leave the loader as an error string with a null result.
 */
#include "engine/scene/SceneLoader.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <set>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/base/FileContents.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonTape.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

using nlohmann::json;

// Built prefabs, keyed by path without ".json". LoadPrefab hands out raw root pointers, and the
// shared templates kept here are what those pointers rely on, so removing an entry could leave
// them dangling.
std::unordered_map<std::string, std::shared_ptr<SceneTemplate>>& PrefabCache()
{
    static std::unordered_map<std::string, std::shared_ptr<SceneTemplate>> cache;
    return cache;
}

// Built scenes by name, kept apart from the prefabs so that ClearSceneCache leaves prefab roots in
// place.
std::unordered_map<std::string, std::shared_ptr<SceneTemplate>>& SceneCache()
{
    static std::unordered_map<std::string, std::shared_ptr<SceneTemplate>> cache;
    return cache;
}

// Keys of the prefabs whose files are being read at the moment, one for each level of nesting.
// LoadPrefab uses it both to notice a prefab inside itself and to limit the depth.
std::set<std::string>& PrefabsInProgress()
{
    static std::set<std::string> loading;
    return loading;
}

/// How many prefab files may be read inside one another.
constexpr std::size_t MaxPrefabNesting = 16;

std::string WithoutJson(std::string path)
{
    // Makes "prefabs/Door" and "prefabs/Door.json" the same cache key. The size test comes first
    // because the subtraction would wrap around on a shorter path; a path that is just ".json" is
    // left as it is.
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}

std::string FileNotFound(const std::string& relativePath) { return FileText(relativePath, "file not found in {}", Application::ContentPath()); }

/// A document given as the library's value (built in code: tests, tools, fuzzing), walked by the reader.
class LibraryNode {
public:
    // Keeps a pointer, not a copy, so the document must outlive the node and whatever is made from
    // it.
    LibraryNode(const json& value) : m_value(&value) {}

    bool IsObject() const { return m_value->is_object(); }
    bool IsArray() const { return m_value->is_array(); }
    bool IsString() const { return m_value->is_string(); }
    bool IsBool() const { return m_value->is_boolean(); }
    bool IsNumber() const { return m_value->is_number(); }
    std::optional<LibraryNode> Find(std::string_view key) const
    {
        // The library's find gives end() for a missing key and also for a value that is not an
        // object.
        const auto it = m_value->find(key);
        if (it == m_value->end()) return std::nullopt;
        return LibraryNode(*it);
    }
    std::size_t Size() const { return m_value->size(); }
    LibraryNode operator[](std::size_t index) const { return LibraryNode((*m_value)[index]); }
    /// f(key, value) for each member in key order.
    template <class F>
    void ForEachMember(F&& f) const
    {
        // The library's default object type is a sorted map, which is where the key order comes
        // from. TapeNode has to sort to match it.
        for (auto it = m_value->begin(); it != m_value->end(); ++it) f(std::string_view(it.key()), LibraryNode(it.value()));
    }
    template <class F>
    void ForEachItem(F&& f) const
    {
        for (const json& item : *m_value) f(LibraryNode(item));
    }
    std::string String() const { return m_value->get<std::string>(); }
    bool Bool() const { return m_value->get<bool>(); }
    bool FitsFloat() const { return Detail::FitsNumber<float>(*m_value); }
    float Float() const { return m_value->get<float>(); }
    /// The value as the fields' readers take it.
    const json& Json() const { return *m_value; }

private:
    const json* m_value;
};

/// A document read from a file into a tape, walked by the reader as a library value would be: members in
/// key order, each key once with its later value, so that both forms fail on the same fault first and
/// set fields in the same order. Only the values handed to fields' readers become library values.
class TapeNode {
public:
    TapeNode(JsonTape::Value value) : m_value(value) {}

    bool IsObject() const { return m_value.IsObject(); }
    bool IsArray() const { return m_value.IsArray(); }
    bool IsString() const { return m_value.IsString(); }
    bool IsBool() const { return m_value.IsBool(); }
    bool IsNumber() const { return m_value.IsNumber(); }
    std::optional<TapeNode> Find(std::string_view key) const
    {
        const std::optional<JsonTape::Value> found = m_value.Find(key);
        if (!found) return std::nullopt;
        return TapeNode(*found);
    }
    std::size_t Size() const { return m_value.Size(); }
    TapeNode operator[](std::size_t index) const { return TapeNode(m_value[index]); }
    template <class F>
    void ForEachMember(F&& f) const
    {
        struct Member {
            std::string_view key;
            JsonTape::Value value;
        };
        // Objects of content files hold a handful of members; a larger one sorts on the heap.
        constexpr std::size_t Inline = 32;
        Member inlineMembers[Inline];
        std::vector<Member> heapMembers;
        Member* members = inlineMembers;
        if (m_value.Size() > Inline) {
            heapMembers.resize(m_value.Size());
            members = heapMembers.data();
        }
        std::size_t count = 0;
        for (auto it = m_value.begin(); it != m_value.end(); ++it) members[count++] = {it.Key(), *it};
        // The sort must be stable: equal keys keep their file order, so the last of a run holds
        // the later value. Members a:1, b:2, a:3 become a:1, a:3, b:2, and f gets a:3 and then
        // b:2.
        std::stable_sort(members, members + count, [](const Member& a, const Member& b) { return a.key < b.key; });
        for (std::size_t i = 0; i < count; ++i) {
            if (i + 1 < count && members[i + 1].key == members[i].key) continue;  // a later value of the same key follows
            f(members[i].key, TapeNode(members[i].value));
        }
    }
    template <class F>
    void ForEachItem(F&& f) const
    {
        for (const JsonTape::Value item : m_value) f(TapeNode(item));
    }
    std::string String() const { return std::string(m_value.String()); }
    bool Bool() const { return m_value.Bool(); }
    // The kind is tested first so that Number() is not asked of a value that is no number.
    bool FitsFloat() const { return IsNumber() && Detail::FitsNumber<float>(m_value.Number()); }
    float Float() const
    {
        // Each kind cast as the library casts its own number, not through a double.
        switch (m_value.GetKind()) {
            // Going through a double would round twice. 2^60 + 2^36 + 1 cast directly gives 2^60 +
            // 2^37; a double first loses the 1, and the tie that is left rounds to 2^60.
            case JsonTape::Kind::Unsigned: return static_cast<float>(static_cast<std::uint64_t>(m_value.Integer()));
            case JsonTape::Kind::Signed: return static_cast<float>(m_value.Integer());
            default: return static_cast<float>(m_value.Number());
        }
    }
    // Builds a new library value on each call, unlike LibraryNode, which returns a reference. The
    // reader therefore asks for it just for field values and for excerpts in messages.
    json Json() const { return ToJson(m_value); }

private:
    JsonTape::Value m_value;
};

// Names from the root down, joined by "/", such as "Level/Door/Handle". The result depends on the
// parents set so far, so an object must be attached before its path is taken.
std::string ObjectPath(const GameObject& o)
{
    std::string path = o.Name();
    for (const GameObject* p = o.Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

/// A ContentError whose message already names the object it happened in; enclosing objects pass it on.
class LocatedError final : public ContentError {
public:
    using ContentError::ContentError;
};

/// Builds one file's template from its document, given as a library value or a tape; throws
/// ContentError with the object, component and field in the message.
template <class Node>
class FileReader final : public ContentReadContext {
public:
    explicit FileReader(SceneTemplate& scene) : m_scene(scene) {}

    GameObject* FindObject(const std::string& id) override
    {
        // Called back by the field readers while ReadFields runs. The map holds ids written in
        // this file; ids inside a placed prefab's own file are not in it, so references can't
        // reach into a prefab that way.
        auto it = m_ids.find(id);
        if (it == m_ids.end()) throw ContentError(ContentText("dangling reference: no object with id \"{}\" in this file", Cut{id}));
        return it->second;
    }

    // Works in two passes: the roots with their subtrees are created first, and then the queued
    // component entries have their fields read. A structural fault near the end of the file is
    // therefore reported before a bad field near its start.
    void Build(const Node& document)
    {
        const std::optional<Node> objects = document.IsObject() ? document.Find("objects") : std::nullopt;
        if (!objects || !objects->IsArray()) throw ContentError("the file must be an object with an \"objects\" list");
        // Runs before any object is created, so a misspelt top-level key is reported ahead of
        // faults in the objects.
        document.ForEachMember([](std::string_view key, const Node&) {
            if (key != "objects") throw ContentError(ContentText("unknown top-level key \"{}\"", Cut{key}));
        });
        objects->ForEachItem([this](const Node& entry) { m_scene.roots.push_back(CreateObject(entry, nullptr)); });
        for (const Pending& p : m_pending) ReadFields(p);
    }

private:
    // A component and the entry its fields are still to be read from. One component can be queued
    // twice, for example by a "components" entry and by a second one of the same type on a placed
    // prefab; entries are read in queue order, so the later value of a field wins.
    struct Pending {
        Component* component;
        Node entry;
    };

    /// The keys of an object entry or an override, each found in one walk over its members.
    struct EntryKeys {
        std::optional<Node> id, name, tag, active, position, rotation, scale, components, children, prefab, overrides;
        /// The first key, in key order, that has no place here.
        std::optional<std::string> unknown;

        // An unknown key is remembered, not thrown, because the constructor runs before the caller
        // can name the object. The caller throws it from inside the block that adds the object's
        // path.
        EntryKeys(const Node& entry, bool isOverride)
        {
            entry.ForEachMember([&](std::string_view key, const Node& value) {
                std::optional<Node>* slot = Slot(key, isOverride);
                if (slot) *slot = value;
                else if (!unknown) unknown = std::string(key);
            });
        }

    private:
        std::optional<Node>* Slot(std::string_view key, bool isOverride)
        {
            if (key == "tag") return &tag;
            if (key == "active") return &active;
            if (key == "position") return &position;
            if (key == "rotation") return &rotation;
            if (key == "scale") return &scale;
            if (key == "components") return &components;
            // An override changes an object that already exists, so the keys below, which create,
            // name or identify one, count as unknown there.
            if (isOverride) return nullptr;
            if (key == "id") return &id;
            if (key == "name") return &name;
            if (key == "children") return &children;
            if (key == "prefab") return &prefab;
            if (key == "overrides") return &overrides;
            return nullptr;
        }
    };

    // Wraps CreateObjectUnchecked so that a fault inside it gets the object's path in front. The
    // name is worked out before the try block because the message needs it even when the name
    // itself is the fault.
    GameObject* CreateObject(const Node& entry, GameObject* parent, int depth = 1)
    {
        if (!entry.IsObject()) throw ContentError(ContentText("an object entry must be a JSON object, found {}", Excerpt{entry.Json()}));
        const EntryKeys keys(entry, false);
        const bool nameIsText = !keys.name || keys.name->IsString();
        // A name of the wrong kind is shown as its JSON text, so the message can still point at
        // the entry; the error is thrown a little later, inside the try block.
        const std::string name = !keys.name ? std::string("GameObject") : nameIsText ? keys.name->String() : JsonExcerpt(keys.name->Json());
        try {
            if (!nameIsText) throw ContentError("\"name\" must be a string");
            // Roots have depth 1, so the 48th level is accepted and the 49th refused before it is
            // created. This bounds the recursion through CreateObjectUnchecked.
            if (depth > MaxObjectDepth)
                throw ContentError(ContentText("{} (\"children\" inside \"children\")", NestedDeeper("objects", MaxObjectDepth)));
            return CreateObjectUnchecked(keys, parent, name, depth);
        } catch (const LocatedError&) {
            // This handler must stand before the one for the base class. Otherwise each enclosing
            // object would put its own prefix in front of a message that already has the full
            // path.
            throw;
        } catch (const ContentError& e) {
            // Built from the parent and the name because the object may not exist or be attached
            // yet: parent "Level/Door" and name "Handle" give "Level/Door/Handle".
            const std::string where = parent ? ObjectPath(*parent) + "/" + name : name;
            throw LocatedError(ContentText("object \"{}\": {}", where, e.what()));
        }
    }

    // Creates the object or places a prefab copy, attaches it, and then applies id, looks,
    // components, children and overrides in that order. Overrides come last, so their paths can
    // also reach children added by this entry, and their fields are queued after those of the
    // entry. The returned pointer is owned by m_scene.objects.
    GameObject* CreateObjectUnchecked(const EntryKeys& keys, GameObject* parent, const std::string& name, int depth)
    {
        if (keys.unknown) throw ContentError(ContentText("unknown key \"{}\"", Cut{*keys.unknown}));

        GameObject* o = nullptr;
        if (keys.prefab) {
            if (!keys.prefab->IsString()) throw ContentError("\"prefab\" must be a path string");
            // May read another file with a reader of its own, which has separate ids and a
            // separate queue. The result is the shared cached template, so it must be cloned and
            // not changed.
            GameObject* prefab = LoadPrefab(keys.prefab->String());
            std::unordered_map<const Object*, Object*> map;
            auto copies = SceneCloner::Clone({prefab}, map);
            // Clone puts the root's copy first. The pointer is taken before the loop below moves
            // the owners into the template; the objects themselves do not move.
            o = copies.front().get();
            if (!keys.name) o->SetName(prefab->Name());
            else o->SetName(name);
            for (auto& copy : copies) m_scene.objects.push_back(std::move(copy));
        } else {
            auto created = std::make_unique<GameObject>(name);
            o = created.get();
            m_scene.objects.push_back(std::move(created));
        }
        // Attached before anything that can fail on a child, so that error paths start at the
        // file's root.
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);

        if (keys.id) {
            if (!keys.id->IsString()) throw ContentError("\"id\" must be a string");
            const std::string id = keys.id->String();
            // emplace leaves the first object in place and returns false when the id is taken.
            if (!m_ids.emplace(id, o).second) throw ContentError(ContentText("the id \"{}\" is used twice", Cut{id}));
        }
        SetLooks(*o, keys);
        if (keys.components) {
            if (!keys.components->IsArray()) throw ContentError("\"components\" must be a list");
            // Without a prefab, two entries of one type add two components. On a prefab copy an
            // entry changes the first component of its type and adds one if there is none.
            const bool overridePrefab = keys.prefab.has_value();
            keys.components->ForEachItem([&](const Node& c) { AddComponent(*o, c, overridePrefab); });
        }
        if (keys.children) {
            if (!keys.children->IsArray()) throw ContentError("\"children\" must be a list");
            // On a placed prefab these children are added beside the ones copied from it.
            keys.children->ForEachItem([&](const Node& child) { CreateObject(child, o, depth + 1); });
        }
        if (keys.overrides) {
            if (!keys.prefab) throw ContentError("\"overrides\" needs a \"prefab\" to override");
            ApplyOverrides(*o, *keys.overrides);
        }
        return o;
    }

    /// The tag, active flag and placement an object entry or an override gives.
    static void SetLooks(GameObject& o, const EntryKeys& keys)
    {
        // A key that is absent leaves the object as it is, which for a prefab copy means the
        // prefab's value.
        if (keys.tag) {
            if (!keys.tag->IsString()) throw ContentError("\"tag\" must be a string");
            o.SetTag(keys.tag->String());
        }
        if (keys.active) {
            if (!keys.active->IsBool()) throw ContentError("\"active\" must be true or false");
            o.SetActive(keys.active->Bool());
        }
        Transform& t = o.GetTransform();
        if (keys.position) t.SetLocalPosition(Vec3(*keys.position, "position"));
        // The file gives Euler angles while the transform takes a quaternion, so they are
        // converted here.
        if (keys.rotation) t.SetLocalRotation(Transform::EulerToQuat(Vec3(*keys.rotation, "rotation")));
        if (keys.scale) t.SetLocalScale(Vec3(*keys.scale, "scale"));
    }

    /// Changes objects inside a placed prefab copy: {"Child/Grandchild": {"active", "tag", "position",
    /// "rotation", "scale", "components"}}, paths by object names below the copy's root. Component entries
    /// change the object's component of that type (or add one), field by field as in the prefab file.
    void ApplyOverrides(GameObject& root, const Node& overrides)
    {
        if (!overrides.IsObject()) throw ContentError("\"overrides\" must be an object of object paths");
        overrides.ForEachMember([&](std::string_view path, const Node& change) {
            // An empty path counts as not found: the copy's root is changed by the keys of the
            // entry that places it, not through an override.
            Transform* target = path.empty() ? nullptr : root.GetTransform().Find(std::string(path));
            if (!target) throw ContentError(ContentText("override \"{}\": no such object in the prefab", Cut{path}));
            if (!change.IsObject()) throw ContentError(ContentText("override \"{}\" must be an object", Cut{path}));
            try {
                const EntryKeys keys(change, true);
                if (keys.unknown) throw ContentError(ContentText("unknown key \"{}\"", Cut{*keys.unknown}));
                GameObject& o = target->GetGameObject();
                SetLooks(o, keys);
                if (keys.components) {
                    if (!keys.components->IsArray()) throw ContentError("\"components\" must be a list");
                    keys.components->ForEachItem([&](const Node& c) { AddComponent(o, c, true); });
                }
            } catch (const LocatedError&) {
                throw;
            } catch (const ContentError& e) {
                // Thrown as a plain ContentError so that CreateObject still adds the object in
                // front, giving a text like: object "Door": override "Handle": unknown key
                // "colour".
                throw ContentError(ContentText("override \"{}\": {}", Cut{path}, e.what()));
            }
        });
    }

    // Takes exactly three numbers. [1, 2] and [1, 2, "3"] fail with the first message; [1, 2,
    // 1e39] holds numbers, but the last exceeds a float's largest value of about 3.4e38 and gets
    // the range message.
    static glm::vec3 Vec3(const Node& v, const char* key)
    {
        if (!v.IsArray() || v.Size() != 3) throw ContentError(ContentText("\"{}\" must be an array of 3 numbers", key));
        const Node x = v[0], y = v[1], z = v[2];
        if (!x.IsNumber() || !y.IsNumber() || !z.IsNumber())
            throw ContentError(ContentText("\"{}\" must be an array of 3 numbers", key));
        if (!x.FitsFloat() || !y.FitsFloat() || !z.FitsFloat())
            throw ContentError(ContentText("\"{}\" must be an array of 3 numbers within the range of a float", key));
        return {x.Float(), y.Float(), z.Float()};
    }

    // Finds or creates the component and sets its switch, but leaves its fields to ReadFields, as
    // they may refer to objects not created yet.
    void AddComponent(GameObject& o, const Node& entry, bool overridePrefab)
    {
        const std::optional<Node> typeField = entry.IsObject() ? entry.Find("type") : std::nullopt;
        if (!typeField || !typeField->IsString()) throw ContentError("a component entry needs a \"type\" string");
        const std::string typeName = typeField->String();
        const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
        if (!type || !type->isComponent) throw ContentError(ContentText("unknown component type \"{}\"", Cut{typeName}));
        Component* component = nullptr;
        if (overridePrefab) {
            for (const auto& existing : o.Components())
                if (&existing->Type() == type) {
                    component = existing.get();
                    break;
                }
        }
        if (!component) {
            // Checked here so that a fault in a file becomes an error message;
            // GameObject::AddComponent would assert on a type without a factory.
            if (!type->create) throw ContentError(ContentText("component type \"{}\" can't be created from a file", typeName));
            component = o.AddComponent(*type);
        }
        if (const std::optional<Node> enabled = entry.Find("enabled")) {
            if (!enabled->IsBool()) throw ContentError(ContentText("component {}: \"enabled\" must be true or false", typeName));
            component->SetEnabled(enabled->Bool());
        }
        m_pending.push_back({component, entry});
    }

    // Sets the fields the entry names, in key order. Fields it leaves out keep the component's
    // defaults or, on a prefab copy, the copied values.
    void ReadFields(const Pending& p)
    {
        Component& c = *p.component;
        const TypeInfo& type = c.Type();
        p.entry.ForEachMember([&](std::string_view key, const Node& value) {
            // Already used by AddComponent, so they must not be looked up as fields.
            if (key == "type" || key == "enabled") return;
            const FieldInfo* field = type.FindField(key);
            try {
                // Thrown inside the try block so that an unknown field gets the same object and
                // component text as a bad value.
                if (!field) throw ContentError("unknown field");
                // The reader passes itself as the context, through which a field can find objects
                // by id and load prefabs and assets.
                field->read(type.Instance(&c), value.Json(), *this);
            } catch (const ContentError& e) {
                // This pass runs outside CreateObject, so nothing further up would add the path.
                // It is taken from the finished hierarchy.
                throw ContentError(ContentText("object \"{}\", component {}, {}", ObjectPath(c.GetGameObject()), type.name,
                                               FieldText(key, e.what())));
            }
        });
    }

    /// How deep "children" may nest in one file; the objects of copied prefabs add their own levels.
    static constexpr int MaxObjectDepth = 48;

    SceneTemplate& m_scene;
    std::unordered_map<std::string, GameObject*> m_ids;
    std::vector<Pending> m_pending;
};

/// Builds a template from a document in either form; nullptr and `error` (naming `source`) on failure.
template <class Node>
std::shared_ptr<SceneTemplate> BuildTemplate(const Node& document, const std::string& source, std::string& error)
{
    // On a fault the half-built template goes away with this pointer, so callers get a complete
    // template or none.
    auto scene = std::make_shared<SceneTemplate>();
    try {
        FileReader<Node> reader(*scene);
        reader.Build(document);
    } catch (const ContentError& e) {
        error = FileText(source, "{}", e.what());
        return nullptr;
    } catch (const nlohmann::json::exception& e) {
        // A value of a kind the reader did not check; still a fault of the file, never of the game.
        error = FileText(source, "{}", e.what());
        return nullptr;
    }
    return scene;
}

}  // namespace

GameObject* ContentReadContext::LoadPrefab(const std::string& path)
{
    std::string error;
    GameObject* root = SceneLoader::LoadPrefab(path, error);
    // Turns the loader's error string back into an exception, so a fault in a nested prefab passes
    // through the outer reader and gathers the outer object's path on its way.
    if (!root) throw ContentError(ContentText("prefab \"{}\": {}", path, error));
    return root;
}

void ContentReadContext::CheckPrefab(const std::string& path)
{
    std::string error;
    // Looks for the file without reading it; faults in its contents show up when the prefab is
    // loaded.
    if (!SceneLoader::PrefabFileExists(path, error)) throw ContentError(ContentText("prefab \"{}\": {}", path, error));
}

std::shared_ptr<Object> ContentReadContext::LoadAsset(const std::string& name)
{
    std::string error;
    auto asset = Resources::LoadObject(name, error);
    if (!asset) throw ContentError(AssetMissing(name, error));
    return asset;
}

std::shared_ptr<SceneTemplate> SceneLoader::LoadDocument(const json& document, const std::string& source, std::string& error)
{
    return BuildTemplate(LibraryNode(document), source, error);
}

std::shared_ptr<SceneTemplate> SceneLoader::LoadText(std::string_view text, const std::string& source, std::string& error)
{
    // A file's text is walked once: read into a tape, its values become library values only for fields.
    JsonTape tape;
    // The tape lives until BuildTemplate returns, and the reader's queued nodes are used no longer
    // than that.
    if (TryParseJson(text, tape)) return BuildTemplate(TapeNode(tape.Root()), source, error);
    // Text the one-pass reading refuses goes to the parser, which says why.
    json document;
    std::string fault;
    if (!ParseJsonText(text, document, fault, [text] { return !TypeRegistry::Instance().MayHoldSecrets(text); })) {
        error = FileText(source, "{}", fault);
        return nullptr;
    }
    // Reached when the parser accepts text that the tape reading refused; the same reader then
    // builds from the library value.
    return BuildTemplate(LibraryNode(document), source, error);
}

// The path is relative to the content folder and is also the name that error messages give the
// file.
std::shared_ptr<SceneTemplate> SceneLoader::LoadFile(const std::string& relativePath, std::string& error)
{
    const std::optional<std::string> contents = ReadFileContents(Application::ContentPath() + "/" + relativePath);
    if (!contents) {
        error = FileNotFound(relativePath);
        return nullptr;
    }
    return LoadText(*contents, relativePath, error);
}

GameObject* SceneLoader::LoadPrefab(const std::string& path, std::string& error)
{
    const std::string key = WithoutJson(path);
    auto& cache = PrefabCache();
    // A cached prefab has exactly one root, checked before it was stored, so front() is valid.
    if (auto it = cache.find(key); it != cache.end()) return it->second->roots.front();
    // The key is present already when an outer call is still reading this prefab: A holds B and B
    // holds A fails on the second A. The key is left in the set because it belongs to that outer
    // call.
    if (!PrefabsInProgress().insert(key).second) {
        error = FileText(fmt::format("{}.json", key), "the prefab contains itself");
        return nullptr;
    }
    // The set already counts this prefab, so 16 nested files pass and the 17th is refused. Its own
    // key is taken out again, or a later load would be mistaken for a prefab inside itself.
    if (PrefabsInProgress().size() > MaxPrefabNesting) {
        PrefabsInProgress().erase(key);
        error = FileText(fmt::format("{}.json", key), "{} (prefabs inside prefabs)", NestedDeeper("prefabs", MaxPrefabNesting));
        return nullptr;
    }
    auto scene = LoadFile(key + ".json", error);
    // Removed whether or not the file gave a template, so that a failed prefab can be tried again.
    PrefabsInProgress().erase(key);
    if (!scene) return nullptr;
    if (scene->roots.size() != 1) {
        error = FileText(fmt::format("{}.json", key), "a prefab file must hold exactly one root object, found {}", scene->roots.size());
        return nullptr;
    }
    // Stored only after the root count is checked; a failed read leaves no entry, and the next
    // call reads the file anew.
    cache[key] = scene;
    return scene->roots.front();
}

bool SceneLoader::PrefabFileExists(const std::string& path, std::string& error)
{
    const std::string key = WithoutJson(path);
    // A built prefab needs no look at the disk, even if its file has gone since.
    if (PrefabCache().count(key)) return true;
    std::error_code failed;
    if (std::filesystem::exists(Application::ContentPath() + "/" + key + ".json", failed)) return true;
    // A file that can't even be looked at (a folder without access) is left to the read to name.
    if (failed && failed != std::errc::no_such_file_or_directory && failed != std::errc::not_a_directory) return true;
    error = FileNotFound(key + ".json");
    return false;
}

std::shared_ptr<SceneTemplate> SceneLoader::LoadScene(const std::string& name, std::string& error)
{
    auto& cache = SceneCache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    auto scene = LoadFile("scenes/" + name + ".json", error);
    // Failures are not cached, so a scene that could not be read is tried again on the next call.
    if (scene) cache[name] = scene;
    return scene;
}

// Drops the cache's share of the templates; one that a caller still holds lives on. The next
// LoadScene reads its file again.
void SceneLoader::ClearSceneCache() { SceneCache().clear(); }

}  // namespace Engine
