/*
 * Measures, hit-tests and draws one text through the engine's TextRenderer, which is looked up
 * again on each call. Style packs the fields into a TextStyle: measuring and link lookup use scale
 * 1 and so work in canvas units, while Draw uses the canvas's pixel scale. The setters here mark
 * the layout dirty, because the preferred sizes may change; LoadFields writes the fields without
 * doing so. With no renderer, sizes are 0, links are empty and nothing is drawn.
 */
#include "engine/ui/label.h"

#include <cmath>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/text/text_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_fields.h"

namespace qm {

TextRenderer* Label::Renderer() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<TextRenderer>() : nullptr;
}

TextStyle Label::Style(float scale) const {
  TextStyle s;
  // Rounds to whole pixels but never below 1: size 32 at scale 0.75 gives 24, and at scale 0.01
  // gives 1 instead of 0.
  s.fontSize = std::max(1, int(std::lround(float(fontSize_) * scale)));
  s.bold = bold_;
  // Draw overwrites this with the finished colour; the other callers only measure or look up
  // links.
  s.color = Color::White();
  s.alignment = alignment_;
  s.horizontalOverflow = horizontalOverflow_;
  s.verticalOverflow = verticalOverflow_;
  s.lineSpacing = lineSpacing_;
  s.richText = richText_;
  return s;
}

void Label::SetText(std::string text) {
  // Setting the same text again costs a comparison and no layout work.
  if (text == text_) return;
  text_ = std::move(text);
  SetLayoutDirty();
}

void Label::SetFontSize(int size) {
  fontSize_ = size;
  SetLayoutDirty();
}

void Label::SetBold(bool on) {
  bold_ = on;
  SetLayoutDirty();
}

void Label::SetWrap(bool on) {
  horizontalOverflow_ = on ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
  SetLayoutDirty();
}

void Label::SetLineSpacing(float s) {
  lineSpacing_ = s;
  SetLayoutDirty();
}

void Label::SetRichText(bool on) {
  richText_ = on;
  SetLayoutDirty();
}

float Label::GetPreferredWidth() const {
  TextRenderer* r = Renderer();
  return r ? r->PreferredWidth(Style(1), text_) : 0;
}

float Label::GetPreferredHeight(float width) const {
  TextRenderer* r = Renderer();
  return r ? r->PreferredHeight(Style(1), text_, width) : 0;
}

float Label::preferredHeight() const {
  RectTransform* rt = rectTransform();
  // Wraps at the current width, so widths must be placed before heights are asked for, the order a
  // layout pass keeps.
  return GetPreferredHeight(rt ? rt->size().x : 0);
}

std::string Label::LinkAt(Vector2 screenPoint) const {
  TextRenderer* r = Renderer();
  RectTransform* rt = rectTransform();
  if (!r || !rt || !richText_) return {};
  // Measured in the label's own units, so the answer matches the layout at any screen scale.
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(*rt, screenPoint, local)) return {};
  Rect box = rt->rect();
  return r->LinkAt(box, Style(1), text_, local);
}

void Label::Draw(const UiDrawContext& ctx) {
  TextRenderer* r = Renderer();
  RectTransform* rt = rectTransform();
  if (!r || !rt || text_.empty()) return;
  Color c = ctx.Finish(effectiveColor());
  if (c.a <= 0) return;
  float scale = ctx.PixelScale(*rt);
  TextStyle style = Style(scale);
  style.color = c;
  Rect screen = ctx.ScreenRect(*rt);
  if (screen.width <= 0 || screen.height <= 0) return;
  r->DrawText(ctx.framebuffer, screen, style, text_, ctx.clipRect());
}

bool Label::LoadFields(const Fields& f) {
  Graphic::LoadFields(f);
  text_ = f.String("text", text_);
  fontSize_ = f.Int("fontSize", fontSize_);
  bold_ = f.Bool("bold", bold_);
  ReadTextAnchor(f, "alignment", alignment_);
  // Checked first so that a missing key keeps the current overflow mode.
  if (f.Has("wrap")) horizontalOverflow_ = f.Bool("wrap") ? HorizontalOverflow::Wrap : HorizontalOverflow::Overflow;
  ReadEnum<VerticalOverflow>(f, "verticalOverflow",
                             {{"Truncate", VerticalOverflow::Truncate}, {"Overflow", VerticalOverflow::Overflow}},
                             verticalOverflow_);
  lineSpacing_ = f.Float("lineSpacing", lineSpacing_);
  richText_ = f.Bool("richText", richText_);
  return f.ok();
}

}  // namespace qm
