#pragma once

#include <any>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/remote_config/RemoteField.h"
#include "engine/assets/ScriptableObject.h"

namespace Orvik::Core {

/// Writes a field value as JSON text the way the remote listing shows it: compact, floats always with a
/// decimal point (30 gives 30.0), integers as digits, strings quoted, true or false.
std::string RemoteValueJson(float value);
std::string RemoteValueJson(double value);
std::string RemoteValueJson(int value);
std::string RemoteValueJson(bool value);
std::string RemoteValueJson(const std::string& value);

/// One remote field of a settings object: its marker, a reader of its current value as JSON text and a
/// writer of a converted value. Transient: valid while the object lives.
struct RemoteFieldEntry {
    const RemoteField* marker = nullptr;
    std::function<std::string()> currentJson;
    std::function<void(const std::any&)> assign;
};

/// The remote fields a settings class declares, collected own class first, then each base up the chain.
class RemoteFieldList {
public:
    /// Adds `field` under `marker` (which must outlive the list, typically a static of the class).
    template <class T>
    void Add(const RemoteField& marker, T& field)
    {
        m_entries.push_back({&marker, [&field] { return RemoteValueJson(field); },
                             [&field](const std::any& value) { field = std::any_cast<T>(value); }});
    }
    const std::vector<RemoteFieldEntry>& Entries() const { return m_entries; }

private:
    std::vector<RemoteFieldEntry> m_entries;
};

/// Base of settings assets whose marked fields can be listed and overridden by remote name.
class RemoteConfig : public Engine::ScriptableObject {
public:
    /// The listing: for each remote field in order, "<name> - <json value> \n"; empty without remote fields.
    /// Throws std::invalid_argument when two remote fields share a name.
    std::string GetConfigJson();
    /// Applies a received text to every remote field named `fieldName` (exact, case-sensitive); texts that
    /// don't parse and names that match nothing change nothing.
    void SetJsonToConfig(const std::string& fieldName, const std::string& value);

    /// The remote fields of this object in order: the object's own class first, then its bases.
    std::vector<RemoteFieldEntry> RemoteFields();

protected:
    /// Derived classes add their own marked fields, then call their base's version.
    virtual void CollectRemoteFields(RemoteFieldList& fields) {}
};

}  // namespace Orvik::Core
