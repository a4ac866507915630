/*
 * Builds data objects from JSON documents through the type registry and shares them by name from
 * one cache. LoadObject looks in the cache, marks the name as being read, parses the file and
 * hands the document to FromDocument, which creates the object and fills its fields. LoadObject
 * caches only what was built without a fault, so a missing or faulty file is tried again at the
 * next call.
 */
#include "engine/assets/Resources.h"

#include <optional>
#include <set>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/base/FileContents.h"
#include "engine/log/Log.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/runtime/Application.h"
#include "engine/scene/SceneLoader.h"

namespace Engine {
namespace {

using nlohmann::json;

std::unordered_map<std::string, std::shared_ptr<Object>>& Cache()
{
    static std::unordered_map<std::string, std::shared_ptr<Object>> cache;
    return cache;
}

/// Names of the assets being read right now; an asset that links back to one of them would never finish.
std::set<std::string>& Loading()
{
    static std::set<std::string> loading;
    return loading;
}

/// Marks an asset as being read for the lifetime of the guard.
class LoadingMark {
public:
    explicit LoadingMark(const std::string& name) : m_name(name), m_marked(Loading().insert(name).second) {}
    ~LoadingMark()
    {
        // A refused guard must not erase the name: the outer read that holds the mark is still
        // going on.
        if (m_marked) Loading().erase(m_name);
    }
    LoadingMark(const LoadingMark&) = delete;
    LoadingMark& operator=(const LoadingMark&) = delete;
    /// False when the asset was already being read further up: it refers to itself.
    bool Marked() const { return m_marked; }

private:
    std::string m_name;
    bool m_marked;
};

/// Settings assets may refer to prefabs and to other assets, but not to scene objects.
class AssetReader final : public ContentReadContext {
public:
    GameObject* FindObject(const std::string& id) override
    {
        throw ContentError(ContentText("settings assets can't refer to scene objects (\"{}\")", Cut{id}));
    }
};

}  // namespace

std::shared_ptr<Object> Resources::FromDocument(const json& document, const std::string& name, std::string& error)
{
    const std::string source = "resources/" + name + ".json";
    if (!document.is_object() || !document.contains("type") || !document["type"].is_string()) {
        error = FileText(source, "an asset file needs a \"type\" string");
        return nullptr;
    }
    const std::string typeName = document["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Instance().Find(typeName);
    // Components and types without a create function can't be built as assets.
    if (!type || type->isComponent || !type->create) {
        error = FileText(source, "unknown asset type \"{}\"", Cut{typeName});
        return nullptr;
    }
    std::shared_ptr<Object> asset(type->create().release());
    AssetReader reader;
    for (auto it = document.begin(); it != document.end(); ++it) {
        if (it.key() == "type") continue;
        const FieldInfo* field = type->FindField(it.key());
        try {
            // Thrown inside the try so that an unknown key is reported by the same catch as a
            // value that can't be read.
            if (!field) throw ContentError("unknown field");
            field->read(type->Instance(asset.get()), it.value(), reader);
        } catch (const ContentError& e) {
            error = FileText(source, "{}, {}", typeName, FieldText(it.key(), e.what()));
            return nullptr;
        }
        for (const std::string& skipped : reader.skippedItems)
            Log::Error(FileText(source, "{}, {}; the item is left out", typeName, FieldText(it.key(), skipped)));
        // The reader serves all fields; left in place, these items would be logged again under the
        // next field's name.
        reader.skippedItems.clear();
    }
    // Waits for the last field, so that OnEnable sees the name and every value the document gives.
    if (auto* settings = dynamic_cast<ScriptableObject*>(asset.get())) {
        settings->SetName(name);
        settings->OnEnable();
    }
    return asset;
}

std::shared_ptr<Object> Resources::LoadObject(const std::string& name, std::string& error)
{
    error.clear();
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    // Comes after the cache lookup, which finished assets never get past. If reading A loads B and
    // B loads A, A is not cached yet, so its second mark is refused and the recursion ends.
    const LoadingMark mark(name);
    if (!mark.Marked()) {
        error = FileText(fmt::format("resources/{}.json", name), "the asset refers to itself");
        return nullptr;
    }
    const std::optional<std::string> contents = ReadFileContents(Application::ContentPath() + "/resources/" + name + ".json");
    if (!contents) return nullptr;
    const std::string& text = *contents;
    json document;
    std::string fault;
    if (!ParseJsonText(text, document, fault, [&text] { return !TypeRegistry::Instance().MayHoldSecrets(text); })) {
        error = FileText(fmt::format("resources/{}.json", name), "{}", fault);
        Log::Error(error);
        return nullptr;
    }
    auto asset = FromDocument(document, name, error);
    if (!asset) {
        Log::Error(error);
        return nullptr;
    }
    cache[name] = asset;
    return asset;
}

// Replaces an asset already under this name; whoever holds the old one keeps it. OnEnable is not
// run here.
void Resources::Add(const std::string& name, std::shared_ptr<Object> asset)
{
    if (auto* settings = dynamic_cast<ScriptableObject*>(asset.get())) settings->SetName(name);
    Cache()[name] = std::move(asset);
}

// Holders keep their assets alive through their own shared_ptr, but the next load builds a new
// object, separate from theirs.
void Resources::ClearCache() { Cache().clear(); }

}  // namespace Engine
