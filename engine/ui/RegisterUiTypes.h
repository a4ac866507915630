#pragma once

namespace Engine::UI {

/// Registers the screen components under the names content files use: "RectTransform", "Canvas",
/// "Image", "Text", "Button" (and their parts "Graphic" and "PersistentCall"). Call before loading a
/// scene that holds a screen; calling again does nothing.
void RegisterUiTypes();

}  // namespace Engine::UI
