list(APPEND ENGINE_SOURCES
  animation/AnimationClip.cpp
  animation/AnimationTrack.cpp
  animation/Animator.cpp
  animation/AnimatorSystem.cpp
)
