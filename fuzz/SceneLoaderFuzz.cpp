// Scene and prefab files: any text is parsed with the depth check and built into a template, or refused
// with an error line; nothing crashes, hangs or overflows the stack.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvik::Fuzz::SetUpOnce();
    const std::string text = Orvik::Fuzz::AsText(data, size);
    nlohmann::json document;
    std::string error;
    if (!Engine::ParseJsonText(text, document, error)) return 0;
    auto scene = Engine::SceneLoader::LoadDocument(document, "scenes/Fuzz.json", error);
    if (!scene && error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
}
