# The input side of the window module: SDL's key codes translated to ours. Linked only with the window
# (engine_window), so headless programs keep no SDL dependency.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
list(APPEND ENGINE_SOURCES
  input/SdlKeys.cpp
)
list(APPEND ENGINE_DEPS PkgConfig::SDL2)
