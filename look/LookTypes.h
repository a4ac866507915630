#pragma once

namespace Look {

/// Registers the scene-look components that content files name (LightSettings, VignetteRenderer,
/// VertexAnimationShifter) and the render types their fields use. Calling again does nothing.
void RegisterLookTypes();

}  // namespace Look
