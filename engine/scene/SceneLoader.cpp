#include "engine/scene/SceneLoader.h"

#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/base/FileContents.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"

namespace Engine {
namespace {

using nlohmann::json;

std::unordered_map<std::string, std::shared_ptr<SceneTemplate>>& PrefabCache()
{
    static std::unordered_map<std::string, std::shared_ptr<SceneTemplate>> cache;
    return cache;
}

std::unordered_map<std::string, std::shared_ptr<SceneTemplate>>& SceneCache()
{
    static std::unordered_map<std::string, std::shared_ptr<SceneTemplate>> cache;
    return cache;
}

std::set<std::string>& PrefabsInProgress()
{
    static std::set<std::string> loading;
    return loading;
}

/// How many prefab files may be read inside one another.
constexpr std::size_t MaxPrefabNesting = 16;

std::string WithoutJson(std::string path)
{
    if (path.size() > 5 && path.compare(path.size() - 5, 5, ".json") == 0) path.resize(path.size() - 5);
    return path;
}

std::string FileNotFound(const std::string& relativePath) { return FileText(relativePath, "file not found in {}", Application::ContentPath()); }

bool ReadDocument(const std::string& relativePath, json& out, std::string& error)
{
    const std::optional<std::string> contents = ReadFileContents(Application::ContentPath() + "/" + relativePath);
    if (!contents) {
        error = FileNotFound(relativePath);
        return false;
    }
    const std::string& text = *contents;
    std::string fault;
    if (!ParseJsonText(text, out, fault, [&text] { return !TypeRegistry::Instance().MayHoldSecrets(text); })) {
        error = FileText(relativePath, "{}", fault);
        return false;
    }
    return true;
}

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

/// Builds one file's template; throws ContentError with the object, component and field in the message.
class FileReader final : public ContentReadContext {
public:
    explicit FileReader(SceneTemplate& scene) : m_scene(scene) {}

    GameObject* FindObject(const std::string& id) override
    {
        auto it = m_ids.find(id);
        if (it == m_ids.end()) throw ContentError(ContentText("dangling reference: no object with id \"{}\" in this file", Cut{id}));
        return it->second;
    }

    void Build(const json& document)
    {
        if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array())
            throw ContentError("the file must be an object with an \"objects\" list");
        for (auto it = document.begin(); it != document.end(); ++it)
            if (it.key() != "objects") throw ContentError(ContentText("unknown top-level key \"{}\"", Cut{it.key()}));
        for (const json& entry : document["objects"]) m_scene.roots.push_back(CreateObject(entry, nullptr));
        for (const Pending& p : m_pending) ReadFields(p);
    }

private:
    struct Pending {
        Component* component;
        const json* entry;
    };

    GameObject* CreateObject(const json& entry, GameObject* parent, int depth = 1)
    {
        if (!entry.is_object()) throw ContentError(ContentText("an object entry must be a JSON object, found {}", Excerpt{entry}));
        const auto named = entry.find("name");
        const bool nameIsText = named == entry.end() || named->is_string();
        const std::string name = named == entry.end() ? std::string("GameObject") : nameIsText ? named->get<std::string>() : JsonExcerpt(*named);
        try {
            if (!nameIsText) throw ContentError("\"name\" must be a string");
            if (depth > MaxObjectDepth)
                throw ContentError(ContentText("{} (\"children\" inside \"children\")", NestedDeeper("objects", MaxObjectDepth)));
            return CreateObjectUnchecked(entry, parent, name, depth);
        } catch (const LocatedError&) {
            throw;
        } catch (const ContentError& e) {
            const std::string where = parent ? ObjectPath(*parent) + "/" + name : name;
            throw LocatedError(ContentText("object \"{}\": {}", where, e.what()));
        }
    }

