/*
 * Ties each physics component class to a string name, one RegisterType call per class, so that
 * text in content can be turned into a component. The strings are part of the content format: a
 * renamed class must keep its old string, or files that use it stop matching.
 */
#include "engine/physics/PhysicsTypes.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/HingeJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/RoundCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/WheelCollider.h"

namespace Engine {

void RegisterPhysicsTypes()
{
    RegisterType<Collider>("Collider");
    RegisterType<BoxCollider>("BoxCollider");
    RegisterType<SphereCollider>("SphereCollider");
    RegisterType<RoundCollider>("RoundCollider");
    RegisterType<CapsuleCollider>("CapsuleCollider");
    RegisterType<CylinderCollider>("CylinderCollider");
    RegisterType<MeshCollider>("MeshCollider");
    RegisterType<Rigidbody>("Rigidbody");
    RegisterType<WheelCollider>("WheelCollider");
    // Neither Joint.h nor Collider.h is included by name here; both types come in through the
    // headers above.
    RegisterType<Joint>("Joint");
    RegisterType<HingeJoint>("HingeJoint");
    RegisterType<ConfigurableJoint>("ConfigurableJoint");
    RegisterType<FixedJoint>("FixedJoint");
}

}  // namespace Engine
