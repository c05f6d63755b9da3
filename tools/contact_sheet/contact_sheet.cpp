// Draws the battle's generated pictures (units, skins, monsters, castles,
// portals, turrets, arena grounds) into one contact sheet, names under each, so an artist
// can judge them side by side without playing.
//   qm_contact_sheet [--content DIR] [--out FILE.png] [--atlas NAME]...
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "engine/render/framebuffer.h"
#include "engine/render/raster.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/text/text_renderer.h"

namespace {

constexpr int kCell = 160;
constexpr int kLabel = 22;
constexpr int kColumns = 8;

}  // namespace

int main(int argc, char** argv) {
  std::string content = QM_CONTENT_DIR;
  std::string out = "contact_sheet.png";
  std::vector<std::string> atlases;
  for (int i = 1; i < argc; ++i) {
    const bool more = i + 1 < argc;
    if (!std::strcmp(argv[i], "--content") && more) content = argv[++i];
    else if (!std::strcmp(argv[i], "--out") && more) out = argv[++i];
    else if (!std::strcmp(argv[i], "--atlas") && more) atlases.push_back(argv[++i]);
    else {
      std::fprintf(stderr, "usage: qm_contact_sheet [--content DIR] [--out FILE.png] [--atlas NAME]...\n");
      return 2;
    }
  }
  if (atlases.empty()) atlases = {"BattleUnits", "Battle_Bases", "BattleField"};

  qm::TextRenderer text;
  qm::SpriteCatalogue catalogue;
  catalogue.SetTextPainter(&text);
  qm::SpriteCatalogueResult loaded = catalogue.LoadDirectory(content + "/sprites");
  for (const std::string& e : loaded.errors) std::fprintf(stderr, "%s\n", e.c_str());

  std::vector<const qm::Sprite*> shown;
  for (const std::string& name : atlases) {
    const qm::SpriteAtlas* atlas = catalogue.FindAtlas(name);
    if (!atlas) {
      std::fprintf(stderr, "no atlas \"%s\"\n", name.c_str());
      return 1;
    }
    // A figure's moving parts are cut from it: the whole figure shows them.
    for (const auto& s : atlas->sprites())
      if (s->name.find('@') == std::string::npos) shown.push_back(s.get());
  }
  const int rows = static_cast<int>((shown.size() + kColumns - 1) / kColumns);
  qm::Framebuffer fb(kColumns * kCell, std::max(1, rows) * (kCell + kLabel));
  fb.Clear(qm::Rgba8{0x3A, 0x44, 0x38, 255});
  qm::TextStyle style;
  style.fontSize = 13;
  style.bold = true;
  style.alignment = qm::TextAnchor::MiddleCenter;
  style.horizontalOverflow = qm::HorizontalOverflow::Overflow;
  for (size_t i = 0; i < shown.size(); ++i) {
    const qm::Sprite& s = *shown[i];
    const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
    // Screen y runs up from the bottom; cell rows run down from the top.
    const float left = static_cast<float>(col * kCell);
    const float bottom = static_cast<float>(fb.height() - (row + 1) * (kCell + kLabel));
    qm::FillRectBlend(fb, qm::Rect{left + 3, bottom + kLabel, kCell - 6.f, kCell - 6.f}, qm::Color{1, 1, 1, 0.08f});
    // Large pictures shrink to the cell; small ones grow by whole steps so
    // their own pixels stay visible.
    const float fit = (kCell - 10.0f) / std::max(s.rect.width, s.rect.height);
    const float scale = fit >= 1 ? std::floor(fit) : fit;
    const float w = s.rect.width * scale, h = s.rect.height * scale;
    qm::TexturedQuad quad;
    quad.texture = s.texture;
    quad.source = qm::Rect{float(s.rect.x), float(s.rect.y), float(s.rect.width), float(s.rect.height)};
    quad.toScreen = qm::Affine2{w, 0, 0, h, left + (kCell - w) * 0.5f, bottom + kLabel + (kCell - 3 - h) * 0.5f};
    qm::DrawQuad(fb, quad);
    text.DrawText(fb, qm::Rect{left, bottom, float(kCell), float(kLabel)}, style, s.name);
  }
  qm::ImageIoResult saved = fb.SavePng(out);
  if (!saved) {
    std::fprintf(stderr, "cannot write %s\n", out.c_str());
    return 1;
  }
  std::printf("%zu pictures -> %s\n", shown.size(), out.c_str());
  return 0;
}
