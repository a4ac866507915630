#pragma once

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Game {

/// Keeps its object on a moving target: every frame its world position becomes the target's (its
/// rotation is left alone). Without a target it stays where it is.
class WheelParent final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<WheelParent>& t) { t.Field("m_target", &WheelParent::m_target); }

protected:
    void Start() override;
    void Update() override;

private:
    Engine::Handle<Engine::Transform> m_target;
};

}  // namespace Game