    GameObject* CreateObjectUnchecked(const json& entry, GameObject* parent, const std::string& name, int depth)
    {
        static const std::set<std::string> keys = {"id", "name", "tag", "active", "position", "rotation", "scale",
                                                   "components", "children", "prefab", "overrides"};
        for (auto it = entry.begin(); it != entry.end(); ++it)
            if (!keys.count(it.key())) throw ContentError(ContentText("unknown key \"{}\"", Cut{it.key()}));

        GameObject* o = nullptr;
        if (entry.contains("prefab")) {
            if (!entry["prefab"].is_string()) throw ContentError("\"prefab\" must be a path string");
            GameObject* prefab = LoadPrefab(entry["prefab"].get<std::string>());
            std::unordered_map<const Object*, Object*> map;
            auto copies = SceneCloner::Clone({prefab}, map);
            o = copies.front().get();
            if (!entry.contains("name")) o->SetName(prefab->Name());
            else o->SetName(name);
            for (auto& copy : copies) m_scene.objects.push_back(std::move(copy));
        } else {
            auto created = std::make_unique<GameObject>(name);
            o = created.get();
            m_scene.objects.push_back(std::move(created));
        }
        if (parent) o->GetTransform().SetParent(&parent->GetTransform(), false);

        if (entry.contains("id")) {
            if (!entry["id"].is_string()) throw ContentError("\"id\" must be a string");
            const std::string id = entry["id"].get<std::string>();
            if (!m_ids.emplace(id, o).second) throw ContentError(ContentText("the id \"{}\" is used twice", Cut{id}));
        }
        if (entry.contains("tag")) {
            if (!entry["tag"].is_string()) throw ContentError("\"tag\" must be a string");
            o->SetTag(entry["tag"].get<std::string>());
        }
        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) throw ContentError("\"active\" must be true or false");
            o->SetActive(entry["active"].get<bool>());
        }
        Transform& t = o->GetTransform();
        if (entry.contains("position")) t.SetLocalPosition(Vec3(entry["position"], "position"));
        if (entry.contains("rotation")) t.SetLocalRotation(Transform::EulerToQuat(Vec3(entry["rotation"], "rotation")));
        if (entry.contains("scale")) t.SetLocalScale(Vec3(entry["scale"], "scale"));

        if (entry.contains("components")) {
            const json& components = entry["components"];
            if (!components.is_array()) throw ContentError("\"components\" must be a list");
            for (const json& c : components) AddComponent(*o, c, entry.contains("prefab"));
        }
        if (entry.contains("children")) {
            const json& children = entry["children"];
            if (!children.is_array()) throw ContentError("\"children\" must be a list");
            for (const json& child : children) CreateObject(child, o, depth + 1);
        }
        if (entry.contains("overrides")) {
            if (!entry.contains("prefab")) throw ContentError("\"overrides\" needs a \"prefab\" to override");
            ApplyOverrides(*o, entry["overrides"]);
        }
        return o;
    }

    /// Changes objects inside a placed prefab copy: {"Child/Grandchild": {"active", "tag", "position",
    /// "rotation", "scale", "components"}}, paths by object names below the copy's root. Component entries
    /// change the object's component of that type (or add one), field by field as in the prefab file.
    void ApplyOverrides(GameObject& root, const json& overrides)
    {
        if (!overrides.is_object()) throw ContentError("\"overrides\" must be an object of object paths");
        static const std::set<std::string> keys = {"active", "tag", "position", "rotation", "scale", "components"};
        for (auto it = overrides.begin(); it != overrides.end(); ++it) {
            Transform* target = it.key().empty() ? nullptr : root.GetTransform().Find(it.key());
            if (!target) throw ContentError(ContentText("override \"{}\": no such object in the prefab", Cut{it.key()}));
            const json& change = it.value();
            if (!change.is_object()) throw ContentError(ContentText("override \"{}\" must be an object", Cut{it.key()}));
            try {
                for (auto k = change.begin(); k != change.end(); ++k)
                    if (!keys.count(k.key())) throw ContentError(ContentText("unknown key \"{}\"", Cut{k.key()}));
                GameObject& o = target->GetGameObject();
                if (change.contains("tag")) {
                    if (!change["tag"].is_string()) throw ContentError("\"tag\" must be a string");
                    o.SetTag(change["tag"].get<std::string>());
                }
                if (change.contains("active")) {
                    if (!change["active"].is_boolean()) throw ContentError("\"active\" must be true or false");
                    o.SetActive(change["active"].get<bool>());
                }
                Transform& t = o.GetTransform();
                if (change.contains("position")) t.SetLocalPosition(Vec3(change["position"], "position"));
                if (change.contains("rotation")) t.SetLocalRotation(Transform::EulerToQuat(Vec3(change["rotation"], "rotation")));
                if (change.contains("scale")) t.SetLocalScale(Vec3(change["scale"], "scale"));
                if (change.contains("components")) {
                    const json& components = change["components"];
                    if (!components.is_array()) throw ContentError("\"components\" must be a list");
                    for (const json& c : components) AddComponent(o, c, true);
                }
            } catch (const LocatedError&) {
                throw;
            } catch (const ContentError& e) {
                throw ContentError(ContentText("override \"{}\": {}", Cut{it.key()}, e.what()));
            }
        }
    }

    static glm::vec3 Vec3(const json& v, const char* key)
    {
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            throw ContentError(ContentText("\"{}\" must be an array of 3 numbers", key));
        if (!Detail::FitsNumber<float>(v[0]) || !Detail::FitsNumber<float>(v[1]) || !Detail::FitsNumber<float>(v[2]))
            throw ContentError(ContentText("\"{}\" must be an array of 3 numbers within the range of a float", key));
        return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()};
    }

    void AddComponent(GameObject& o, const json& entry, bool overridePrefab)
    {
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string())
            throw ContentError("a component entry needs a \"type\" string");
        const std::string typeName = entry["type"].get<std::string>();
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
            if (!type->create) throw ContentError(ContentText("component type \"{}\" can't be created from a file", typeName));
            component = o.AddComponent(*type);
        }
        if (entry.contains("enabled")) {
            if (!entry["enabled"].is_boolean()) throw ContentError(ContentText("component {}: \"enabled\" must be true or false",
                                                                               typeName));
            component->SetEnabled(entry["enabled"].get<bool>());
        }
        m_pending.push_back({component, &entry});
    }

    void ReadFields(const Pending& p)
    {
        Component& c = *p.component;
        const TypeInfo& type = c.Type();
        for (auto it = p.entry->begin(); it != p.entry->end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            const FieldInfo* field = type.FindField(it.key());
            try {
                if (!field) throw ContentError("unknown field");
                field->read(type.Instance(&c), it.value(), *this);
            } catch (const ContentError& e) {
                throw ContentError(ContentText("object \"{}\", component {}, {}", ObjectPath(c.GetGameObject()), type.name,
                                               FieldText(it.key(), e.what())));
            }
        }
    }

    /// How deep "children" may nest in one file; the objects of copied prefabs add their own levels.
    static constexpr int MaxObjectDepth = 48;

    SceneTemplate& m_scene;
    std::unordered_map<std::string, GameObject*> m_ids;
    std::vector<Pending> m_pending;
};

}  // namespace

