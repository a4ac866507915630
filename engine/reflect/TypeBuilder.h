#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/base/Color.h"
#include "engine/base/Handle.h"
#include "engine/reflect/ContentError.h"
#include "engine/reflect/ContentReport.h"
#include "engine/reflect/EnumTraits.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/PrefabHandle.h"

namespace Engine {

/// Resolves what a field value refers to while a content file is read: objects of the same file by id,
/// prefab files and settings assets by path. Transient: valid only during the read.
class ReadContext {
public:
    virtual ~ReadContext() = default;
    /// The object with this id in the file being read; throws ContentError when there is none.
    virtual GameObject* FindObject(const std::string& id) = 0;
    /// The root of a prefab's template, loading it once; throws ContentError when it can't be loaded.
    virtual GameObject* LoadPrefab(const std::string& path) = 0;
    /// Checks, without building it, that a prefab a PrefabHandle names can be read later; throws
    /// ContentError (worded as LoadPrefab's) when it can't. By default the prefab is loaded.
    virtual void CheckPrefab(const std::string& path) { LoadPrefab(path); }
    /// A settings asset or other registered asset by name; throws ContentError when it can't be loaded.
    virtual std::shared_ptr<Object> LoadAsset(const std::string& name) = 0;

    /// Set while a field marked SkipFaultyItems is read: its list leaves out items that fail to read.
    bool skipFaultyItems = false;
    /// What was left out ("item 1: ..."); the loader reports each with the file and field, then clears it.
    std::vector<std::string> skippedItems;
};

/// Maps the objects and components of a copied hierarchy to their copies; references to anything
/// outside the copy map to themselves.
class Remap {
public:
    explicit Remap(const std::unordered_map<const Object*, Object*>* map = nullptr) : m_map(map) {}
    Object* Map(const Object* source) const
    {
        if (!m_map || !source) return const_cast<Object*>(source);
        auto it = m_map->find(source);
        return it == m_map->end() ? const_cast<Object*>(source) : it->second;
    }

private:
    const std::unordered_map<const Object*, Object*>* m_map;
};

/// Reads, writes and copies one C++ type as a field value. Specialised below for the supported types.
template <class T, class Enable = void>
struct FieldCodec;

template <class T>
concept Reflectable = requires(TypeBuilder<T>& builder) { T::Reflect(builder); };

namespace Detail {

/// Throws ContentError "expected <expected>, found <bounded excerpt of value>"; inside a SecretScope the
/// value is masked.
[[noreturn]] void ThrowKind(const char* expected, const nlohmann::json& value);

/// While alive, values quoted by ThrowKind on this thread are masked: set around reading a secret field.
class SecretScope {
public:
    SecretScope();
    ~SecretScope();
    SecretScope(const SecretScope&) = delete;
    SecretScope& operator=(const SecretScope&) = delete;
};

/// Whether F holds a number: finite and within F's range.
template <class F>
bool FitsNumber(double number)
{
    return number >= -static_cast<double>(std::numeric_limits<F>::max()) && number <= static_cast<double>(std::numeric_limits<F>::max());
}

/// Whether a JSON value is a number that F holds.
template <class F>
bool FitsNumber(const nlohmann::json& value)
{
    return value.is_number() && FitsNumber<F>(value.get<double>());
}

/// A JSON number as F; a value that is not finite or does not fit F is a value of the wrong kind.
template <class F>
F ReadNumber(const nlohmann::json& value, const char* expected)
{
    if (!value.is_number()) ThrowKind(expected, value);
    if (!FitsNumber<F>(value)) ThrowKind(sizeof(F) == sizeof(float) ? "a number within the range of a float" : "a finite number", value);
    return static_cast<F>(value.get<double>());
}

template <int N>
glm::vec<N, float, glm::defaultp> ReadVec(const nlohmann::json& value)
{
    if (!value.is_array() || value.size() != static_cast<std::size_t>(N)) ThrowKind(N == 2 ? "an array of 2 numbers" : N == 3 ? "an array of 3 numbers" : "an array of 4 numbers", value);
    glm::vec<N, float, glm::defaultp> v;
    for (int i = 0; i < N; ++i) {
        v[i] = ReadNumber<float>(value[i], "numbers");
    }
    return v;
}

Color ReadColor(const nlohmann::json& value);

}  // namespace Detail

template <>
struct FieldCodec<bool> {
    static constexpr FieldKind Kind = FieldKind::Bool;
    static void Read(const nlohmann::json& v, bool& out, ReadContext&)
    {
        if (!v.is_boolean()) Detail::ThrowKind("true or false", v);
        out = v.get<bool>();
    }
    static nlohmann::json Write(const bool& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static constexpr FieldKind Kind = FieldKind::Int;
    static void Read(const nlohmann::json& v, T& out, ReadContext&)
    {
        if (!v.is_number_integer()) Detail::ThrowKind("a whole number", v);
        const bool fits = v.is_number_unsigned() ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                                                 : std::in_range<T>(v.get<std::int64_t>());
        if (!fits) {
            const std::string range = fmt::format("a whole number from {} to {}", std::numeric_limits<T>::min(),
                                                  std::numeric_limits<T>::max());
            Detail::ThrowKind(range.c_str(), v);
        }
        out = v.get<T>();
    }
    static nlohmann::json Write(const T& v) { return v; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static constexpr FieldKind Kind = FieldKind::Float;
    static void Read(const nlohmann::json& v, T& out, ReadContext&)
    {
        out = Detail::ReadNumber<T>(v, "a number");
    }
    static nlohmann::json Write(const T& v) { return v; }
};

template <>
struct FieldCodec<std::string> {
    static constexpr FieldKind Kind = FieldKind::String;
    static void Read(const nlohmann::json& v, std::string& out, ReadContext&)
    {
        if (!v.is_string()) Detail::ThrowKind("a string", v);
        out = v.get<std::string>();
    }
    static nlohmann::json Write(const std::string& v) { return v; }
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static constexpr FieldKind Kind = FieldKind::Enum;
    static void Read(const nlohmann::json& v, E& out, ReadContext&)
    {
        if (v.is_number_integer()) {
            using U = std::underlying_type_t<E>;
            const bool fits = v.is_number_unsigned() ? std::in_range<U>(v.get<std::uint64_t>()) : std::in_range<U>(v.get<std::int64_t>());
            if (!fits) Detail::ThrowKind("an enum member name or a number in its range", v);
            out = static_cast<E>(v.get<U>());
            return;
        }
        if constexpr (EnumTraits<E>::HasNames) {
            if (v.is_string()) {
                const std::string name = v.get<std::string>();
                for (const auto& [value, text] : EnumTraits<E>::Values)
                    if (text == name) {
                        out = value;
                        return;
                    }
                std::string known;
                for (const auto& [value, text] : EnumTraits<E>::Values) known += (known.empty() ? "" : ", ") + std::string(text);
                throw ContentError(ContentText("unknown member \"{}\" (expected one of {})", Cut{name}, known));
            }
        }
        Detail::ThrowKind("an enum member name or number", v);
    }
    static nlohmann::json Write(const E& v)
    {
        if constexpr (EnumTraits<E>::HasNames) {
            for (const auto& [value, text] : EnumTraits<E>::Values)
                if (value == v) return std::string(text);
        }
        return static_cast<int>(v);
    }
    static std::vector<std::pair<std::string, int>> Members()
    {
        std::vector<std::pair<std::string, int>> members;
        if constexpr (EnumTraits<E>::HasNames)
            for (const auto& [value, text] : EnumTraits<E>::Values) members.emplace_back(std::string(text), static_cast<int>(value));
        return members;
    }
};

template <int N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static void Read(const nlohmann::json& v, glm::vec<N, float, glm::defaultp>& out, ReadContext&) { out = Detail::ReadVec<N>(v); }
    static nlohmann::json Write(const glm::vec<N, float, glm::defaultp>& v)
    {
        nlohmann::json a = nlohmann::json::array();
        for (int i = 0; i < N; ++i) a.push_back(v[i]);
        return a;
    }
};

/// Rotations are written as Euler angles in degrees.
template <>
struct FieldCodec<glm::quat> {
    static constexpr FieldKind Kind = FieldKind::Vector;
    static void Read(const nlohmann::json& v, glm::quat& out, ReadContext&) { out = Transform::EulerToQuat(Detail::ReadVec<3>(v)); }
    static nlohmann::json Write(const glm::quat& q) { return FieldCodec<glm::vec3>::Write(Transform::QuatToEuler(q)); }
};

template <>
struct FieldCodec<Color> {
    static constexpr FieldKind Kind = FieldKind::Color;
    static void Read(const nlohmann::json& v, Color& out, ReadContext&) { out = Detail::ReadColor(v); }
    static nlohmann::json Write(const Color& c) { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr FieldKind Kind = FieldKind::List;
    static void Read(const nlohmann::json& v, std::vector<T>& out, ReadContext& context)
    {
        if (!v.is_array()) Detail::ThrowKind("a list", v);
        // Only this list is lenient, not lists inside its items.
        struct Restore {
            ReadContext& context;
            bool skip;
            ~Restore() { context.skipFaultyItems = skip; }
        } restore{context, std::exchange(context.skipFaultyItems, false)};
        std::vector<T> items;
        items.reserve(v.size());
        for (std::size_t i = 0; i < v.size(); ++i) {
            T item{};
            try {
                FieldCodec<T>::Read(v[i], item, context);
            } catch (const ContentError& e) {
                const std::string message = ContentText("item {}: {}", i, e.what());
                if (!restore.skip) throw ContentError(message);
                context.skippedItems.push_back(message);
                continue;
            }
            items.push_back(std::move(item));
        }
        out = std::move(items);
    }
    static nlohmann::json Write(const std::vector<T>& items)
    {
        nlohmann::json a = nlohmann::json::array();
        for (const auto& item : items) a.push_back(FieldCodec<T>::Write(item));
        return a;
    }
    static void Copy(const std::vector<T>& source, std::vector<T>& target, const Remap& remap)
    {
        target.resize(source.size());
        for (std::size_t i = 0; i < source.size(); ++i) CopyValue(source[i], target[i], remap);
    }
    template <class U>
    static void CopyValue(const U& s, U& t, const Remap& remap)
    {
        if constexpr (requires { FieldCodec<U>::Copy(s, t, remap); }) FieldCodec<U>::Copy(s, t, remap);
        else t = s;
    }
};

/// References to objects and components: {"ref": "id"} (optionally with "component": "TypeName"),
/// {"prefab": "path"} for a prefab's root, or null. A reference to a component picks the first
/// component of the field's type on the referenced object.
template <class T>
struct FieldCodec<Handle<T>> {
    static constexpr FieldKind Kind = FieldKind::Reference;
    static void Read(const nlohmann::json& v, Handle<T>& out, ReadContext& context)
    {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_object()) Detail::ThrowKind("a reference like {\"ref\": \"id\"} or {\"prefab\": \"path\"}", v);
        GameObject* object = nullptr;
        if (auto it = v.find("ref"); it != v.end() && it->is_string()) object = context.FindObject(it->template get<std::string>());
        else if (auto p = v.find("prefab"); p != v.end() && p->is_string()) object = context.LoadPrefab(p->template get<std::string>());
        else Detail::ThrowKind("a reference like {\"ref\": \"id\"} or {\"prefab\": \"path\"}", v);
        if constexpr (std::is_same_v<T, GameObject>) {
            out = object;
        } else {
            T* found = nullptr;
            if (auto c = v.find("component"); c != v.end() && c->is_string()) {
                for (const auto& component : object->Components())
                    if (component->Type().name == c->template get<std::string>() && (found = dynamic_cast<T*>(component.get()))) break;
            } else {
                found = object->template GetComponent<T>();
            }
            if (!found)
                throw ContentError(ContentText("object \"{}\" has no component of type {}",
                                               object->Name(), ShortTypeName(typeid(T))));
            out = found;
        }
    }
    static nlohmann::json Write(const Handle<T>& h)
    {
        T* target = h.Get();
        if (!target) return nullptr;
        const GameObject* object = nullptr;
        if constexpr (std::is_same_v<T, GameObject>) object = target;
        else if (auto* c = dynamic_cast<const Component*>(target)) object = &c->GetGameObject();
        return object ? nlohmann::json{{"name", object->Name()}, {"instance", object->InstanceId()}} : nlohmann::json(nullptr);
    }
    static void Copy(const Handle<T>& source, Handle<T>& target, const Remap& remap)
    {
        T* s = source.Get();
        if (!s) {
            target = nullptr;
            return;
        }
        const Object* asObject = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) asObject = s;
        else asObject = dynamic_cast<const Object*>(s);
        Object* mapped = remap.Map(asObject);
        if constexpr (std::is_base_of_v<Object, T>) target = static_cast<T*>(mapped);
        else target = dynamic_cast<T*>(mapped);
    }
};

/// References to templates read when first used: {"prefab": "path"} keeps the path (the file must be
/// there), {"ref": "id"} refers to an object of the file at once, null is empty.
template <>
struct FieldCodec<PrefabHandle> {
    static constexpr FieldKind Kind = FieldKind::Reference;
    static void Read(const nlohmann::json& v, PrefabHandle& out, ReadContext& context)
    {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        if (!v.is_object()) Detail::ThrowKind("a reference like {\"ref\": \"id\"} or {\"prefab\": \"path\"}", v);
        if (auto it = v.find("ref"); it != v.end() && it->is_string()) {
            out = context.FindObject(it->get<std::string>());
        } else if (auto p = v.find("prefab"); p != v.end() && p->is_string()) {
            context.CheckPrefab(p->get<std::string>());
            out = PrefabHandle::FromPath(p->get<std::string>());
        } else {
            Detail::ThrowKind("a reference like {\"ref\": \"id\"} or {\"prefab\": \"path\"}", v);
        }
    }
    /// A prefab reference is written by its path (read or not), an object reference as Handle's are.
    static nlohmann::json Write(const PrefabHandle& h)
    {
        if (!h.Path().empty()) return nlohmann::json{{"prefab", h.Path()}};
        return FieldCodec<Handle<GameObject>>::Write(h.Resolved());
    }
    static void Copy(const PrefabHandle& source, PrefabHandle& target, const Remap& remap)
    {
        if (!source.Path().empty()) {
            target = source;
            return;
        }
        target = PrefabHandle(static_cast<GameObject*>(remap.Map(source.Resolved().Get())));
    }
};

/// Shared assets (settings assets, materials): {"asset": "name"} or null.
template <class T>
struct FieldCodec<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Object, T>>> {
    static constexpr FieldKind Kind = FieldKind::Asset;
    static void Read(const nlohmann::json& v, std::shared_ptr<T>& out, ReadContext& context)
    {
        if (v.is_null()) {
            out = nullptr;
            return;
        }
        auto it = v.is_object() ? v.find("asset") : v.end();
        if (!v.is_object() || it == v.end() || !it->is_string()) Detail::ThrowKind("an asset like {\"asset\": \"name\"}", v);
        auto asset = std::dynamic_pointer_cast<T>(context.LoadAsset(it->template get<std::string>()));
        if (!asset) throw ContentError(AssetNotA(it->template get_ref<const std::string&>(), ShortTypeName(typeid(T))));
        out = std::move(asset);
    }
    static nlohmann::json Write(const std::shared_ptr<T>& a) { return a ? nlohmann::json{{"instance", a->InstanceId()}} : nlohmann::json(nullptr); }
};

/// Plain structs with a field table of their own, written as JSON objects.
template <Reflectable T>
struct FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>> {
    static constexpr FieldKind Kind = FieldKind::Struct;
    static void Read(const nlohmann::json& v, T& out, ReadContext& context);
    static nlohmann::json Write(const T& v);
    static void Copy(const T& source, T& target, const Remap& remap);
};

/// Builds the field table of T inside T::Reflect.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(info) {}

