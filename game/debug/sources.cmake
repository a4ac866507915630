# The tester cheat options shown in the debug panel.
list(APPEND GAME_SOURCES
  debug/CheatPanel.cpp
)
