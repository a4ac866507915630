#pragma once

#include "engine/base/Handle.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

namespace Game {

/// Keeps its object at the gyroscooter's wheel: every physics step its world position becomes the
/// wheel's (its rotation is left alone). Without a target it stays where it is.
class GyroParent final : public Engine::Component {
public:
    static void Reflect(Engine::TypeBuilder<GyroParent>& t) { t.Field("m_wheelTarget", &GyroParent::m_wheelTarget); }

protected:
    void Start() override;
    void FixedUpdate() override;

private:
    Engine::Handle<Engine::Transform> m_wheelTarget;
};

}  // namespace Game
