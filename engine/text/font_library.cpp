/*
 * Finds the font files, opens them through SDL_ttf at the sizes asked for, and measures or
 * rasterises UTF-8 text. Metrics, MeasureWidth, HasGlyph and Render all get their font from
 * Impl::Get, which opens each face and size once and keeps it until the library is destroyed. A
 * failure at construction is kept in the error string; Get then returns null and the callers give
 * empty results.
 */
#include "engine/text/font_library.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <unordered_map>

#include "engine/core/log.h"

namespace qm {

namespace {

constexpr const char* kRegularName = "DejaVuSans.ttf";
constexpr const char* kBoldName = "DejaVuSans-Bold.ttf";
constexpr const char* kUsualDir = "/usr/share/fonts/truetype/dejavu";

int ClampSize(int size) { return std::clamp(size, 4, 256); }

// First file called `name` under `dir`, searched depth first; empty when none.
std::string FindUnder(const std::string& dir, const std::string& name) {
  // With an error_code the filesystem calls report failure through ec instead of throwing, so a
  // folder that cannot be walked simply ends its search.
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) return {};
  for (std::filesystem::recursive_directory_iterator it(dir, std::filesystem::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec))
    if (it->path().filename() == name && it->is_regular_file(ec)) return it->path().string();
  return {};
}

}  // namespace

FontLocation FindGameFont(const std::vector<std::string>& extraDirs) {
  FontLocation loc;
  std::vector<std::string> dirs{kUsualDir};
  dirs.insert(dirs.end(), extraDirs.begin(), extraDirs.end());
  dirs.push_back("/usr/share/fonts");
  dirs.push_back("/usr/local/share/fonts");
  if (const char* home = std::getenv("HOME")) dirs.push_back(std::string(home) + "/.local/share/fonts");
  // Each face keeps its first hit, so regular and bold may come from different folders. The search
  // goes on until both are found or the folders run out.
  for (const std::string& dir : dirs) {
    loc.tried.push_back(dir);
    if (loc.regular.empty()) loc.regular = FindUnder(dir, kRegularName);
    if (loc.bold.empty()) loc.bold = FindUnder(dir, kBoldName);
    if (!loc.regular.empty() && !loc.bold.empty()) break;
  }
  if (loc.regular.empty()) {
    loc.error = std::string("font ") + kRegularName + " not found (install fonts-dejavu-core); looked in:";
    for (const std::string& d : loc.tried) loc.error += " " + d;
    loc.bold.clear();
  } else if (loc.bold.empty()) {
    // Bold text then draws with the regular face, so a missing bold file is no error.
    loc.bold = loc.regular;
  }
  return loc;
}

struct FontLibrary::Impl {
  FontLocation location;
  std::string error;
  bool ttfReady = false;
  std::map<std::pair<int, int>, TTF_Font*> fonts;  // (face, size)
  std::unordered_map<std::string, int> widths;     // layout measures the same words every frame

  // The map owns the returned font, so callers must not close it. Sizes are clamped before the
  // lookup: 2 and 4 share one entry. A failed open is stored as null too, so the file is not tried
  // again on every call.
  TTF_Font* Get(FontFace face, int size) {
    if (!error.empty()) return nullptr;
    const auto key = std::make_pair(static_cast<int>(face), ClampSize(size));
    auto it = fonts.find(key);
    if (it != fonts.end()) return it->second;
    const std::string& path = face == FontFace::Bold ? location.bold : location.regular;
    TTF_Font* font = TTF_OpenFont(path.c_str(), key.second);
    if (!font) {
      Log::WarnOnce("font-open:" + path, "Cannot open font " + path + ": " + TTF_GetError());
    } else {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    }
    fonts[key] = font;
    return font;
  }
};

FontLibrary::FontLibrary(const FontLocation& location) : impl_(std::make_unique<Impl>()) {
  impl_->location = location;
  if (!location.ok()) {
    impl_->error = location.error;
  } else if (TTF_Init() != 0) {
    impl_->error = std::string("cannot start the font renderer: ") + TTF_GetError();
  } else {
    impl_->ttfReady = true;
  }
  if (!impl_->error.empty()) Log::WarnOnce("font-library", "Text: " + impl_->error);
}

FontLibrary::~FontLibrary() {
  // Fonts must be closed before TTF_Quit, which runs only if TTF_Init succeeded here.
  for (auto& [key, font] : impl_->fonts)
    if (font) TTF_CloseFont(font);
  if (impl_->ttfReady) TTF_Quit();
}

bool FontLibrary::ok() const { return impl_->error.empty(); }
const std::string& FontLibrary::error() const { return impl_->error; }

FontMetrics FontLibrary::Metrics(FontFace face, int pixelSize) {
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font) return {};
  return FontMetrics{TTF_FontAscent(font), TTF_FontHeight(font), TTF_FontLineSkip(font)};
}

int FontLibrary::MeasureWidth(FontFace face, int pixelSize, std::string_view utf8) {
  if (utf8.empty()) return 0;
  std::string key;
  key.reserve(utf8.size() + 8);
  // The key is the face byte, the clamped size, a colon and the text. The colon keeps size digits
  // apart from text that starts with digits: size 12 with "3" is "12:3", not "123".
  key.push_back(static_cast<char>(face));
  key.append(std::to_string(ClampSize(pixelSize)));
  key.push_back(':');
  key.append(utf8);
  if (auto it = impl_->widths.find(key); it != impl_->widths.end()) return it->second;
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font) return 0;
  // A string_view need not end in a null, which the C call requires.
  std::string text(utf8);
  int w = 0, h = 0;
  if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) w = 0;
  // Bounds the cache by emptying it whole; widths still in use are measured again when next asked
  // for.
  if (impl_->widths.size() > 50000) impl_->widths.clear();
  impl_->widths.emplace(std::move(key), w);
  return w;
}

bool FontLibrary::HasGlyph(FontFace face, char32_t codepoint) {
  // Any size answers: the glyph table does not depend on it.
  TTF_Font* font = impl_->Get(face, 32);
  return font && TTF_GlyphIsProvided32(font, Uint32(codepoint)) != 0;
}

CoverageMask FontLibrary::Render(FontFace face, int pixelSize, std::string_view utf8) {
  CoverageMask mask;
  TTF_Font* font = impl_->Get(face, pixelSize);
  if (!font || utf8.empty()) return mask;
  std::string text(utf8);
  // Blended rendering puts the glyph coverage in the alpha channel, so the white colour is
  // irrelevant and only alpha is kept.
  SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return mask;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(surface);
  if (!argb) return mask;
  mask.width = argb->w;
  mask.height = argb->h;
  mask.alpha.resize(static_cast<size_t>(mask.width) * mask.height);
  SDL_LockSurface(argb);
  for (int y = 0; y < mask.height; ++y) {
    // Rows are found by pitch, since a surface row may be padded beyond width * 4 bytes.
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + static_cast<size_t>(y) * argb->pitch);
    // In ARGB8888 alpha is the top byte of the 32-bit value.
    for (int x = 0; x < mask.width; ++x) mask.alpha[static_cast<size_t>(y) * mask.width + x] = static_cast<uint8_t>(row[x] >> 24);
  }
  SDL_UnlockSurface(argb);
  SDL_FreeSurface(argb);
  return mask;
}

}  // namespace qm
