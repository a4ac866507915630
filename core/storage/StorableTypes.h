#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/storage/IStorable.h"
#include "engine/reflect/ContentReport.h"

namespace Orvik::Storage {

/// A document that cannot be read into the data model (wrong kind of member, unknown or incompatible
/// "$type"). The message names the member path.
class StorageFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using Document = nlohmann::ordered_json;

/// The data classes a document may name under "$type". Only registered classes are ever created
/// from a document, and only where the member's declared type accepts them.
class StorableTypes {
public:
    struct Entry {
        std::string name;
        std::type_index type = typeid(void);
        std::function<std::shared_ptr<IStorable>()> create;
        std::function<void(const IStorable&, Document&)> write;
        std::function<void(IStorable&, const Document&, const std::string& path)> read;
        /// Turns a pointer to an object of this class, passed as void, into its IStorable base.
        std::shared_ptr<IStorable> (*fromVoid)(const std::shared_ptr<void>& object) = nullptr;
    };

    /// Creates the objects a document reading needs instead of the classes' own constructors (for instance
    /// from a dependency-injection container). Returns nullptr to fall back to the class's constructor.
    using Creator = std::function<std::shared_ptr<IStorable>(const Entry& entry)>;
    /// While alive, every object created by document reading on this thread goes through `creator` first.
    class CreatorScope {
    public:
        explicit CreatorScope(Creator creator);
        ~CreatorScope();
        CreatorScope(const CreatorScope&) = delete;
        CreatorScope& operator=(const CreatorScope&) = delete;

    private:
        Creator m_previous;
    };
    /// A new object of the entry's class: through the current creator, else through its constructor;
    /// nullptr when neither can make one.
    static std::shared_ptr<IStorable> Create(const Entry& entry);

    /// Registers T (default-constructible, derived from IStorable, with a static Reflect) under a stable
    /// name written into documents; by default the namespace-qualified class name with dots.
    template <class T>
    static const Entry& Register(std::string name = {});
    static const Entry* Find(const std::string& name);
    static const Entry* Find(std::type_index type);
    /// The namespace-qualified name of a C++ type with dots ("Orvik.Storage.Foo").
    static std::string DottedName(const std::type_info& type);

private:
    static Entry& Add(std::type_index type, Entry entry);
};

template <class T>
class StorableBuilder;

/// How deep data objects may nest inside one another in a document (a class holding itself).
inline constexpr int MaxStorableDepth = 64;

/// Counts the data objects being read or written on this thread, one level per guard; throws
/// StorageFormatError "nested deeper than N at <path>" past MaxStorableDepth.
class StorableDepthGuard {
public:
    explicit StorableDepthGuard(const std::string& path);
    ~StorableDepthGuard();
    StorableDepthGuard(const StorableDepthGuard&) = delete;
    StorableDepthGuard& operator=(const StorableDepthGuard&) = delete;
};

/// Writes and reads one C++ type as a document member.
template <class T, class Enable = void>
struct StorageCodec;

/// Whether a whole-number member fits T without wrapping.
template <class T>
bool FitsWhole(const Document& j)
{
    if (j.is_number_unsigned()) return std::in_range<T>(j.get<std::uint64_t>());
    return std::in_range<T>(j.get<std::int64_t>());
}

/// The error text for a whole number that does not fit T.
template <class T>
std::string OutOfRange(const Document& j, const std::string& path)
{
    return Engine::ContentText("the whole number {} at {} is out of range ({} to {})", Engine::JsonExcerpt(j), path,
                               std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
}

template <>
struct StorageCodec<bool> {
    static Document Write(const bool& v) { return v; }
    static void Read(const Document& j, bool& v, const std::string& path)
    {
        if (!j.is_boolean()) throw StorageFormatError(Engine::ContentText("expected true or false at {}", path));
        v = j.get<bool>();
    }
};

template <class T>
struct StorageCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static Document Write(const T& v) { return v; }
    static void Read(const Document& j, T& v, const std::string& path)
    {
        if (!j.is_number_integer()) throw StorageFormatError(Engine::ContentText("expected a whole number at {}", path));
        if (!FitsWhole<T>(j)) throw StorageFormatError(OutOfRange<T>(j, path));
        v = j.get<T>();
    }
};

template <class T>
struct StorageCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static Document Write(const T& v) { return v; }
    static void Read(const Document& j, T& v, const std::string& path)
    {
        if (!j.is_number()) throw StorageFormatError(Engine::ContentText("expected a number at {}", path));
        const double value = j.get<double>();
        if (!std::isfinite(value) || std::fabs(value) > static_cast<double>(std::numeric_limits<T>::max()))
            throw StorageFormatError(Engine::ContentText("the number at {} is out of range (not finite or too large for a {})",
                                                         path, sizeof(T) == sizeof(float) ? "float" : "double"));
        v = static_cast<T>(value);
    }
};

