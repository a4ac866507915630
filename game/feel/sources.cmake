list(APPEND GAME_SOURCES
  feel/VehicleLocator.cpp
  feel/GameAudio.cpp
  feel/RideCues.cpp
  feel/EngineHum.cpp
  feel/CameraFeel.cpp
  feel/RideFeel.cpp
  feel/FeelTypes.cpp
)
