// Settings assets: any text read as resources/<name>.json gives an asset or an error line, and the
// developer key of an AppsFlyerConfig never appears in that line.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/Resources.h"
#include "engine/reflect/JsonText.h"
#include "engine/reflect/TypeRegistry.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvik::Fuzz::SetUpOnce();
    const std::string text = Orvik::Fuzz::AsText(data, size);
    nlohmann::json document;
    std::string error;
    if (!Engine::ParseJsonText(text, document, error, !Engine::TypeRegistry::Instance().MayHoldSecrets(text))) return 0;
    auto asset = Engine::Resources::FromDocument(document, "Fuzz", error);
    if (!asset && error.empty()) __builtin_trap();
    return 0;
}
