# Render data, loaded by headless runs too: meshes, materials, shaders, textures, glTF models, cameras,
# lights, global shader values, fonts and text layout, the screen draw list. Nothing here calls GL or
# SDL; that side is in window.cmake.
# glTF models: Debian builds tinygltf as a shared library with its CMake package (static archives of
# both: cmake/NativeLibraries.cmake).
if(NOT TARGET PkgConfig::STB)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
endif()
if(NOT TARGET TinyGLTF::TinyGLTF)
  find_package(TinyGLTF REQUIRED)
endif()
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
)
list(APPEND ENGINE_DEPS PkgConfig::STB TinyGLTF::TinyGLTF)
