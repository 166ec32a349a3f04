#pragma once
// Everything that shows the game and takes pointers: the renderer and the
// screen-widget dispatch. The game's setup calls this once.
namespace canopy {

class Engine;

// Windowed, the window attaches to the renderer when it opens. Headless, the
// renderer draws offscreen only for a --screenshot or a capture asked for by
// the game, so plain headless runs pay nothing for drawing.
void addPresentation(Engine& engine);

}  // namespace canopy
