#include "popups/pvp_offers_settings/nick_name_rules.h"

#include <cmath>
#include <cstdint>

#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/text/text_renderer.h"
#include "engine/ui/label.h"

namespace qm::NickNameRules {
namespace {

// The blank and the signs the name rule has always refused, and markup's brackets.
constexpr std::string_view kForbiddenAscii = " !@#$%^*+=<>";

// Characters that draw nothing or change how the text around them runs:
// controls, blanks other than the space, zero-width and joining marks, bidi
// embeddings, overrides and isolates, the byte-order mark, variation
// selectors, tags, noncharacters and the private use areas.
bool IsInvisibleOrFormatting(uint32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return true;
  if (c == 0x00A0 || c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x1680 ||
      c == 0x180E || c == 0x3000 || c == 0x3164 || c == 0xFEFF || c == 0xFFA0)
    return true;
  if (c >= 0x2000 && c <= 0x200F) return true;  // blanks, zero-width characters, LRM, RLM
  if (c >= 0x2028 && c <= 0x202F) return true;  // separators, embeddings, overrides, narrow blank
  if (c >= 0x205F && c <= 0x206F) return true;  // word joiner, invisible operators, isolates
  if (c >= 0xFE00 && c <= 0xFE0F) return true;
  if (c >= 0xFFF0 && c <= 0xFFFF) return true;
  if (c >= 0xE000 && c <= 0xF8FF) return true;
  if (c >= 0xE0000) return true;  // tags, variation selectors, private use planes
  if ((c & 0xFFFE) == 0xFFFE) return true;
  return false;
}

// Whether the game's font draws it in both faces labels use.
bool IsDrawable(uint32_t c) {
  Engine* engine = Engine::TryGet();
  TextRenderer* renderer = engine ? engine->FindService<TextRenderer>() : nullptr;
  // Without a renderer nothing is drawn at all, so nothing can go missing.
  if (!renderer || !renderer->ok()) return true;
  FontLibrary& fonts = renderer->fonts();
  return fonts.HasGlyph(FontFace::Regular, c) && fonts.HasGlyph(FontFace::Bold, c);
}

}  // namespace

Range CurrentRange() {
  const std::vector<float>* list = TableData::GetDefineValueList("DefineValueList_NICKNAME_RANGE");
  if (!list || list->size() < 2 || !std::isfinite((*list)[0]) || !std::isfinite((*list)[1]) || (*list)[0] < 1 ||
      (*list)[1] < (*list)[0]) {
    Log::WarnOnce("NickNameRange", "NickName: DefineValueList_NICKNAME_RANGE is missing or malformed; 2 to 12 is used");
    return Range{};
  }
  return Range{int((*list)[0]), int((*list)[1])};
}

bool HasForbiddenCharacter(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  size_t i = 0;
  while (i < text.size()) {
    const size_t length = Utf8SequenceLength(bytes + i, text.size() - i);
    if (length == 0) return true;
    const uint32_t c = Utf8Decode(bytes + i, length);
    if (c < 0x80 && kForbiddenAscii.find(char(c)) != std::string_view::npos) return true;
    if (IsInvisibleOrFormatting(c) || !IsDrawable(c)) return true;
    i += length;
  }
  return false;
}

bool HasAllowedLength(std::string_view text, const Range& range) {
  const size_t units = Utf16Length(text);
  return units != SIZE_MAX && units >= size_t(range.shortest) && units <= size_t(range.longest);
}

bool IsValid(std::string_view text, const Range& range) {
  return !text.empty() && !HasForbiddenCharacter(text) && HasAllowedLength(text, range);
}

void ShowNickName(Label& label, std::string_view name) {
  label.SetRichText(false);
  label.SetText(std::string(name));
}

}  // namespace qm::NickNameRules