template <class T>
struct StorageCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    static Document Write(const T& v) { return static_cast<std::int64_t>(v); }
    static void Read(const Document& j, T& v, const std::string& path)
    {
        using U = std::underlying_type_t<T>;
        if (!j.is_number_integer()) throw StorageFormatError(Engine::ContentText("expected a whole number at {}", path));
        if (!FitsWhole<U>(j)) throw StorageFormatError(OutOfRange<U>(j, path));
        v = static_cast<T>(j.get<U>());
    }
};

template <>
struct StorageCodec<std::string> {
    static Document Write(const std::string& v) { return v; }
    static void Read(const Document& j, std::string& v, const std::string& path)
    {
        if (!j.is_string()) throw StorageFormatError(Engine::ContentText("expected a string at {}", path));
        v = j.get<std::string>();
    }
};

template <class T>
struct StorageCodec<std::vector<T>> {
    static Document Write(const std::vector<T>& items)
    {
        Document a = Document::array();
        for (const T& item : items) a.push_back(StorageCodec<T>::Write(item));
        return a;
    }
    static void Read(const Document& j, std::vector<T>& items, const std::string& path)
    {
        if (!j.is_array()) throw StorageFormatError(Engine::ContentText("expected a list at {}", path));
        std::vector<T> out(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!j[i].is_null()) StorageCodec<T>::Read(j[i], out[i], path + "[" + std::to_string(i) + "]");
        items = std::move(out);
    }
};

/// Optional members: an empty one is left out of the document.
template <class T>
struct StorageCodec<std::optional<T>> {
    static Document Write(const std::optional<T>& v) { return v ? StorageCodec<T>::Write(*v) : Document(nullptr); }
    static void Read(const Document& j, std::optional<T>& v, const std::string& path)
    {
        T value{};
        StorageCodec<T>::Read(j, value, path);
        v = std::move(value);
    }
};

/// Members that hold a data object through its declared type D (an interface, a base class or the class
/// itself). When the value's class differs from D the object begins with "$type".
template <class D>
struct StorageCodec<std::shared_ptr<D>, std::enable_if_t<std::is_base_of_v<IStorable, D>>> {
    static Document Write(const std::shared_ptr<D>& v);
    static void Read(const Document& j, std::shared_ptr<D>& v, const std::string& path);
};

/// Declares a data class's members in order, inside its static Reflect.
template <class T>
class StorableBuilder {
public:
    explicit StorableBuilder(StorableTypes::Entry& entry) : m_entry(entry) {}

    template <class F>
    StorableBuilder& Member(const char* name, F T::*member)
    {
        auto write = std::move(m_entry.write);
        m_entry.write = [write, name, member](const IStorable& o, Document& j) {
            if (write) write(o, j);
            Document value = StorageCodec<F>::Write(static_cast<const T&>(o).*member);
            if (!value.is_null()) j[name] = std::move(value);
        };
        auto read = std::move(m_entry.read);
        m_entry.read = [read, name, member](IStorable& o, const Document& j, const std::string& path) {
            if (read) read(o, j, path);
            auto it = j.find(name);
            if (it == j.end() || it->is_null()) return;
            StorageCodec<F>::Read(*it, static_cast<T&>(o).*member, path + "." + name);
        };
        return *this;
    }

