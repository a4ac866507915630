#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "engine/assets/ScriptableObject.h"
#include "engine/base/Object.h"

namespace Engine {

/// Settings assets and other registered data objects, loaded by name from content/resources/<name>.json
/// ({"type": "RegisteredName", "<field>": value, ...}) once per run and shared afterwards.
class Resources {
public:
    /// The asset, or nullptr when there is none by that name or it is not a T. A file that exists but is
    /// faulty logs an error naming the file and the field.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name)
    {
        std::string error;
        return std::dynamic_pointer_cast<T>(LoadObject(name, error));
    }
    /// The asset or nullptr; `error` is empty when the asset simply does not exist.
    static std::shared_ptr<Object> LoadObject(const std::string& name, std::string& error);
    /// Builds an asset from a document without caching it (tests, tools); nullptr and `error` on faults.
    static std::shared_ptr<Object> FromDocument(const nlohmann::json& document, const std::string& name, std::string& error);
    /// Makes an asset available under a name as if it had been loaded (tests, code-made assets).
    static void Add(const std::string& name, std::shared_ptr<Object> asset);
    /// Forgets every loaded asset.
    static void ClearCache();
};

}  // namespace Engine
