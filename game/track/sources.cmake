list(APPEND GAME_SOURCES
  track/TrackLayout.cpp
  track/TrackMeshBuilder.cpp
  track/TrackGeometry.cpp
  track/TrackBuilder.cpp
)
