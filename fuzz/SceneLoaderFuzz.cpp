// Scene and prefab files: any text is parsed with the depth check and built into a template, or refused
// with an error line; nothing crashes, hangs or overflows the stack. A file's text and the same document
// built in code give the same template or the same refusal.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"
#include "engine/scene/SceneLoader.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvik::Fuzz::SetUpOnce();
    const std::string text = Orvik::Fuzz::AsText(data, size);
    // As a file's text: read once into a tape.
    std::string textError;
    const bool fromText = Engine::SceneLoader::LoadText(text, "scenes/Fuzz.json", textError) != nullptr;
    if (!fromText && textError.empty()) __builtin_trap();  // a refusal always says why
    nlohmann::json document;
    std::string error;
    if (!Engine::ParseJsonText(text, document, error)) {
        if (fromText) __builtin_trap();
        return 0;
    }
    // As a document built in code: the same template or the same refusal.
    auto scene = Engine::SceneLoader::LoadDocument(document, "scenes/Fuzz.json", error);
    if (!scene && error.empty()) __builtin_trap();
    if ((scene != nullptr) != fromText || (!fromText && error != textError)) __builtin_trap();
    return 0;
}
