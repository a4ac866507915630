/*
 * Ties the game's component classes to the names used in content, and gives a world the systems
 * those components run on. The two functions are separate steps: one fills the type registry,
 * which takes no world, while the other works on the world it is handed. Both pass the sound and
 * camera feel part on to the feel module, so a new feel component or system is added there and not
 * here.
 */
#include "game/GameTypes.h"

#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/reflect/TypeBuilder.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RegisterUiTypes.h"
#include "game/feel/FeelTypes.h"
#include "game/flow/GameManager.h"
#include "game/flow/PhaseController.h"
#include "game/flow/UIManager.h"
#include "game/swipe/Arrow.h"
#include "game/swipe/ArrowController.h"
#include "game/swipe/CircleBehaviour.h"
#include "game/swipe/GasButton.h"
#include "game/swipe/SwipeController.h"
#include "game/swipe/TouchHandler.h"
#include "game/swipe/Tutorial.h"
#include "game/ui/KeyboardControls.h"
#include "game/ui/PauseMenu.h"
#include "game/ui/RideHud.h"
#include "game/track/TrackBuilder.h"
#include "game/track/TrackSegment.h"
#include "game/vehicles/AnimationController.h"
#include "game/vehicles/AxleInfo.h"
#include "game/vehicles/Bike.h"
#include "game/vehicles/GyroParent.h"
#include "game/vehicles/Gyroscoter.h"
#include "game/vehicles/SimpleCarController.h"
#include "game/vehicles/TestBike.h"
#include "game/vehicles/Wheel.h"
#include "game/vehicles/WheelParent.h"
#include "look/LookTypes.h"
#include "game/vehicles/WheelSpin.h"
#include "game/vehicles/Ragdoll.h"
#include "platform/camera_rig/CameraRigSystem.h"
#include "platform/rx/TimerSystem.h"
#include "platform/tween/TweenSystem.h"

namespace Game {

// The string given to each RegisterType call is the name content uses, so a class can be renamed
// in C++ without touching content, but changing the string breaks the files that use it. Calls
// without a string register a whole group kept in another module. A new component needs its own
// line here or in one of those groups before a scene can name it.
void RegisterGameTypes()
{
    Engine::UI::RegisterUiTypes();
    Engine::RegisterPhysicsTypes();
    Engine::RegisterRenderTypes();
    Engine::RegisterAnimationTypes();
    Orvik::CameraRig::RegisterCameraRigTypes();
    Look::RegisterLookTypes();

    // Level flow
    Engine::RegisterType<GameManager>("GameManager");
    Engine::RegisterType<UIManager>("UIManager");
    Engine::RegisterType<PhaseController>("PhaseController");
    // Touch relays
    Engine::RegisterType<TouchHandler>("TouchHandler");
    Engine::RegisterType<GasButton>("GasButton");
    Engine::RegisterType<SwipeController>("SwipeController");
    // Swipe challenge
    Engine::RegisterType<Arrow>("Arrow");
    Engine::RegisterType<ArrowController>("ArrowController");
    Engine::RegisterType<CircleBehaviour>("CircleBehaviour");
    Engine::RegisterType<Tutorial>("Tutorial");
    // Vehicles
    Engine::RegisterType<AnimationController>("AnimationController");
    Engine::RegisterType<Bike>("Bike");
    Engine::RegisterType<Gyroscoter>("Gyroscoter");
    Engine::RegisterType<GyroParent>("GyroParent");
    Engine::RegisterType<Wheel>("Wheel");
    Engine::RegisterType<WheelParent>("WheelParent");
    Engine::RegisterType<WheelSpin>("WheelSpin");
    Engine::RegisterType<Ragdoll>("Ragdoll");
    Engine::RegisterType<AxleInfo>("AxleInfo");
    Engine::RegisterType<SimpleCarController>("SimpleCarController");
    Engine::RegisterType<TestBike>("TestBike");
    // Sound and feel
    RegisterFeelTypes();
    // Pause, settings, heads-up display and keyboard play
    Engine::RegisterType<PauseMenu>("PauseMenu");
    Engine::RegisterType<RideHud>("RideHud");
    Engine::RegisterType<KeyboardControls>("KeyboardControls");
    // Tracks
    Engine::RegisterType<TrackSegment>("TrackSegment");
    Engine::RegisterType<TrackMarker>("TrackMarker");
    Engine::RegisterType<TrackBuilder>("TrackBuilder");
}

// The order of these calls is behaviour, not style. Within a stage, input runs before the UI
// events and physics before the animators, so moving a line changes which system sees the other's
// results from the same frame.
void AddGameSystems(Engine::World& world)
{
    world.System<Engine::InputSystem>();
    world.System<Engine::UI::EventSystem>();
    world.System<Engine::PhysicsWorld>();
    world.System<Engine::AnimatorSystem>();
    world.System<Orvik::Tween::TweenSystem>();
    world.System<Orvik::Rx::TimerSystem>();
    world.System<Orvik::CameraRig::CameraRigSystem>();
    // Has to stay after the camera rig: CameraFeel, added in this call, offsets the camera in its
    // late update, and the rig would otherwise place the camera on top of that offset.
    AddFeelSystems(world);
}

}  // namespace Game
