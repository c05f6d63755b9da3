/*
 * Turns JSON catalogue entries into painted atlases and a lookup of sprites by name. Add only
 * collects styles and queues entries; Build expands series, resolves entries against their styles,
 * packs each atlas and then loads its pixels from the cache or paints them. An Add must therefore
 * come before the Build that is to draw its entries. A faulty entry is reported and left out while
 * the others go on. The sprites handed out belong to the atlases held here.
 */
#include "engine/render/sprite_catalogue.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/render/sprite_atlas_cache.h"
#include "engine/render/sprite_figure.h"

namespace qm {

// One queued sprite entry with the settings of the atlas it stood under. It waits for Build
// because its style may come from a file added later. `where` is its place in the source, for
// messages.
struct SpriteCatalogue::Pending {
  std::string atlas;
  float pixelsPerUnit = 100;
  int padding = 2;
  JsonValue entry;
  std::string where;
};

namespace {

constexpr int kMaxSpriteSize = 1024;
// The most numbers one series may give: 1 to 10000 passes, 0 to 10000 is one too many.
constexpr int kMaxSeries = 10000;

// An entry after its style, its turn in the palette and the defaults have been applied, ready to
// be packed, hashed and painted. A new field that changes the pixels has to be added to AddPaint
// as well.
struct Resolved {
  std::string name;
  std::string atlas;
  int padding = 2;
  SpritePaintSpec paint;
  bool placeholder = false;  // the "checker" shape
  Vector2 pivot{0.5f, 0.5f};
  Vector4 border;
  float pixelsPerUnit = 100;
  // A figure's moving part: the whole figure's entry and which part.
  int partOf = -1;
  // Both stay -1 for an entry that is not a part; partOf is an index into Build's resolved list.
  int part = -1;
};

// The opaque box of `area`, empty when nothing shows.
PixelRect CoveredBox(const Texture& texture, const PixelRect& area) {
  // Starts inside out, so the first visible pixel sets all four sides and a box still inside out
  // at the end means nothing showed. Both ends are inclusive: visible columns 12 to 14 give x 12
  // and width 3.
  int x0 = area.x + area.width, y0 = area.y + area.height, x1 = area.x - 1, y1 = area.y - 1;
  // Read straight from the pixels: this runs at every start, cached atlas or not.
  const Rgba8* pixels = texture.data();
  for (int y = area.y; y < area.y + area.height; ++y)
    for (int x = area.x; x < area.x + area.width; ++x)
      if (pixels[size_t(y) * texture.width() + x].a > 0) {
        x0 = std::min(x0, x);
        x1 = std::max(x1, x);
        y0 = std::min(y0, y);
        y1 = std::max(y1, y);
      }
  if (x1 < x0) return PixelRect{area.x, area.y, 0, 0};
  return PixelRect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// A field of the entry, else of its style; null when neither has it.
const JsonValue* FieldOf(const JsonValue& entry, const JsonValue* style, std::string_view name) {
  // Presence decides, not validity: a bad value in the entry is not replaced by the style's good
  // one.
  if (const JsonValue* v = entry.Find(name)) return v;
  return style ? style->Find(name) : nullptr;
}

// Leaves `out` alone on failure, so the caller's default colour survives a bad string.
bool ReadColor(const JsonValue& v, Color& out) {
  if (!v.IsString()) return false;
  std::string text(v.AsString());
  bool ok = false;
  Color c = Color::FromHex(text.c_str(), &ok);
  if (ok) out = c;
  return ok;
}

// The weights add up to 1, so white gives 1 and black 0; Build compares this with 0.62 to pick a
// dark or a light symbol.
float Luminance(const Color& c) { return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b; }

// Everything of an entry that shows in its pixels.
void AddPaint(PaintKey& key, const Resolved& r) {
  // Whatever the painters read from the spec must go in here, or a changed entry would get its old
  // pixels from the cache. Pixels per unit and border are left out because Build takes them from
  // the entry on each run, cached or not.
  const SpritePaintSpec& p = r.paint;
  key.Add(r.name).AddValue(r.placeholder).Add(p.shape).AddValue(p.width).AddValue(p.height);
  key.AddValue(p.fill).AddValue(p.outline).AddValue(p.hasOutline).AddValue(p.twoTone).AddValue(p.radius);
  key.Add(p.symbol).AddValue(p.symbolColor).Add(p.text).AddValue(p.textColor).AddValue(p.figurePart);
  if (!p.figure.kind.empty()) {
    const FigureParts& f = p.figure;
    key.Add(f.kind).Add(f.head).Add(f.weapon).Add(f.offhand).AddValue(f.skin).AddValue(f.accent).AddValue(f.ground);
  }
  if (p.shape == "field") {
    const GroundParts& g = p.ground;
    key.AddValue(g.castle).AddValue(g.portal).AddValue(g.mirror).AddValue(g.mine).AddValue(g.opponent);
  }
}

bool Listed(const std::vector<std::string>& names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The figure of an entry: its "figure" object over its style's. Returns what
// was missing or unknown (then the kind's default parts are used), empty
// when the figure is whole.
std::string ReadFigure(const JsonValue& entry, const JsonValue* style, FigureParts& out) {
  const JsonValue* own = entry.Find("figure");
  const JsonValue* styled = style ? style->Find("figure") : nullptr;
  // Kind and colours are looked up member by member, so an entry can change only its accent and
  // keep the style's kind.
  auto field = [&](std::string_view name) -> const JsonValue* {
    if (own && own->IsObject())
      if (const JsonValue* v = own->Find(name)) return v;
    if (styled && styled->IsObject())
      if (const JsonValue* v = styled->Find(name)) return v;
    return nullptr;
  };
  std::string problem;
  auto note = [&](const std::string& what) { problem += (problem.empty() ? "" : ", ") + what; };
  std::string kind = field("kind") ? std::string(field("kind")->AsString()) : "";
  if (!Listed(FigureKindNames(), kind)) {
    note(kind.empty() ? "no figure kind" : "unknown figure kind \"" + kind + "\"");
    // An unknown kind in the entry gives way to the style's kind before the defaults are chosen.
    kind = styled && styled->IsObject() ? std::string((*styled)["kind"].AsString()) : "";
  }
  const FigureParts defaults = DefaultFigure(kind);
  // The defaults are in place before anything else is read, so each early problem still leaves a
  // drawable figure.
  out = defaults;
  if (const JsonValue* v = field("skin")) ReadColor(*v, out.skin);
  if (const JsonValue* v = field("accent")) ReadColor(*v, out.accent);
  // Ties a JSON field to its list of known names and to the FigureParts member it fills, so one
  // loop serves all three.
  struct Slot {
    const char* name;
    const std::vector<std::string>& known;
    std::string FigureParts::*part;
    bool required;
  };
  const Slot slots[] = {{"head", FigureHeadNames(), &FigureParts::head, true},
                        {"weapon", FigureWeaponNames(), &FigureParts::weapon, true},
                        {"offhand", FigureOffhandNames(), &FigureParts::offhand, false}};
  FigureParts read = out;
  // A left-out offhand means an empty one, not the kind's default; this takes effect only if the
  // figure turns out whole.
  read.offhand = "none";
  for (const Slot& slot : slots) {
    // Only the entry's own object counts here: a style supplies kind and colours, but not head,
    // weapon or offhand.
    const JsonValue* v = own && own->IsObject() ? own->Find(slot.name) : nullptr;
    if (!v) {
      if (slot.required) note(std::string("no ") + slot.name);
      continue;
    }
    std::string name(v->AsString());
    if (!Listed(slot.known, name)) {
      note(std::string("unknown ") + slot.name + " \"" + name + "\"");
      continue;
    }
    read.*slot.part = name;
  }
  // All or nothing: a known head beside an unknown weapon is dropped too, and the kind's default
  // parts stay together. The colours read earlier are kept either way.
  if (problem.empty()) out = read;
  return problem;
}

// Replaces each {n}: "a{n}_{n}" with 7 becomes "a7_7". The search goes on behind the inserted
// digits.
std::string ReplaceN(const std::string& pattern, long long n) {
  std::string out = pattern;
  const std::string key = "{n}";
  for (size_t at = out.find(key); at != std::string::npos; at = out.find(key, at)) {
    std::string num = std::to_string(n);
    out.replace(at, key.size(), num);
    at += num.size();
  }
  return out;
}

}  // namespace

// Builds the placeholder as an ordinary sprite in an atlas of its own, so GetOrPlaceholder has
// something to return before any file is loaded. It also takes the names "Builtin" and
// "Placeholder": Build refuses a later atlas or sprite called so.
SpriteCatalogue::SpriteCatalogue() {
  auto texture = std::make_unique<Texture>("Builtin", 32, 32);
  PaintPlaceholder(*texture, PixelRect{0, 0, 32, 32});
  auto atlas = std::make_unique<SpriteAtlas>("Builtin", std::move(texture));
  Sprite s;
  s.name = "Placeholder";
  s.rect = PixelRect{0, 0, 32, 32};
  s.pixelsPerUnit = 32;  // one world unit: big enough to notice
  placeholder_ = &atlas->Add(std::move(s));
  byName_[placeholder_->name] = placeholder_;
  atlases_.push_back(std::move(atlas));
}

SpriteCatalogue::~SpriteCatalogue() = default;

// Logs a problem and records it in the result. The whole message is the key for the log, so a
// repeated problem is logged once yet still appears in each result. The message is moved last,
// after its other uses.
void SpriteCatalogue::Report(SpriteCatalogueResult& result, std::string message) const {
  Log::WarnOnce("sprite-catalogue:" + message, "Sprite catalogue: " + message);
  result.ok = false;
  result.errors.push_back(std::move(message));
}

SpriteCatalogueResult SpriteCatalogue::LoadDirectory(const std::string& dir) {
  SpriteCatalogueResult result;
  std::error_code ec;
  std::vector<std::filesystem::path> files;
  // The error code overloads keep the walk from throwing. An error part way leaves the loop with
  // ec set, and the whole folder is then given up, not just the rest of it.
  for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json") files.push_back(it->path());
  if (ec) {
    Report(result, dir + ": cannot read the folder (" + ec.message() + ")");
    return result;
  }
  // A directory is listed in no fixed order. Sorting makes it repeatable which of two equal names
  // wins, which colour a style's member gets and how atlases are laid out.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    JsonParseResult parsed = ReadJsonFile(path.string());
    if (!parsed) {
      Report(result, parsed.error.ToString());
      continue;
    }
    // The messages are copied without another Report, since Add has already logged them.
    SpriteCatalogueResult added = Add(parsed.value, path.string());
    if (!added) {
      result.ok = false;
      result.errors.insert(result.errors.end(), added.errors.begin(), added.errors.end());
    }
  }
  // Built once after the last file, so a sprite may use a style from a file that sorts later. A
  // file that failed to parse does not stop the others.
  SpriteCatalogueResult built = Build();
  if (!built) {
    result.ok = false;
    result.errors.insert(result.errors.end(), built.errors.begin(), built.errors.end());
  }
  return result;
}

// Checks the outer structure and queues the sprites; names, styles and values inside an entry are
// checked in Build. Styles stay in the catalogue and serve later files too.
SpriteCatalogueResult SpriteCatalogue::Add(const JsonValue& file, const std::string& source) {
  SpriteCatalogueResult result;
  if (!file.IsObject()) {
    Report(result, source + ": expected an object with \"atlases\"");
    return result;
  }
  if (const JsonValue* styles = file.Find("styles")) {
    if (!styles->IsObject()) {
      Report(result, source + ": \"styles\" must be an object");
    } else {
      for (const JsonMember& m : styles->Members()) {
        if (!m.value.IsObject()) {
          Report(result, source + ": styles." + m.name + ": must be an object");
          continue;
        }
        // The first definition stays, also against one from an earlier file.
        if (styles_.count(m.name)) {
          Report(result, source + ": styles." + m.name + ": style defined twice");
          continue;
        }
        styles_[m.name] = m.value;
      }
    }
  }
  const JsonValue& atlases = file["atlases"];
  if (!atlases.IsArray()) {
    // A file of styles alone is valid, so missing atlases are a problem only when there are no
    // styles either.
    if (!file.Contains("styles")) Report(result, source + ": \"atlases\" must be an array");
    return result;
  }
  for (size_t i = 0; i < atlases.Size(); ++i) {
    const JsonValue& atlas = atlases[i];
    const std::string where = source + ": atlases[" + std::to_string(i) + "]";
    std::string name(atlas["name"].AsString());
    if (name.empty()) {
      Report(result, where + ": needs a \"name\"");
      continue;
    }
    const float ppu = atlas["pixelsPerUnit"].AsFloat(100);
    const int padding = atlas["padding"].AsInt(2);
    // A bad padding drops the whole atlas block, whereas pixels per unit of zero or less quietly
    // becomes 100 below.
    if (padding < 0 || padding > 64) {
      Report(result, where + ": \"padding\" must be 0..64");
      continue;
    }
    const JsonValue& sprites = atlas["sprites"];
    if (!sprites.IsArray()) {
      Report(result, where + ": \"sprites\" must be an array");
      continue;
    }
    for (size_t k = 0; k < sprites.Size(); ++k)
      pending_.push_back(Pending{name, ppu > 0 ? ppu : 100, padding, sprites[k], where + ".sprites[" + std::to_string(k) + "]"});
  }
  return result;
}

SpriteCatalogueResult SpriteCatalogue::Build() {
  SpriteCatalogueResult result;
  // The queue is emptied up front, so an entry is tried once, even if it fails. This local list
  // must not change from here on, because the items below point into it.
  std::vector<Pending> pending = std::move(pending_);
  pending_.clear();

  // Series entries expand into one entry per number.
  struct Item {
    std::string name;
    const Pending* from;
    std::string where;
  };
  std::vector<Item> items;
  for (const Pending& p : pending) {
    if (!p.entry.IsObject()) {
      Report(result, p.where + ": must be an object");
      continue;
    }
    if (const JsonValue* series = p.entry.Find("series")) {
      std::string pattern(series->AsString());
      // With neither bound given this is 0 to -1, an empty range that the check below refuses.
      const long long from = p.entry["from"].AsInt64(0), to = p.entry["to"].AsInt64(-1);
      if (pattern.find("{n}") == std::string::npos) {
        Report(result, p.where + ": \"series\" needs {n} in its name pattern");
      } else if (to < from || to - from >= kMaxSeries) {
        Report(result, p.where + ": \"from\"/\"to\" must give 1 to " + std::to_string(kMaxSeries) + " numbers");
      } else {
        for (long long n = from; n <= to; ++n) items.push_back({ReplaceN(pattern, n), &p, p.where});
      }
      continue;
    }
    std::string name(p.entry["name"].AsString());
    if (name.empty()) {
      Report(result, p.where + ": needs a \"name\"");
      continue;
    }
    items.push_back({name, &p, p.where + " (\"" + name + "\")"});
  }

  std::vector<Resolved> resolved;
  std::unordered_map<std::string, size_t> seen;
  for (const Item& item : items) {
    const JsonValue& e = item.from->entry;
    const std::string& where = item.where;
    const JsonValue* style = nullptr;
    std::string styleName(e["style"].AsString());
    if (!styleName.empty()) {
      auto it = styles_.find(styleName);
      if (it == styles_.end()) {
        Report(result, where + ": unknown style \"" + styleName + "\"");
        continue;
      }
      style = &it->second;
    }
    // Looks at sprites of earlier builds and of this one, and the first holder keeps the name.
    // Because this comes before the style's counter moves, a duplicate does not use up a colour.
    if (byName_.count(item.name) || seen.count(item.name)) {
      Report(result, where + ": sprite \"" + item.name + "\" is already in the catalogue");
      continue;
    }
    Resolved r;
    r.name = item.name;
    r.atlas = item.from->atlas;
    r.padding = item.from->padding;
    r.pixelsPerUnit = item.from->pixelsPerUnit;
    bool bad = false;
    // Reading goes on after a failure, so one run lists what is wrong with an entry; the `bad`
    // check further down then drops it whole.
    auto fail = [&](const std::string& what) {
      Report(result, where + ": " + what);
      bad = true;
    };
    // Members of a style take colours, then symbols, in turn.
    const int index = style ? styleCounters_[styleName]++ : 0;

    if (const JsonValue* v = FieldOf(e, style, "shape")) {
      std::string shape(v->AsString());
      if (shape == "checker") {
        r.placeholder = true;
      } else if (!IsSpriteShape(shape)) {
        fail("unknown shape \"" + shape + "\"");
      }
      r.paint.shape = shape;
    }
    if (const JsonValue* v = FieldOf(e, style, "size")) {
      const int w = (*v)[0].AsInt(0), h = (*v)[1].AsInt(0);
      if (!v->IsArray() || v->Size() != 2 || w <= 0 || h <= 0 || w > kMaxSpriteSize || h > kMaxSpriteSize) {
        fail("\"size\" must be [width, height] in 1.." + std::to_string(kMaxSpriteSize));
      } else {
        r.paint.width = w;
        r.paint.height = h;
      }
    }
    const JsonValue* palette = style ? style->Find("palette") : nullptr;
    const JsonValue* symbols = style ? style->Find("symbols") : nullptr;
    const size_t paletteSize = palette && palette->IsArray() ? palette->Size() : 0;
    // The entry's fill wins, then the style's, then the palette by turn: with three colours,
    // members 0 to 4 take 0, 1, 2, 0, 1. A member with its own fill still uses up its turn.
    if (const JsonValue* v = FieldOf(e, style, "fill")) {
      if (!ReadColor(*v, r.paint.fill)) fail("\"fill\" must be a colour \"#RRGGBB\"");
    } else if (paletteSize > 0) {
      if (!ReadColor((*palette)[static_cast<size_t>(index) % paletteSize], r.paint.fill))
        fail("style \"" + styleName + "\" has a bad palette colour");
    }
    if (const JsonValue* v = FieldOf(e, style, "outline")) {
      if (v->AsString() == "none") {
        r.paint.hasOutline = false;
      } else if (!ReadColor(*v, r.paint.outline)) {
        fail("\"outline\" must be a colour or \"none\"");
      }
    }
    if (const JsonValue* v = FieldOf(e, style, "shading")) {
      std::string_view s = v->AsString();
      if (s == "flat") {
        r.paint.twoTone = false;
      } else if (s != "two-tone") {
        fail("\"shading\" must be \"two-tone\" or \"flat\"");
      }
    }
    if (const JsonValue* v = FieldOf(e, style, "radius")) r.paint.radius = v->AsFloat(-1);
    // The entry's symbol wins over the style's list, and the list over the style's single symbol.
    if (const JsonValue* v = e.Find("symbol")) {
      r.paint.symbol = std::string(v->AsString());
    } else if (symbols && symbols->IsArray() && symbols->Size() > 0) {
      // Colour and symbol both change from one member to the next, and no
      // pair repeats within palette x symbols members.
      const size_t k = static_cast<size_t>(index);
      // With three colours and four symbols, members 0 to 2 pair colours 0, 1, 2 with symbols 0,
      // 1, 2. Member 3 is back at colour 0 but takes symbol 0 + 1 = 1.
      const size_t step = paletteSize > 0 ? k % paletteSize + k / paletteSize : k;
      r.paint.symbol = std::string((*symbols)[step % symbols->Size()].AsString());
    } else if (const JsonValue* sv = style ? style->Find("symbol") : nullptr) {
      r.paint.symbol = std::string(sv->AsString());
    }
    // Lets an entry switch off the symbol its style would give it.
    if (r.paint.symbol == "none") r.paint.symbol.clear();
    if (!r.paint.symbol.empty() && !IsSpriteSymbol(r.paint.symbol)) fail("unknown symbol \"" + r.paint.symbol + "\"");
    // A symbol reads best light on dark and dark on light.
    r.paint.symbolColor = Luminance(r.paint.fill) > 0.62f ? Color{r.paint.fill.r * 0.35f, r.paint.fill.g * 0.35f, r.paint.fill.b * 0.35f, 1}
                                                          : Color::FromRgba8(0xFF, 0xF4, 0xD6);
    // Replaces the automatic colour set above, which depends on the fill and so has to come after
    // it.
    if (const JsonValue* v = FieldOf(e, style, "symbolColor"))
      if (!ReadColor(*v, r.paint.symbolColor)) fail("\"symbolColor\" must be a colour");
    // Read from the entry alone; a style cannot supply text, only its colour.
    if (const JsonValue* v = e.Find("text")) r.paint.text = std::string(v->AsString());
    if (const JsonValue* v = FieldOf(e, style, "textColor"))
      if (!ReadColor(*v, r.paint.textColor)) fail("\"textColor\" must be a colour");
    if (const JsonValue* v = FieldOf(e, style, "pivot")) {
      if (!v->IsArray() || v->Size() != 2) fail("\"pivot\" must be [x, y]");
      else r.pivot = Vector2{(*v)[0].AsFloat(0.5f), (*v)[1].AsFloat(0.5f)};
    }
    if (const JsonValue* v = FieldOf(e, style, "border")) {
      if (!v->IsArray() || v->Size() != 4) {
        fail("\"border\" must be [left, bottom, right, top]");
      } else {
        r.border = Vector4{(*v)[0].AsFloat(0), (*v)[1].AsFloat(0), (*v)[2].AsFloat(0), (*v)[3].AsFloat(0)};
        // Needs the size read earlier. At least one pixel column and row must remain: left 16 and
        // right 16 are refused on a sprite 32 wide.
        if (r.border.x < 0 || r.border.y < 0 || r.border.z < 0 || r.border.w < 0 ||
            r.border.x + r.border.z >= r.paint.width || r.border.y + r.border.w >= r.paint.height)
          fail("\"border\" must leave a centre inside the size");
      }
    }
    // A portrait may show its unit's figure in place of a symbol.
    if (r.paint.shape == "figure" || (r.paint.shape == "portrait" && FieldOf(e, style, "figure"))) {
      // A problem here is only a warning: the sprite is kept, the result stays ok and the default
      // parts are drawn.
      const std::string problem = ReadFigure(e, style, r.paint.figure);
      // Has to follow the reading of the pivot, since a full figure takes its ground height from
      // it while a portrait uses a fixed one.
      r.paint.figure.ground = r.paint.shape == "figure" ? r.pivot.y : 0.07f;
      // A figure is never blank: what it lacks comes from its kind.
      if (!problem.empty())
        Log::WarnOnce("sprite-figure:" + where, "Sprite catalogue: " + where + ": " + problem + "; drawing the default " +
                                                    r.paint.figure.kind + " figure");
    }
    if (r.paint.shape == "field")
      if (const JsonValue* v = FieldOf(e, style, "ground")) {
        if (!v->IsObject()) {
          fail("\"ground\" must be an object");
        } else {
          // Members left out keep the defaults of GroundParts.
          GroundParts& g = r.paint.ground;
          g.castle = (*v)["castle"].AsFloat(g.castle);
          g.portal = (*v)["portal"].AsFloat(g.portal);
          g.mirror = (*v)["mirror"].AsBool(g.mirror);
          if (const JsonValue* c = v->Find("mine"))
            if (!ReadColor(*c, g.mine)) fail("\"ground.mine\" must be a colour");
          if (const JsonValue* c = v->Find("opponent"))
            if (!ReadColor(*c, g.opponent)) fail("\"ground.opponent\" must be a colour");
        }
      }
    // Overrides the value taken over from the atlas block.
    if (const JsonValue* v = FieldOf(e, style, "pixelsPerUnit")) {
      float ppu = v->AsFloat(0);
      if (ppu <= 0) fail("\"pixelsPerUnit\" must be above 0");
      else r.pixelsPerUnit = ppu;
    }
    if (bad) continue;
    seen[r.name] = resolved.size();
    // Noted before r is moved into the list, after which its shape can no longer be relied on.
    const bool figure = r.paint.shape == "figure";
    resolved.push_back(std::move(r));
    if (figure) {
      // Each moving part in its own region, turning about its joint.
      const size_t whole = resolved.size() - 1;
      for (int part = 0; part < kFigurePartCount; ++part) {
        // A part is a copy of the finished figure with another name, part number and pivot, so it
        // shares the colours and takes no turn of its own in the palette.
        Resolved pr = resolved[whole];
        pr.name += std::string("@") + FigurePartName(FigurePart(part));
        pr.paint.figurePart = part;
        pr.pivot = FigureJoint(pr.paint, FigurePart(part));
        pr.partOf = int(whole);
        pr.part = part;
        seen[pr.name] = resolved.size();
        resolved.push_back(std::move(pr));
      }
    }
  }

  // Group by atlas in order of first appearance.
  std::vector<std::string> atlasOrder;
  std::unordered_map<std::string, std::vector<size_t>> members;
  // Indices go in rising, so a figure comes before its parts within its atlas; the lookup of the
  // whole figure further down relies on this.
  for (size_t i = 0; i < resolved.size(); ++i) {
    const std::string& a = resolved[i].atlas;
    if (!members.count(a)) atlasOrder.push_back(a);
    members[a].push_back(i);
  }
  for (const std::string& atlasName : atlasOrder) {
    // A finished atlas has a fixed texture size and cannot take more sprites, so a later Build
    // must bring new atlas names.
    if (FindAtlas(atlasName)) {
      Report(result, "atlas \"" + atlasName + "\" is already built; its new entries were skipped");
      continue;
    }
    const std::vector<size_t>& list = members[atlasName];
    std::vector<std::pair<int, int>> sizes;
    for (size_t i : list) sizes.push_back({resolved[i].paint.width, resolved[i].paint.height});
    // One padding serves the whole atlas: that of its first entry, even if another block of the
    // same name asked for a different one.
    AtlasLayout layout = PackAtlas(sizes, resolved[list.front()].padding);
    auto atlas = std::make_unique<SpriteAtlas>(atlasName, std::make_unique<Texture>(atlasName, layout.width, layout.height));
    uint64_t key = 0;
    bool cached = false;
    if (cache_) {
      PaintKey entries;
      // Texture size and rectangles are part of the key because cached pixels fit only the same
      // layout. Of the text painter only its presence counts here; a change of fonts has to reach
      // the key through the cache's salt.
      entries.Add(atlasName).AddValue(layout.width).AddValue(layout.height).AddValue(textPainter_ != nullptr);
      for (size_t k = 0; k < list.size(); ++k) {
        AddPaint(entries, resolved[list[k]]);
        entries.AddValue(layout.rects[k]);
      }
      key = cache_->KeyOf(entries.value());
      cached = cache_->Load(atlasName, key, atlas->texture());
    }
    // Runs for a cached atlas too, since the cache holds pixels only and the sprites are made anew
    // each time.
    for (size_t k = 0; k < list.size(); ++k) {
      const Resolved& r = resolved[list[k]];
      const PixelRect area = layout.rects[k];
      if (!cached) {
        if (r.placeholder) PaintPlaceholder(atlas->texture(), area);
        else PaintSprite(atlas->texture(), area, r.paint, textPainter_);
      }
      Sprite s;
      s.name = r.name;
      s.rect = area;
      s.pivot = r.pivot;
      s.pixelsPerUnit = r.pixelsPerUnit;
      s.border = r.border;
      if (r.partOf >= 0) {
        // A part draws only what it covers; its pivot stays on its joint.
        s.rect = CoveredBox(atlas->texture(), area);
        if (s.rect.width > 0) {
          // The joint in texture pixels, with y turned round because pivots count from the bottom
          // and rects from the top. For an area 100 high at y 0, pivot 0.25 gives jy = 75; a
          // covered box at y 60, 30 high, then gets (60 + 30 - 75) / 30 = 0.5. A joint outside the
          // box gives a pivot outside 0..1.
          const float jx = area.x + r.pivot.x * area.width, jy = area.y + area.height - r.pivot.y * area.height;
          s.pivot = Vector2{(jx - s.rect.x) / s.rect.width, (s.rect.y + s.rect.height - jy) / s.rect.height};
        }
      }
      const Sprite& added = atlas->Add(std::move(s));
      // The pointer stays good when the atlas moves into atlases_ below, as the atlas keeps each
      // sprite in its own allocation.
      byName_[added.name] = &added;
      if (r.partOf >= 0) {
        const Resolved& whole = resolved[size_t(r.partOf)];
        FigurePartSet& set = figureParts_[whole.name];
        set.whole = Find(whole.name);
        // A part with no visible pixel keeps its sprite and its joint but is not entered as
        // drawable.
        if (added.rect.width > 0) set.parts[r.part] = &added;
        const Vector2 size{float(whole.paint.width) / whole.pixelsPerUnit, float(whole.paint.height) / whole.pixelsPerUnit};
        // Uses r.pivot, the joint within the full area, not the trimmed s.pivot. The result is the
        // offset from the figure's pivot in world units: 200 pixels at 100 per unit is 2 units, so
        // a joint at 0.75 with the pivot at 0.5 lies 0.5 away.
        set.joints[r.part] = Vector2{(r.pivot.x - whole.pivot.x) * size.x, (r.pivot.y - whole.pivot.y) * size.y};
      }
    }
    // Comes after the loop, once the last sprite is painted; an atlas that came from the cache is
    // not written back.
    if (cache_ && !cached) cache_->Store(atlasName, key, atlas->texture());
    atlases_.push_back(std::move(atlas));
  }
  return result;
}

// Null for an unknown name, without a warning; a figure's parts are found here as well, under the
// figure's name, "@" and the part's name.
const Sprite* SpriteCatalogue::Find(std::string_view name) const {
  auto it = byName_.find(std::string(name));
  return it == byName_.end() ? nullptr : it->second;
}

// For callers that must draw something: a missing name is warned about once and gets the
// placeholder, so the reference is always valid.
const Sprite& SpriteCatalogue::GetOrPlaceholder(std::string_view name) const {
  if (const Sprite* s = Find(name)) return *s;
  Log::WarnOnce("sprite:" + std::string(name), "Sprite catalogue has no sprite \"" + std::string(name) + "\"; drawing the placeholder");
  return *placeholder_;
}

// Null for sprites that are not figures. The pointer survives later builds, as an unordered_map
// does not move its elements when it grows.
const FigurePartSet* SpriteCatalogue::FindFigureParts(std::string_view name) const {
  auto it = figureParts_.find(std::string(name));
  return it == figureParts_.end() ? nullptr : &it->second;
}

const SpriteAtlas* SpriteCatalogue::FindAtlas(std::string_view name) const {
  for (const auto& a : atlases_)
    if (a->name() == name) return a.get();
  return nullptr;
}

// In the order they were built, with the placeholder's atlas first.
std::vector<const SpriteAtlas*> SpriteCatalogue::atlases() const {
  std::vector<const SpriteAtlas*> out;
  for (const auto& a : atlases_) out.push_back(a.get());
  return out;
}

}  // namespace qm
