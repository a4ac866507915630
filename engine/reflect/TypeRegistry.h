#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/base/Object.h"

namespace Engine {

class ReadContext;
class Remap;

/// What kind of value a serialized field holds; panels and tools use it to pick an editor.
enum class FieldKind { Bool, Int, Float, String, Enum, Vector, Color, List, Reference, Asset, Struct, Other };

/// One serialized field of a registered type: its name as written in content files and the operations
/// that read it from JSON, write it to JSON and copy it between two instances (remapping references).
/// The instance pointers are to the type that owns the field table.
struct FieldInfo {
    std::string name;
    FieldKind kind = FieldKind::Other;
    std::function<void(void* instance, const nlohmann::json& value, ReadContext& context)> read;
    std::function<nlohmann::json(const void* instance)> write;
    std::function<void(const void* source, void* target, const Remap& remap)> copy;
    /// Member names and values, for enum fields.
    std::vector<std::pair<std::string, int>> enumValues;
    /// A secret (a developer key): its value never appears in error lines or panels.
    bool secret = false;
};

/// A method without arguments that content can call by name (a button's click, an animation event).
struct MethodInfo {
    std::string name;
    std::function<void(void* instance)> invoke;
};

/// A registered type: its name in content files, a factory and its serialized fields in declaration
/// order (base classes' fields first).
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    /// Creates a default instance; empty for abstract types and plain structs.
    std::function<std::unique_ptr<Object>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    bool isComponent = false;
    /// Turns an Object of this type into the instance pointer the field operations expect.
    void* (*instanceOf)(Object* object) = nullptr;

    void* Instance(Object* object) const { return instanceOf ? instanceOf(object) : object; }
    const void* Instance(const Object* object) const { return Instance(const_cast<Object*>(object)); }

    const FieldInfo* FindField(std::string_view fieldName) const;
    const MethodInfo* FindMethod(std::string_view methodName) const;
    /// Calls a registered method by name on an instance of this type; false when there is none.
    bool Invoke(Object& object, std::string_view methodName) const;
};

/// Every registered type, by name and by C++ type. Types register on first use of TypeOf<T>();
/// types that content files name must be registered before those files load (each layer has a
/// Register...Types function).
class TypeRegistry {
public:
    static TypeRegistry& Instance();
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index type) const;
    /// Adds a type; a second type under the same name is a programmer error.
    TypeInfo& Add(std::unique_ptr<TypeInfo> info);
    std::vector<const TypeInfo*> All() const;
    /// Whether a JSON text may hold a secret field: it names a type or a field marked secret. Parser
    /// excerpts of such texts are left out of error lines.
    bool MayHoldSecrets(std::string_view text) const;

private:
    std::unordered_map<std::string, TypeInfo*> m_byName;
    std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> m_byType;
};

/// The unqualified, readable name of a C++ type ("Orvik::Core::Storage" gives "Storage").
std::string ShortTypeName(const std::type_info& type);
/// The full readable name of a C++ type.
std::string ReadableTypeName(const std::type_info& type);

template <class T>
class TypeBuilder;

/// The registered type of T, registering it on first call with T::Reflect(TypeBuilder<T>&) when present.
template <class T>
const TypeInfo& TypeOf();

/// Registers T under an explicit name (before any TypeOf<T>() call), or returns the existing entry.
template <class T>
const TypeInfo& RegisterType(std::string name = {});

}  // namespace Engine

#include "engine/reflect/TypeBuilder.h"
