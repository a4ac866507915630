#pragma once

namespace Engine {

class ScreenDrawList;
class World;

/// Turns the world's screen elements into screen draw items: every active, enabled root canvas in
/// draw order (engine/ui's order: sorting order, then hierarchy), and within it the active objects in
/// hierarchy order, each enabled Image as a quad through its rectangle's corners (rotations included)
/// and each enabled Text laid out in its rectangle at its font size times the canvas' scale.
class CanvasDrawer {
public:
    /// Appends the world's screen elements to `out`, back to front.
    static void Collect(World& world, ScreenDrawList& out);
};

}  // namespace Engine
