list(APPEND GAME_SOURCES
  flow/FieldReport.cpp
  flow/GameManager.cpp
  flow/PhaseController.cpp
  flow/UIManager.cpp
)
