#pragma once

#include <stdexcept>
#include <string>

namespace Orvik::DI {

/// The one error type of the container: a binding is missing, ambiguous or cyclic, or an installer is broken.
/// The message says what to fix; it is also written to the engine log as an error when raised.
class InjectionError : public std::runtime_error {
public:
    explicit InjectionError(const std::string& message) : std::runtime_error(message) {}

    /// Logs `message` as an error line and throws it as an InjectionError.
    [[noreturn]] static void Raise(const std::string& message);
};

}  // namespace Orvik::DI