    /// Declares a serialized field; its name is the name used in content files.
    template <class F>
    TypeBuilder& Field(const char* name, F T::*member)
    {
        using Codec = FieldCodec<F>;
        FieldInfo f;
        f.name = name;
        f.kind = Codec::Kind;
        f.read = [member](void* instance, const nlohmann::json& value, ReadContext& context) {
            Codec::Read(value, static_cast<T*>(instance)->*member, context);
        };
        f.write = [member](const void* instance) { return Codec::Write(static_cast<const T*>(instance)->*member); };
        f.copy = [member](const void* source, void* target, const Remap& remap) {
            const F& s = static_cast<const T*>(source)->*member;
            F& t = static_cast<T*>(target)->*member;
            if constexpr (requires { Codec::Copy(s, t, remap); }) Codec::Copy(s, t, remap);
            else t = s;
        };
        if constexpr (requires { Codec::Members(); }) f.enumValues = Codec::Members();
        m_info.fields.push_back(std::move(f));
        return *this;
    }

    /// Marks the field declared last as a secret (a developer key): error lines never quote its value.
    TypeBuilder& Secret()
    {
        FieldInfo& f = m_info.fields.back();
        f.secret = true;
        f.read = [read = std::move(f.read)](void* instance, const nlohmann::json& value, ReadContext& context) {
            const Detail::SecretScope scope;
            read(instance, value, context);
        };
        return *this;
    }

