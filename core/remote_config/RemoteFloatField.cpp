#include "core/remote_config/RemoteFloatField.h"

#include <cctype>
#include <cmath>
#include <string_view>

#include "engine/base/FloatText.h"

namespace Orvik::Core {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

/// Strips a locale separator of one or more bytes at `i`; true when `text` has it there.
bool At(const std::string& text, std::size_t i, const std::string& separator)
{
    return !separator.empty() && text.compare(i, separator.size(), separator) == 0;
}

/// Reads all of [first, last) as a float in the "C" form (point, optional exponent, no sign handling
/// beyond a leading minus); false for other text and for values beyond a float's range. The one place
/// that turns float text into a value.
bool ReadFloatText(const char* first, const char* last, float& value)
{
    float read = 0.0f;
    if (!Engine::FloatText::Parse(std::string_view(first, static_cast<std::size_t>(last - first)), read) || !std::isfinite(read))
        return false;
    value = read;
    return true;
}

}  // namespace

bool RemoteFloatField::ParseFloat(const std::string& text, const std::locale& locale, float& result)
{
    result = 0.0f;
    const auto& punct = std::use_facet<std::numpunct<char>>(locale);
    const std::string decimal(1, punct.decimal_point());
    std::string group;
    if (punct.thousands_sep() != punct.decimal_point()) group.assign(1, punct.thousands_sep());
    // A locale whose group separator is a no-break space also accepts a plain blank there.
    if (group == "\xA0") group = " ";

    std::size_t i = 0;
    std::size_t end = text.size();
    while (i < end && IsBlank(text[i])) ++i;
    while (end > i && IsBlank(text[end - 1])) --end;

    // Normalised to the "C" form: [sign] digits [. digits] [e [sign] digits].
    std::string normal;
    if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
    bool digits = false;
    while (i < end) {
        if (std::isdigit(static_cast<unsigned char>(text[i]))) {
            normal += text[i++];
            digits = true;
        } else if (digits && At(text, i, group) && !At(text, i, decimal)) {
            i += group.size();
        } else {
            break;
        }
    }
    if (i < end && At(text, i, decimal)) {
        i += decimal.size();
        normal += '.';
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            normal += text[i++];
            digits = true;
        }
    }
    if (!digits) return false;
    if (i < end && (text[i] == 'e' || text[i] == 'E')) {
        normal += 'e';
        ++i;
        if (i < end && (text[i] == '+' || text[i] == '-')) normal += text[i++];
        bool exponentDigits = false;
        while (i < end && std::isdigit(static_cast<unsigned char>(text[i]))) {
            normal += text[i++];
            exponentDigits = true;
        }
        if (!exponentDigits) return false;
    }
    if (i != end) return false;

    // The normal form always uses a point, which is read whatever the process's locale.
    float value = 0.0f;
    const char* last = normal.data() + normal.size();
    const char* first = normal.data() + (normal[0] == '+' ? 1 : 0);  // the reader takes no plus sign
    // Text whose value lies beyond a float's range (overflow to infinity or underflow) is not a number.
    if (!ReadFloatText(first, last, value)) return false;
    result = value;
    return true;
}

bool RemoteFloatField::TryParse(const std::string& stringValue, std::any& convertedValue) const
{
    float value = 0.0f;
    const bool ok = ParseFloat(stringValue, std::locale(), value);
    convertedValue = ok ? value : 0.0f;
    return ok;
}

}  // namespace Orvik::Core
