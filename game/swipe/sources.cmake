list(APPEND GAME_SOURCES
  swipe/GasButton.cpp
  swipe/SwipeController.cpp
  swipe/TouchHandler.cpp
  swipe/Arrow.cpp
  swipe/ArrowController.cpp
  swipe/CircleBehaviour.cpp
  swipe/Tutorial.cpp
)