GameObject* ContentReadContext::LoadPrefab(const std::string& path)
{
    std::string error;
    GameObject* root = SceneLoader::LoadPrefab(path, error);
    if (!root) throw ContentError(ContentText("prefab \"{}\": {}", path, error));
    return root;
}

void ContentReadContext::CheckPrefab(const std::string& path)
{
    std::string error;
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
    auto scene = std::make_shared<SceneTemplate>();
    try {
        FileReader reader(*scene);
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

std::shared_ptr<SceneTemplate> SceneLoader::LoadFile(const std::string& relativePath, std::string& error)
{
    json document;
    if (!ReadDocument(relativePath, document, error)) return nullptr;
    return LoadDocument(document, relativePath, error);
}

GameObject* SceneLoader::LoadPrefab(const std::string& path, std::string& error)
{
    const std::string key = WithoutJson(path);
    auto& cache = PrefabCache();
    if (auto it = cache.find(key); it != cache.end()) return it->second->roots.front();
    if (!PrefabsInProgress().insert(key).second) {
        error = FileText(fmt::format("{}.json", key), "the prefab contains itself");
        return nullptr;
    }
    if (PrefabsInProgress().size() > MaxPrefabNesting) {
        PrefabsInProgress().erase(key);
        error = FileText(fmt::format("{}.json", key), "{} (prefabs inside prefabs)", NestedDeeper("prefabs", MaxPrefabNesting));
        return nullptr;
    }
    auto scene = LoadFile(key + ".json", error);
    PrefabsInProgress().erase(key);
    if (!scene) return nullptr;
    if (scene->roots.size() != 1) {
        error = FileText(fmt::format("{}.json", key), "a prefab file must hold exactly one root object, found {}", scene->roots.size());
        return nullptr;
    }
    cache[key] = scene;
    return scene->roots.front();
}

bool SceneLoader::PrefabFileExists(const std::string& path, std::string& error)
{
    const std::string key = WithoutJson(path);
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
    if (scene) cache[name] = scene;
    return scene;
}

void SceneLoader::ClearSceneCache() { SceneCache().clear(); }

}  // namespace Engine
