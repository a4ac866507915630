#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/GameObject.h"

namespace Engine {

/// Resolves prefab and asset references of content files; objects of the same file are the subclass's.
class ContentReadContext : public ReadContext {
public:
    GameObject* LoadPrefab(const std::string& path) override;
    /// Checks only that the prefab's file is there (or its template built already).
    void CheckPrefab(const std::string& path) override;
    std::shared_ptr<Object> LoadAsset(const std::string& name) override;
};

/// The objects of a scene or prefab file as a template: built once, never run, copied into the world.
/// `objects` holds every object, parents before children; `roots` the top-level ones in file order.
struct SceneTemplate {
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<GameObject*> roots;
};

/// Reads scene and prefab files (JSON) into templates.
///
/// A file is {"objects": [object, ...]}; a prefab file holds exactly one root object. An object is
/// {"id", "name", "tag", "active", "position", "rotation" (Euler degrees), "scale", "components": [...],
/// "children": [...]} (all optional but at least "name" is expected), or a prefab instance
/// {"prefab": "prefabs/Bike", ...} whose own keys override the prefab root's name, tag, active flag and
/// placement and whose "components" entries set fields on the root's component of that type (or add one).
/// A component is {"type": "RegisteredName", "enabled": true, "<field>": value, ...}.
/// Any fault (bad JSON, unknown type, unknown field, wrong kind of value, dangling reference) fails the
/// whole file with a message naming the file, the object, the component and the field.
class SceneLoader {
public:
    /// Loads a file relative to the content folder ("scenes/Main.json"); nullptr and `error` on failure.
    static std::shared_ptr<SceneTemplate> LoadFile(const std::string& relativePath, std::string& error);
    /// Loads from a file's text, with the errors LoadFile gives; `source` names it in messages.
    static std::shared_ptr<SceneTemplate> LoadText(std::string_view text, const std::string& source, std::string& error);
    /// Loads from a parsed document; `source` names it in messages.
    static std::shared_ptr<SceneTemplate> LoadDocument(const nlohmann::json& document, const std::string& source,
                                                       std::string& error);
    /// The root of a prefab's template ("prefabs/Bike" or "prefabs/Bike.json"), loaded once per run and
    /// kept; nullptr and `error` on failure.
    static GameObject* LoadPrefab(const std::string& path, std::string& error);
    /// Whether LoadPrefab could find the prefab's file (or has its template already), without reading
    /// it; false with LoadPrefab's "file not found" `error` when not.
    static bool PrefabFileExists(const std::string& path, std::string& error);
    /// A scene template by scene name (content/scenes/<name>.json), loaded once and kept.
    static std::shared_ptr<SceneTemplate> LoadScene(const std::string& name, std::string& error);
    /// Forgets cached scene templates (prefab templates stay, since live handles may point at them).
    static void ClearSceneCache();
};

/// Copies hierarchies: every object, component and serialized field, with references inside the copy
/// remapped to the copy.
class SceneCloner {
public:
    /// Copies the hierarchies under `roots` as detached objects (parents before children); the map
    /// receives source-to-copy pairs for objects and components.
    static std::vector<std::unique_ptr<GameObject>> Clone(const std::vector<const GameObject*>& roots,
                                                          std::unordered_map<const Object*, Object*>& map);
};

}  // namespace Engine
