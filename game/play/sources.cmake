list(APPEND PLAY_SOURCES
  Bot.cpp
  PlaySession.cpp
  Replay.cpp
  ReplayPlayer.cpp
  ReplayRecorder.cpp
)
