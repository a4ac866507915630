list(APPEND GAME_SOURCES
  ui/GameSettings.cpp
  ui/RideState.cpp
  ui/PauseMenu.cpp
  ui/KeyboardControls.cpp
  ui/RideHud.cpp
)
