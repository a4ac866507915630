#include "platform/sdk/SecretText.h"

namespace Orvik::Sdk {

std::string SecretText::Mask(const std::string& secret)
{
    constexpr std::size_t ShownCharacters = 4;
    constexpr std::size_t ShortestShownSecret = 12;
    if (secret.empty()) return "(empty)";
    if (secret.size() < ShortestShownSecret) return "****";
    return "****" + secret.substr(secret.size() - ShownCharacters);
}

}  // namespace Orvik::Sdk
