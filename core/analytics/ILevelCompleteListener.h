#pragma once

namespace Orvik::Core::Analytics {

/// Objects that want to hear about completed levels.
class ILevelCompleteListener {
public:
    virtual ~ILevelCompleteListener() = default;
    /// Level `levelNumber` has been completed.
    virtual void OnLevelComplete(int levelNumber) = 0;
};

}  // namespace Orvik::Core::Analytics
