list(APPEND ENGINE_SOURCES
  input/Input.cpp
  input/InputAxis.cpp
  input/InputSystem.cpp
)
