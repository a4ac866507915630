#pragma once

#include <string>

#include "engine/base/Object.h"

namespace Engine {

/// Base of settings assets: data objects loaded by name from content/resources/ and shared by
/// everyone who loads the same name.
class ScriptableObject : public Object {
public:
    /// The name the asset was loaded under ("CoreLoaderConfigs").
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    /// Runs once after the asset's fields were read.
    virtual void OnEnable() {}

private:
    std::string m_name;
};

}  // namespace Engine
