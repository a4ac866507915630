#pragma once

#include <string>

namespace Orvik::Sdk {

/// How secrets (developer keys) appear in log lines and call records: never in the clear.
class SecretText {
public:
    /// "****" followed by the last four characters for keys of 12 characters or more, "****" alone for
    /// shorter keys (where four characters would give away too much), "(empty)" for an empty key.
    static std::string Mask(const std::string& secret);
};

}  // namespace Orvik::Sdk
