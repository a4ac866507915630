#pragma once

#include <locale>

#include "core/remote_config/RemoteField.h"

namespace Orvik::Core {

/// Remote marker of a 32-bit float field. Texts are read by the number conventions of the process's
/// current global locale: white space around, a leading sign, the locale's decimal separator, an
/// exponent, and the locale's group separator within the integer part.
class RemoteFloatField final : public RemoteField {
public:
    explicit RemoteFloatField(std::string name) : RemoteField(std::move(name)) {}

    /// On success `convertedValue` holds the float; on failure the float 0.
    bool TryParse(const std::string& stringValue, std::any& convertedValue) const override;

    /// Parses by the conventions of `locale` (used by TryParse with the global locale).
    static bool ParseFloat(const std::string& text, const std::locale& locale, float& result);
};

}  // namespace Orvik::Core
