# The GL side of rendering, for window and offscreen runs: the SDL2 window and its GL ES 3 context,
# GPU copies of meshes, textures and programs, the scene and screen renderers, frame capture.
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
list(APPEND ENGINE_SOURCES
  render/FrameImage.cpp
  render/GlProgram.cpp
  render/GlMesh.cpp
  render/GlTexture.cpp
  render/GlVolumeTexture.cpp
  render/GlStreamBuffer.cpp
  render/GpuResources.cpp
  render/ScreenRenderer.cpp
  render/Renderer.cpp
  render/Window.cpp
  render/CanvasDrawer.cpp
)
list(APPEND ENGINE_DEPS PkgConfig::SDL2 PkgConfig::GLESV2)
