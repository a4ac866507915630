list(APPEND GAME_SOURCES
  flow/GameManager.cpp
  flow/PhaseController.cpp
  flow/UIManager.cpp
)