    /// Marks the list field declared last as lenient: an item that fails to read is left out and reported
    /// (by the loader, with the file and the field) instead of failing the whole file.
    TypeBuilder& SkipFaultyItems()
    {
        FieldInfo& f = m_info.fields.back();
        f.read = [read = std::move(f.read)](void* instance, const nlohmann::json& value, ReadContext& context) {
            struct Restore {
                ReadContext& context;
                bool skip;
                ~Restore() { context.skipFaultyItems = skip; }
            } restore{context, std::exchange(context.skipFaultyItems, true)};
            read(instance, value, context);
        };
        return *this;
    }

    /// Declares a method without arguments that content may call by name (buttons, animation events).
    template <class R>
    TypeBuilder& Method(const char* name, R (T::*method)())
    {
        m_info.methods.push_back({name, [method](void* instance) { (static_cast<T*>(instance)->*method)(); }});
        return *this;
    }

    /// Includes the fields (and methods) of a base class first.
    template <class B>
    TypeBuilder& Base()
    {
        static_assert(std::is_base_of_v<B, T>, "Base<B> takes a base class of T");
        for (const FieldInfo& bf : TypeOf<B>().fields) {
            FieldInfo f = bf;
            f.read = [r = bf.read](void* i, const nlohmann::json& v, ReadContext& c) { r(static_cast<B*>(static_cast<T*>(i)), v, c); };
            f.write = [w = bf.write](const void* i) { return w(static_cast<const B*>(static_cast<const T*>(i))); };
            f.copy = [cp = bf.copy](const void* s, void* t, const Remap& m) {
                cp(static_cast<const B*>(static_cast<const T*>(s)), static_cast<B*>(static_cast<T*>(t)), m);
            };
            m_info.fields.push_back(std::move(f));
        }
        for (const MethodInfo& bm : TypeOf<B>().methods)
            m_info.methods.push_back({bm.name, [call = bm.invoke](void* i) { call(static_cast<B*>(static_cast<T*>(i))); }});
        return *this;
    }

private:
    TypeInfo& m_info;
};