    /// Includes the members of a registered base data class first.
    template <class B>
    StorableBuilder& Base()
    {
        const StorableTypes::Entry* base = StorableTypes::Find(typeid(B));
        if (!base) base = &StorableTypes::Register<B>();
        auto baseWrite = base->write;
        auto baseRead = base->read;
        m_entry.write = [baseWrite](const IStorable& o, Document& j) {
            if (baseWrite) baseWrite(static_cast<const B&>(static_cast<const T&>(o)), j);
        };
        m_entry.read = [baseRead](IStorable& o, const Document& j, const std::string& path) {
            if (baseRead) baseRead(static_cast<B&>(static_cast<T&>(o)), j, path);
        };
        return *this;
    }

private:
    StorableTypes::Entry& m_entry;
};

/// Writes a data object's members as a JSON object (without "$type").
Document WriteStorable(const IStorable& value);

template <class T>
const StorableTypes::Entry& StorableTypes::Register(std::string name)
{
    static_assert(std::is_base_of_v<IStorable, T>, "storable data classes derive from IStorable");
    if (const Entry* existing = Find(typeid(T))) return *existing;
    Entry entry;
    entry.name = name.empty() ? DottedName(typeid(T)) : std::move(name);
    entry.type = typeid(T);
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        entry.create = [] { return std::static_pointer_cast<IStorable>(std::make_shared<T>()); };
    entry.fromVoid = [](const std::shared_ptr<void>& object) {
        return std::static_pointer_cast<IStorable>(std::static_pointer_cast<T>(object));
    };
    Entry& stored = Add(typeid(T), std::move(entry));
    if constexpr (requires(StorableBuilder<T>& b) { T::Reflect(b); }) {
        StorableBuilder<T> builder(stored);
        T::Reflect(builder);
    }
    return stored;
}

template <class D>
Document StorageCodec<std::shared_ptr<D>, std::enable_if_t<std::is_base_of_v<IStorable, D>>>::Write(const std::shared_ptr<D>& v)
{
    if (!v) return nullptr;
    const StorableDepthGuard depth("a member of class " + StorableTypes::DottedName(typeid(D)));
    const IStorable& value = *v;
    const StorableTypes::Entry* entry = StorableTypes::Find(typeid(value));
    if (!entry) throw StorageFormatError(Engine::ContentText("the class {} is not registered for storage",
                                                             StorableTypes::DottedName(typeid(value))));
    Document object = Document::object();
    if (typeid(value) != typeid(D)) object["$type"] = entry->name;
    if (entry->write) entry->write(value, object);
    return object;
}

template <class D>
void StorageCodec<std::shared_ptr<D>, std::enable_if_t<std::is_base_of_v<IStorable, D>>>::Read(const Document& j, std::shared_ptr<D>& v,
                                                                                              const std::string& path)
{
    if (!j.is_object()) throw StorageFormatError(Engine::ContentText("expected an object at {}", path));
    const StorableDepthGuard depth(path);
    const StorableTypes::Entry* entry = nullptr;
    if (auto t = j.find("$type"); t != j.end()) {
        if (!t->is_string()) throw StorageFormatError(Engine::ContentText("\"$type\" must be a string at {}", path));
        entry = StorableTypes::Find(t->get<std::string>());
        if (!entry) throw StorageFormatError(Engine::ContentText("the type \"{}\" at {} is not a storable class",
                                                                 Engine::Cut{t->get_ref<const std::string&>()}, path));
    } else {
        entry = StorableTypes::Find(typeid(D));
        if (!entry) throw StorageFormatError(Engine::ContentText("no \"$type\" at {} and {} is not a storable class",
                                                                 path, StorableTypes::DottedName(typeid(D))));
    }
    std::shared_ptr<IStorable> created = StorableTypes::Create(*entry);
    if (!created) throw StorageFormatError(Engine::ContentText("the type \"{}\" at {} can't be created", entry->name, path));
    auto typed = std::dynamic_pointer_cast<D>(created);
    if (!typed)
        throw StorageFormatError(Engine::ContentText("the type \"{}\" at {} is not compatible with {}",
                                                     entry->name, path, StorableTypes::DottedName(typeid(D))));
    if (entry->read) entry->read(*created, j, path);
    v = std::move(typed);
}

}  // namespace Orvik::Storage
