/*
 * Turns the mangled names from type_info into readable text, either afresh on each call or from a
 * cache.
 */
#include "platform/di/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Orvik::DI {

namespace {

std::string Demangle(const char* mangled)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, so it must be released with free.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    if (status != 0 || !demangled) return mangled;
    return demangled.get();
}

}  // namespace

std::string TypeName(const std::type_info& type) { return Demangle(type.name()); }

std::string TypeName(std::type_index type) { return Demangle(type.name()); }

const std::string& KeptTypeName(const std::type_info& type)
{
    // References to the values of an unordered_map survive rehashing, and nothing is erased here.
    static std::unordered_map<std::type_index, std::string> names;
    auto [it, added] = names.try_emplace(type);
    if (added) it->second = Demangle(type.name());
    return it->second;
}

}  // namespace Orvik::DI
