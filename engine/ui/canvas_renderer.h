// Draws canvases: a depth-first walk in sibling order that applies canvas
// groups (alpha), masks (clip) and colour effects on the way down and calls
// each enabled graphic's Draw. Nested canvases that sort on their own are
// left to their own turn.
#pragma once

namespace qm {

class Canvas;
class Engine;
class Framebuffer;
class UiSystem;

void DrawCanvas(Framebuffer& framebuffer, Engine& engine, const UiSystem& ui, Canvas& canvas);

}  // namespace qm
