#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Orvik::DI {

/// Readable, namespace-qualified name of a type ("Modules::Core::SequenceCommand"), for messages and logs.
std::string TypeName(const std::type_info& type);
/// Readable name of a type known only at run time.
std::string TypeName(std::type_index type);

/// Readable name of a type, kept for the whole run so that the reference may be stored.
const std::string& KeptTypeName(const std::type_info& type);

/// Readable name of T; computed once per type, so the reference may be kept for the whole run.
template <class T>
const std::string& TypeName()
{
    static const std::string name = TypeName(typeid(T));
    return name;
}

}  // namespace Orvik::DI
