// Sets up drawing for a running game: the material library, the text
// renderer, the sprite catalogue (content/sprites, with texts on pictures)
// and the render system, plus the render components' template names.
// Backends call this once at boot; tests may build the pieces themselves.
#pragma once

namespace qm {

class Engine;
class MaterialLibrary;
class RenderSystem;
class SpriteCatalogue;
class TextRenderer;

struct GraphicsServices {
  MaterialLibrary& materials;
  TextRenderer& text;
  SpriteCatalogue& sprites;
  RenderSystem& render;
};

// Adds whichever of the services are missing; the catalogue loads from the
// engine's content folder. Catalogue problems are logged, never fatal.
GraphicsServices InstallGraphics(Engine& engine);

}  // namespace qm
