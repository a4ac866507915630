#pragma once

#include <string>

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"

namespace Engine::UI {

/// One call that content wires to a button: a method without arguments, by the name it is registered
/// under (TypeBuilder::Method), on a target component. Content: {"target": {"ref": "id", "component":
/// "GameManager"}, "method": "StartGame"}; with only {"ref": "id"} the first component of that object
/// that has the method is called.
struct PersistentCall {
    Handle<Component> target;
    std::string method;

    static void Reflect(TypeBuilder<PersistentCall>& t);

    /// The component that carries the method: the target when its type has it, else the first
    /// component of the target's object whose type has it; nullptr when the target is gone or none has it.
    Component* Resolve() const;
};

}  // namespace Engine::UI
