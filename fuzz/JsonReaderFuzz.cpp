// The one-pass JSON reader (and its tape) against the library's parser: on any text both take or both refuse it, and
// what they take they read to the same value, to the kind of every number. The one text the reader may
// hand on while the parser takes it is a number that underflows to zero (or one nested past the depth
// limit); ParseJsonText then reads it as the parser does.
#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"
#include "tests/support/JsonIdentical.h"

using Engine::Testing::JsonIdentical;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    nlohmann::json expected;
    bool parsed = true;
    try {
        expected = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception&) {
        parsed = false;
    }
    nlohmann::json value;
    const bool read = Engine::TryParseJson(text, value);
    if (read && !parsed) __builtin_trap();  // took a text the parser refuses
    if (read && !JsonIdentical(value, expected)) __builtin_trap();
    // The tape takes the same texts and reads them to the same values.
    Engine::JsonTape tape;
    if (Engine::TryParseJson(text, tape) != read) __builtin_trap();
    if (read && !JsonIdentical(Engine::ToJson(tape.Root()), value)) __builtin_trap();
    if (!read && parsed && Engine::CheckJsonDepth(text) == std::nullopt) {
        // Handed on a valid text: only an underflowing number may cause that.
        nlohmann::json again;
        std::string error;
        if (!Engine::ParseJsonText(text, again, error) || !JsonIdentical(again, expected)) __builtin_trap();
        if (text.find_first_of("eE") == std::string::npos) __builtin_trap();
    }
    return 0;
}
