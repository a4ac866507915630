# Rendering: plain data components and assets (meshes, materials, shaders, textures, cameras, lights,
# global shader values) that exist in headless runs, and the GL side (window, renderer, screen layer).
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(GLESV2 REQUIRED IMPORTED_TARGET glesv2)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
list(APPEND ENGINE_SOURCES
  render/Bounds.cpp
  render/Mesh.cpp
  render/Primitives.cpp
  render/MeshFilter.cpp
  render/MeshRenderer.cpp
  render/Texture2D.cpp
  render/ShaderPropertySheet.cpp
  render/Shader.cpp
  render/Material.cpp
  render/GltfModel.cpp
  render/ShaderGlobals.cpp
  render/RenderSettings.cpp
  render/Camera.cpp
  render/Light.cpp
  render/RenderTypes.cpp
  render/FontAtlas.cpp
  render/Font.cpp
  render/TextLayout.cpp
  render/ScreenDrawList.cpp
  render/FrameImage.cpp
  render/GlProgram.cpp
  render/GlMesh.cpp
  render/GlTexture.cpp
  render/GlStreamBuffer.cpp
  render/GpuResources.cpp
  render/ScreenRenderer.cpp
  render/Renderer.cpp
  render/Window.cpp
  render/CanvasDrawer.cpp
)
# glTF models: Debian builds tinygltf as a shared library with its CMake package.
find_package(TinyGLTF REQUIRED)
list(APPEND ENGINE_DEPS PkgConfig::SDL2 PkgConfig::GLESV2 PkgConfig::STB TinyGLTF::TinyGLTF)
