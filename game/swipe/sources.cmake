list(APPEND GAME_SOURCES
  swipe/GasButton.cpp
  swipe/SwipeController.cpp
  swipe/TouchHandler.cpp
)
