/*
 * Builds the error for a JSON value of the wrong kind and reads colours from hex text or number
 * arrays. Every mismatch ends in ThrowKind, which quotes the value unless a SecretScope is alive
 * on the same thread. That state is a per-thread depth, so callers pass no flag down through
 * nested reads.
 */
#include "engine/reflect/TypeBuilder.h"

#include <cstdlib>

#include "engine/reflect/ContentReport.h"
#include "engine/reflect/JsonText.h"

namespace Engine::Detail {

namespace {
// A count, not a flag: when an inner scope ends, the outer one keeps masking.
thread_local int t_secretDepth = 0;
}  // namespace

SecretScope::SecretScope() { ++t_secretDepth; }

SecretScope::~SecretScope() { --t_secretDepth; }

void ThrowKind(const char* expected, const nlohmann::json& value)
{
    if (t_secretDepth == 0) throw ContentError(ContentText("expected {}, found {}", expected, Excerpt{value}));
    std::string shown;
    // Strings go through MaskSecret; other kinds show only their kind.
    if (value.is_string()) shown = ContentText("a string {}", MaskSecret(value.get_ref<const std::string&>()));
    else shown = ContentText("{} (****)",
                             value.is_array() ? "an array" : value.is_object() ? "an object" : value.is_number() ? "a number" : "a value");
    throw ContentError(ContentText("expected {}, found {}", expected, shown));
}

Color ReadColor(const nlohmann::json& value)
{
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        const bool valid = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                           text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!valid) ThrowKind("a colour like \"#RRGGBB\" or \"#RRGGBBAA\"", value);
        // Two hex digits scaled to 0..1: in "#FF8000", channel(3) reads "80", 128 / 255, about
        // 0.5.
        auto channel = [&](std::size_t at) { return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) / 255.0f; };
        return Color(channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f);
    }
    if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        // Alpha stays 1 when the array has three numbers.
        float c[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < value.size(); ++i) {
            c[i] = ReadNumber<float>(value[i], "a colour of numbers");
        }
        return Color(c[0], c[1], c[2], c[3]);
    }
    ThrowKind("a colour [r, g, b, a] or \"#RRGGBB\"", value);
}

}  // namespace Engine::Detail
