/*
 * Builds an object's path by walking up its parents and prepending each name.
 */
#include "engine/ui/ObjectPath.h"

#include "engine/scene/GameObject.h"

namespace Engine::UI {

std::string ObjectPath(const GameObject& object)
{
    std::string path = object.Name();
    for (const GameObject* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
    return path;
}

}  // namespace Engine::UI
