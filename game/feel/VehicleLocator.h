#pragma once

namespace Engine {
class Component;
}

namespace Game {

class IVehicle;
class Wheel;

/// Finds the ride's vehicle and its driven wheel at run time, for the feel components that follow
/// them without being part of the vehicle's rig.
namespace VehicleLocator {

/// The phase controller's vehicle, or nullptr before its first frame or without one.
IVehicle* Vehicle();
/// The vehicle as the component it is, or nullptr.
Engine::Component* VehicleComponent();
/// The driven wheel: the live Wheel of the scene nearest to the vehicle's object (the vehicle sets
/// its speed), or nullptr.
Wheel* DrivenWheel();

}  // namespace VehicleLocator
}  // namespace Game
