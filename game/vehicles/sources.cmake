list(APPEND GAME_SOURCES
  vehicles/AnimationController.cpp
  vehicles/Bike.cpp
  vehicles/SimpleCarController.cpp
  vehicles/GyroParent.cpp
  vehicles/Gyroscoter.cpp
  vehicles/Ragdoll.cpp
  vehicles/TestBike.cpp
  vehicles/VehicleSupport.cpp
  vehicles/Wheel.cpp
  vehicles/WheelParent.cpp
  vehicles/WheelSpin.cpp
)
