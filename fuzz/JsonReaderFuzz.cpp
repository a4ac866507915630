// The one-pass JSON reader against the library's parser: on any text both take or both refuse it, and
// what they take they read to the same value, to the kind of every number. The one text the reader may
// hand on while the parser takes it is a number that underflows to zero (or one nested past the depth
// limit); ParseJsonText then reads it as the parser does.
#include <cmath>
#include <cstring>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/reflect/JsonText.h"

namespace {

bool Identical(const nlohmann::json& a, const nlohmann::json& b)
{
    if (a.type() != b.type()) return false;
    if (a.is_object()) {
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j)
            if (i.key() != j.key() || !Identical(i.value(), j.value())) return false;
        return true;
    }
    if (a.is_array()) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (!Identical(a[i], b[i])) return false;
        return true;
    }
    if (a.is_number_float()) {
        const double x = a.get<double>(), y = b.get<double>();
        return std::memcmp(&x, &y, sizeof x) == 0;
    }
    return a == b;
}

}  // namespace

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
    if (read && !Identical(value, expected)) __builtin_trap();
    if (!read && parsed && Engine::CheckJsonDepth(text) == std::nullopt) {
        // Handed on a valid text: only an underflowing number may cause that.
        nlohmann::json again;
        std::string error;
        if (!Engine::ParseJsonText(text, again, error) || !Identical(again, expected)) __builtin_trap();
        if (text.find_first_of("eE") == std::string::npos) __builtin_trap();
    }
    return 0;
}
