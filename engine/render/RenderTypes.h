#pragma once

namespace Engine {

/// Registers the render components and assets that content files name (Camera, Light, MeshFilter,
/// MeshRenderer, Material). Call before loading scenes; calling again does nothing.
void RegisterRenderTypes();

}  // namespace Engine
