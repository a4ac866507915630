#pragma once

#include <string>

namespace Engine {
class GameObject;
}

namespace Engine::UI {

/// The object's names from its root down, separated by '/' ("Canvas/StartPanel/Play"), for log lines.
std::string ObjectPath(const GameObject& object);

}  // namespace Engine::UI
