#pragma once

namespace Game {

/// Whether a ride is under way: one of the ride's panels (gas, touch or third phase) shows and the
/// vehicle, if there is one, is not dead. False with no UIManager. Read afresh on every call.
bool RideInProgress();

}  // namespace Game
