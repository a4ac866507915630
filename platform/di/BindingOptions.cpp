/*
 * Each setter writes straight into the container's statement and returns the same object for
 * chaining; of several lifetime calls, the last one stands.
 */
#include "platform/di/BindingOptions.h"

#include <string>

namespace Orvik::DI {

BindingOptions& BindingOptions::AsSingle()
{
    m_statement->lifetime = Detail::Lifetime::Single;
    return *this;
}

BindingOptions& BindingOptions::AsCached()
{
    m_statement->lifetime = Detail::Lifetime::Cached;
    return *this;
}

BindingOptions& BindingOptions::AsTransient()
{
    m_statement->lifetime = Detail::Lifetime::Transient;
    return *this;
}

BindingOptions& BindingOptions::Eager()
{
    m_statement->eager = true;
    return *this;
}

BindingOptions& BindingOptions::WithId(std::string_view id)
{
    // Stored as a copy, so the caller's text need not outlive the call.
    m_statement->id = std::string(id);
    return *this;
}

}  // namespace Orvik::DI