namespace Detail {

template <class T>
TypeInfo& BuildType(std::string name)
{
    auto info = std::make_unique<TypeInfo>();
    info->name = name.empty() ? ShortTypeName(typeid(T)) : std::move(name);
    info->type = typeid(T);
    if constexpr (std::is_base_of_v<Object, T> && std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        info->create = [] { return std::unique_ptr<Object>(new T()); };
    if constexpr (std::is_base_of_v<Object, T>) {
        info->isComponent = std::is_base_of_v<Component, T>;
        info->instanceOf = [](Object* o) -> void* { return static_cast<T*>(o); };
    }
    if constexpr (Reflectable<T>) {
        TypeBuilder<T> builder(*info);
        T::Reflect(builder);
    }
    return TypeRegistry::Instance().Add(std::move(info));
}

}  // namespace Detail

template <class T>
const TypeInfo& TypeOf()
{
    static const TypeInfo& info = [] () -> const TypeInfo& {
        if (const TypeInfo* existing = TypeRegistry::Instance().Find(typeid(T))) return *existing;
        return Detail::BuildType<T>({});
    }();
    return info;
}

template <class T>
const TypeInfo& RegisterType(std::string name)
{
    if (const TypeInfo* existing = TypeRegistry::Instance().Find(typeid(T))) return *existing;
    return Detail::BuildType<T>(std::move(name));
}

template <Reflectable T>
void FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>>::Read(const nlohmann::json& v, T& out, ReadContext& context)
{
    if (!v.is_object()) Detail::ThrowKind("an object of fields", v);
    const TypeInfo& info = TypeOf<T>();
    for (auto it = v.begin(); it != v.end(); ++it) {
        const FieldInfo* f = info.FindField(it.key());
        if (!f) throw ContentError(ContentText("unknown field \"{}\" of {}", Cut{it.key()}, info.name));
        try {
            f->read(&out, it.value(), context);
        } catch (const ContentError& e) {
            throw ContentError(FieldText(it.key(), e.what()));
        }
    }
}

template <Reflectable T>
nlohmann::json FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>>::Write(const T& v)
{
    nlohmann::json o = nlohmann::json::object();
    for (const FieldInfo& f : TypeOf<T>().fields) o[f.name] = f.write(&v);
    return o;
}

template <Reflectable T>
void FieldCodec<T, std::enable_if_t<!std::is_base_of_v<Object, T>>>::Copy(const T& source, T& target, const Remap& remap)
{
    target = source;
    for (const FieldInfo& f : TypeOf<T>().fields) f.copy(&source, &target, remap);
}

}  // namespace Engine
