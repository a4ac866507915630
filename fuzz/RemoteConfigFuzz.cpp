// Remote-config values: the input is "<field name>\n<value text>"; any value either parses into a
// finite float or leaves the field as it was.
#include <cmath>
#include <locale>
#include <string>

#include "core/remote_config/RemoteConfig.h"
#include "core/remote_config/RemoteFloatField.h"
#include "fuzz/FuzzSupport.h"

namespace {

class FuzzSettings final : public Orvik::Core::RemoteConfig {
public:
    float m_timeout = 30.0f;
    float m_speed = 2.5f;

protected:
    void CollectRemoteFields(Orvik::Core::RemoteFieldList& fields) override
    {
        static const Orvik::Core::RemoteFloatField timeout("interstitial_timeout");
        static const Orvik::Core::RemoteFloatField speed("speed");
        fields.Add(timeout, m_timeout);
        fields.Add(speed, m_speed);
    }
};

/// A locale whose decimal separator is a comma and whose group separator is a point.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Orvik::Fuzz::SetUpOnce();
    const std::string input = Orvik::Fuzz::AsText(data, size);
    const std::size_t split = input.find('\n');
    const std::string name = split == std::string::npos ? "interstitial_timeout" : input.substr(0, split);
    const std::string value = split == std::string::npos ? input : input.substr(split + 1);

    FuzzSettings settings;
    settings.SetJsonToConfig(name, value);
    if (!std::isfinite(settings.m_timeout) || !std::isfinite(settings.m_speed)) __builtin_trap();

    static const std::locale comma(std::locale::classic(), new CommaPunct);
    for (const std::locale& locale : {std::locale::classic(), comma}) {
        float parsed = 0.0f;
        if (Orvik::Core::RemoteFloatField::ParseFloat(value, locale, parsed) && !std::isfinite(parsed)) __builtin_trap();
    }
    settings.RemoteFields();
    return 0;
}
