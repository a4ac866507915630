/*
 * Lists a settings object's remote fields as JSON text and writes received texts back into them.
 * Both directions start from RemoteFields(), which collects entries bound to the live fields, so
 * reading and assigning act on the object itself. The extension methods do the work, and the
 * RemoteConfig methods wrap them.
 */
#include "core/remote_config/RemoteConfig.h"

#include <charconv>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/remote_config/RemoteConfigExtensions.h"
#include "engine/base/FloatText.h"
#include "engine/reflect/ContentReport.h"

namespace Orvik::Core {
namespace {

template <class F>
std::string FloatJson(F value)
{
    // JSON has no number form for NaN or the infinities, so they become quoted strings.
    if (std::isnan(value)) return "\"NaN\"";
    if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    std::string text = Engine::FloatText::Shortest(value);
    bool hasPoint = false;
    // An exponent counts as a point: the text 30 becomes 30.0, while 1e+20 becomes 1E+20 with
    // nothing appended.
    for (char& c : text) {
        if (c == 'e') c = 'E';
        if (c == '.' || c == 'E') hasPoint = true;
    }
    if (!hasPoint) text += ".0";
    return text;
}

}  // namespace

std::string RemoteValueJson(float value) { return FloatJson(value); }
std::string RemoteValueJson(double value) { return FloatJson(value); }
std::string RemoteValueJson(int value) { return std::to_string(value); }
std::string RemoteValueJson(bool value) { return value ? "true" : "false"; }
// dump() adds the quotes and escapes, and throws on invalid UTF-8.
std::string RemoteValueJson(const std::string& value) { return nlohmann::json(value).dump(); }

std::vector<RemoteFieldEntry> RemoteConfig::RemoteFields()
{
    RemoteFieldList list;
    CollectRemoteFields(list);
    return list.Entries();
}

std::string RemoteConfig::GetConfigJson()
{
    std::string listing;
    for (const auto& [name, json] : RemoteConfigExtensions::GetRemappedData(*this)) listing += name + " - " + json + " \n";
    return listing;
}

void RemoteConfig::SetJsonToConfig(const std::string& fieldName, const std::string& value)
{
    RemoteConfigExtensions::SetJson(*this, fieldName, value);
}

RemappedData RemoteConfigExtensions::GetRemappedData(RemoteConfig& _this)
{
    RemappedData data;
    for (const RemoteFieldEntry& entry : _this.RemoteFields()) {
        const std::string& name = entry.marker->Name();
        // A linear search over a vector rather than a map, which keeps the fields in collection
        // order.
        for (const auto& existing : data)
            if (existing.first == name)
                throw std::invalid_argument(Engine::ContentText("An item with the same key has already been added. Key: {}", name));
        data.emplace_back(name, entry.currentJson());
    }
    return data;
}

void RemoteConfigExtensions::SetJson(RemoteConfig& _this, const std::string& fieldName, const std::string& value)
{
    for (const RemoteFieldEntry& entry : _this.RemoteFields()) {
        if (entry.marker->Name() != fieldName) continue;
        std::any converted;
        // No early exit, so fields sharing the name are all tried. assign uses std::any_cast, so
        // the marker must produce exactly the field's type: a double for a float field would throw
        // std::bad_any_cast.
        if (entry.marker->TryParse(value, converted)) entry.assign(converted);
    }
}

}  // namespace Orvik::Core
