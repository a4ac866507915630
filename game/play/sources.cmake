list(APPEND PLAY_SOURCES
  Bot.cpp
  Ghost.cpp
  LevelValidator.cpp
  PlaySession.cpp
  Replay.cpp
  ReplayPlayer.cpp
  ReplayRecorder.cpp
)
