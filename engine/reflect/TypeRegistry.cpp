/*
 * Keeps the process-wide table of reflected types and looks up their fields and methods by name.
 * Add stores each TypeInfo under its C++ type, which owns it, and under its name, which only
 * points to it; both Find overloads read these maps and return null for an unknown key. The name
 * helpers turn compiler type names into the short form BuildType uses when no name is given.
 */
#include "engine/reflect/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/base/Assert.h"

namespace Engine {

const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const
{
    // Declaration order decides: if a name repeats, the first entry wins.
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view methodName) const
{
    for (const auto& m : methods)
        if (m.name == methodName) return &m;
    return nullptr;
}

bool TypeInfo::Invoke(Object& object, std::string_view methodName) const
{
    const MethodInfo* method = FindMethod(methodName);
    if (!method) return false;
    // The stored call casts from void* to the exact type, so the Object pointer must first be
    // converted by Instance.
    method->invoke(Instance(&object));
    return true;
}

TypeRegistry& TypeRegistry::Instance()
{
    static TypeRegistry registry;
    return registry;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const
{
    auto it = m_byName.find(std::string(name));
    return it == m_byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const
{
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second.get();
}

TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info)
{
    auto existing = m_byType.find(info->type);
    // A type already present keeps its entry and the new info is discarded.
    if (existing != m_byType.end()) return *existing->second;
    auto named = m_byName.find(info->name);
    ENGINE_ASSERT(named == m_byName.end(), "two registered types share the name " + info->name);
    // Taken before the move below empties info; the heap object itself stays put, so this
    // reference and the name map's pointer remain valid.
    TypeInfo& stored = *info;
    m_byName[stored.name] = &stored;
    m_byType[stored.type] = std::move(info);
    return stored;
}

std::vector<const TypeInfo*> TypeRegistry::All() const
{
    std::vector<const TypeInfo*> all;
    // Hash map order, so callers can't rely on a sequence.
    for (const auto& [_, info] : m_byName) all.push_back(info);
    return all;
}

bool TypeRegistry::MayHoldSecrets(std::string_view text) const
{
    // Matching with the quotes keeps a field "key" from matching inside "monkey".
    const auto quoted = [text](const std::string& name) { return text.find("\"" + name + "\"") != std::string_view::npos; };
    for (const auto& [name, info] : m_byName)
        for (const FieldInfo& field : info->fields)
            if (field.secret && (quoted(name) || quoted(field.name))) return true;
    return false;
}

std::string ReadableTypeName(const std::type_info& type)
{
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : type.name();
    // The demangler allocates with malloc; freeing null after a failure is harmless.
    std::free(demangled);
    return name;
}

std::string ShortTypeName(const std::type_info& type)
{
    std::string name = ReadableTypeName(type);
    // Strip template arguments' namespaces only at the top level: "A::B<C::D>" gives "B<C::D>".
    int depth = 0;
    std::size_t start = 0;
    // In "A::B<C::D>" the "::" at 1 sets start to 3; the one at 6 is at depth 1 and skipped.
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        else if (name[i] == '>') --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace Engine
