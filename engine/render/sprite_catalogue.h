// Every named sprite of the game, drawn into atlases at load from catalogue
// files (content/sprites/*.json). Game look-ups by name go through here; a
// name the catalogue lacks gives null, or the placeholder when a picture must
// be drawn anyway.
//
// A catalogue file:
//   { "styles":  { "<style>": { <entry fields>, "palette": [colours], "symbols": [names] } },
//     "atlases": [ { "name": "<atlas>", "pixelsPerUnit": 100, "padding": 2, "sprites": [ <entry>... ] } ] }
// (An atlas of one sprite with "padding": 0 is exactly that picture: a texture lines can repeat.)
// An entry: "name", "style", "shape", "size": [w, h] pixels, "fill", "outline"
// (a colour or "none"), "shading" ("two-tone" or "flat"), "radius", "symbol",
// "symbolColor", "text", "textColor", "pivot": [x, y], "border": [left,
// bottom, right, top] pixels, "pixelsPerUnit". Fields an entry leaves out
// come from its style. An entry without a fill or symbol takes the next
// colour of its style's palette and the next of its symbols, paired so no
// two of the first palette x symbols members look alike: families (cards,
// monsters, currencies, buildings) are added as bare names.
// A series entry expands to many: { "series": "Card_{n}", "from": 1, "to": 40, "style": "card" }.
// A figure (shape "figure") also gets its moving parts, each in a region of
// its own named "<name>@body", "@head" and "@weapon", cut to what it covers.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/json/json.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_painter.h"
#include "engine/render/sprite_parts.h"

namespace qm {

struct SpriteCatalogueResult {
  bool ok = true;
  std::vector<std::string> errors;  // "file: atlases[0].sprites[3] (\"Name\"): what"
  explicit operator bool() const { return ok; }
};

class SpriteAtlasCache;

class SpriteCatalogue {
 public:
  // Holds the placeholder ("Placeholder" in atlas "Builtin") from the start.
  SpriteCatalogue();
  ~SpriteCatalogue();

  // Texts on pictures need a painter (the text layer's); it must outlive Build.
  void SetTextPainter(const SpriteTextPainter* painter) { textPainter_ = painter; }
  // Atlases painted before come from here, and newly painted ones go there;
  // null paints every atlas. It must outlive Build.
  void SetCache(SpriteAtlasCache* cache) { cache_ = cache; }

  // Reads every .json file of `dir` in name order and builds their atlases.
  // Bad entries are skipped and reported (each logged once); the rest load.
  SpriteCatalogueResult LoadDirectory(const std::string& dir);
  // Queues one parsed catalogue file; `source` names it in messages.
  SpriteCatalogueResult Add(const JsonValue& file, const std::string& source);
  // Paints the queued entries into their atlases. An atlas is built once:
  // entries for an atlas that already exists are reported and skipped.
  SpriteCatalogueResult Build();

  // Null when absent.
  const Sprite* Find(std::string_view name) const;
  // The placeholder for absent names, warning once per name.
  const Sprite& GetOrPlaceholder(std::string_view name) const;
  const Sprite& placeholder() const { return *placeholder_; }

  // The moving parts of a figure by the whole figure's name; null for any
  // other picture.
  const FigurePartSet* FindFigureParts(std::string_view name) const;

  const SpriteAtlas* FindAtlas(std::string_view name) const;
  // In build order, "Builtin" first.
  std::vector<const SpriteAtlas*> atlases() const;
  size_t spriteCount() const { return byName_.size(); }

 private:
  struct Pending;
  void Report(SpriteCatalogueResult& result, std::string message) const;

  std::vector<std::unique_ptr<SpriteAtlas>> atlases_;
  std::unordered_map<std::string, const Sprite*> byName_;
  std::unordered_map<std::string, FigurePartSet> figureParts_;
  const Sprite* placeholder_ = nullptr;
  const SpriteTextPainter* textPainter_ = nullptr;
  SpriteAtlasCache* cache_ = nullptr;
  std::unordered_map<std::string, JsonValue> styles_;
  std::unordered_map<std::string, int> styleCounters_;
  std::vector<Pending> pending_;
};

}  // namespace qm
