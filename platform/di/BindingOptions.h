#pragma once

#include <string>
#include <string_view>

#include "platform/di/BindingStatement.h"

namespace Orvik::DI {

/// Settings of one binding statement, chained after `To`, `ToSelf`, `FromInstance` or `FromMethod`.
/// Defaults: transient, lazy, no identifier. Instance bindings always hand out their instance.
class BindingOptions {
public:
    /// Edits `statement`, which the container owns.
    explicit BindingOptions(Detail::BindingStatement& statement) : m_statement(&statement) {}

    /// One object per implementation type in the container, shared by every single binding to that type.
    BindingOptions& AsSingle();
    /// One object for this statement (shared by its contracts), made at its first request.
    BindingOptions& AsCached();
    /// A new object for every request.
    BindingOptions& AsTransient();
    /// Made when installation finishes instead of at the first request.
    BindingOptions& Eager();
    /// Found only by lookups under this identifier.
    BindingOptions& WithId(std::string_view id);

private:
    Detail::BindingStatement* m_statement;
};

}  // namespace Orvik::DI
