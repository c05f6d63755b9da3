// Draws labels into the framebuffer: lays text out (cached per text, style
// and box), renders each run once and keeps it, and blends the runs in their
// colours. An engine service; the UI toolkit's labels and the sprite
// catalogue's picture texts use it.
#pragma once

#include <cstdint>
#include <list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/framebuffer.h"
#include "engine/render/sprite_painter.h"
#include "engine/text/font_library.h"
#include "engine/text/text_layout.h"

namespace qm {

struct TextCacheStats {
  size_t layouts = 0;
  size_t runs = 0;
  uint64_t runHits = 0;
  uint64_t runMisses = 0;
};

class TextRenderer : public SpriteTextPainter {
 public:
  // Finds the game font; without it labels draw nothing (logged once).
  TextRenderer();
  explicit TextRenderer(const FontLocation& location);
  ~TextRenderer() override;

  bool ok() const { return fonts_->ok(); }
  FontLibrary& fonts() { return *fonts_; }

  // The layout of `text` in a box of `width` x `height` pixels (a negative
  // height is unbounded). Valid until the next call.
  const TextLayout& Layout(const TextStyle& style, std::string_view text, float width, float height);
  // Draws inside `rect` (screen pixels, y up). Wrap and Truncate keep the
  // text inside the rectangle's width and height; Overflow lets it out.
  void DrawText(Framebuffer& fb, const Rect& rect, const TextStyle& style, std::string_view text, const Rect* clip = nullptr);
  // The same text drawn once per offset, in turn, as DrawText at `rect`
  // moved by each would (outlines): laid out and looked up once.
  void DrawTextCopies(Framebuffer& fb, const Rect& rect, std::span<const Vector2> offsets, const TextStyle& style,
                      std::string_view text, const Rect* clip = nullptr);

  float PreferredWidth(const TextStyle& style, std::string_view text);
  float PreferredHeight(const TextStyle& style, std::string_view text, float width);
  // The link id under a screen point of a label drawn in `rect`; empty when none.
  std::string LinkAt(const Rect& rect, const TextStyle& style, std::string_view text, Vector2 screenPoint);

  CoverageMask RenderText(std::string_view text, int pixelHeight, bool bold) const override;
  const TextCacheStats& stats() const { return stats_; }

 private:
  const CoverageMask& Run(FontFace face, int size, const std::string& text);

  template <class V>
  struct Lru {
    struct Entry {
      V value;
      std::list<std::string>::iterator order;
    };
    std::unordered_map<std::string, Entry> map;
    std::list<std::string> order;  // most recent first
    V* Find(const std::string& key) {
      auto it = map.find(key);
      if (it == map.end()) return nullptr;
      order.splice(order.begin(), order, it->second.order);
      return &it->second.value;
    }
    V& Insert(const std::string& key, V value, size_t cap) {
      while (map.size() >= cap && !order.empty()) {
        map.erase(order.back());
        order.pop_back();
      }
      order.push_front(key);
      return map.emplace(key, Entry{std::move(value), order.begin()}).first->second.value;
    }
  };

  std::unique_ptr<FontLibrary> fonts_;
  Lru<TextLayout> layouts_;
  Lru<CoverageMask> runs_;
  std::vector<const CoverageMask*> pieceMasks_;  // the masks of the label being drawn
  TextCacheStats stats_;
};

}  // namespace qm
