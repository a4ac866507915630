#pragma once

namespace Game {

/// The vehicle contract through which the level flow stops and defeats whichever vehicle rides the
/// level. Implemented by components (Bike, Gyroscoter), so Handle<IVehicle> reads as absent once the
/// vehicle is destroyed. Repeated Defeat() calls are accepted.
class IVehicle {
public:
    virtual ~IVehicle() = default;
    /// Throws the rider off and ends the ride as lost.
    virtual void Defeat() = 0;
    /// Stops driving.
    virtual void Stop() = 0;
    /// Whether the ride is lost.
    virtual bool IsDead() const = 0;
    virtual void SetIsDead(bool isDead) = 0;
};

}  // namespace Game
