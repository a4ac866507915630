#pragma once

#include <stdexcept>
#include <string>

namespace Engine {

/// A fault in a content file (scene, prefab, settings asset). The message names what was wrong and
/// where; loaders catch it, log it and load nothing half-way.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace Engine
