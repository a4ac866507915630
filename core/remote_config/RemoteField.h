#pragma once

#include <any>
#include <string>

namespace Orvik::Core {

/// Marks one field of a settings asset as overridable from a remote configuration source under a
/// remote name, and turns a received text into a value of the field's type.
class RemoteField {
public:
    explicit RemoteField(std::string name) : m_name(std::move(name)) {}
    virtual ~RemoteField() = default;

    /// The field's remote name; fixed at construction.
    const std::string& Name() const { return m_name; }
    /// Converts a received text; false (and a default value) when the text is not a value of the type.
    virtual bool TryParse(const std::string& stringValue, std::any& convertedValue) const = 0;

private:
    std::string m_name;
};

}  // namespace Orvik::Core
