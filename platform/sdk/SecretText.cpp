/*
 * Delegates masking to the engine's MaskSecret, so the rule lives there.
 */
#include "platform/sdk/SecretText.h"

#include "engine/reflect/JsonText.h"

namespace Orvik::Sdk {

std::string SecretText::Mask(const std::string& secret) { return Engine::MaskSecret(secret); }

}  // namespace Orvik::Sdk
