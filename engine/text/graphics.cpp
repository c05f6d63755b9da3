/*
 * Registers the render and text components, then gathers the graphics services from the engine and
 * returns references to them. The sprite catalogue is built only if the engine has none yet; its
 * text painter and optional cache are attached before its directory is loaded.
 */
#include "engine/text/graphics.h"

#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/render/material.h"
#include "engine/render/render_components.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_atlas_cache.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/text/font_library.h"
#include "engine/text/text_mesh.h"
#include "engine/text/text_renderer.h"

namespace qm {

GraphicsServices InstallGraphics(Engine& engine) {
  RegisterRenderComponents(engine.Service<ComponentRegistry>());
  engine.Service<ComponentRegistry>().Register<TextMesh>("TextMesh");
  MaterialLibrary& materials = engine.Service<MaterialLibrary>();
  TextRenderer& text = engine.Service<TextRenderer>();
  SpriteCatalogue* sprites = engine.FindService<SpriteCatalogue>();
  // A later call on the same engine finds the catalogue and skips the setup and loading below.
  if (!sprites) {
    sprites = &engine.AddService(std::make_unique<SpriteCatalogue>());
    sprites->SetTextPainter(&text);
    // A returning start reads the atlases it painted before.
    if (!engine.config().cacheDir.empty()) {
      const FontLocation fonts = FindGameFont();
      PaintKey salt;
      // The pictures may contain text, so the salt covers both font files as well as the app
      // version.
      salt.Add(engine.device().appVersion).AddFile(fonts.regular).AddFile(fonts.bold);
      sprites->SetCache(&engine.AddService(std::make_unique<SpriteAtlasCache>(engine.config().cacheDir, salt.value())));
    }
    const std::string content = engine.config().contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR) : engine.config().contentDir;
    sprites->LoadDirectory(content + "/sprites");
  }
  RenderSystem& render = engine.Service<RenderSystem>();
  return GraphicsServices{materials, text, *sprites, render};
}

}  // namespace qm
