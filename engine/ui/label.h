// A text label in a UI layout: text with an optional markup subset (colour,
// bold, size, links), a font size in canvas units, colour, one of nine
// alignments and wrapping. It measures itself for layouts (the width of its
// text on one line; the height at its current width) and finds the link
// under a screen point. Text a player typed should go in with markup off.
#pragma once

#include <string>

#include "engine/text/text_layout.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"

namespace qm {

class TextRenderer;

class Label : public Graphic, public ILayoutElement {
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  // Canvas units (pixels at scale 1).
  int fontSize() const { return fontSize_; }
  void SetFontSize(int size);
  bool bold() const { return bold_; }
  void SetBold(bool on);
  TextAnchor alignment() const { return alignment_; }
  void SetAlignment(TextAnchor a) { alignment_ = a; }
  // Wrap at the rectangle's width (on), or let lines run past it.
  bool wrap() const { return horizontalOverflow_ == HorizontalOverflow::Wrap; }
  void SetWrap(bool on);
  VerticalOverflow verticalOverflow() const { return verticalOverflow_; }
  void SetVerticalOverflow(VerticalOverflow v) { verticalOverflow_ = v; }
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float s);
  bool richText() const { return richText_; }
  void SetRichText(bool on);

  // Canvas units: the unwrapped width, and the wrapped height at `width`.
  float GetPreferredWidth() const;
  float GetPreferredHeight(float width) const;
  // The link id under a screen point; empty when none.
  std::string LinkAt(Vector2 screenPoint) const;

  float minWidth() const override { return 0; }
  float preferredWidth() const override { return GetPreferredWidth(); }
  float minHeight() const override { return 0; }
  float preferredHeight() const override;

  void Draw(const UiDrawContext& context) override;

  // "text", "fontSize", "bold", "alignment" ("UpperLeft"...), "wrap",
  // "verticalOverflow" ("Truncate"/"Overflow"), "lineSpacing", "richText", plus the graphic's.
  bool LoadFields(const Fields& fields) override;

 private:
  TextStyle Style(float scale) const;
  static TextRenderer* Renderer();

  std::string text_;
  int fontSize_ = 32;
  bool bold_ = false;
  TextAnchor alignment_ = TextAnchor::UpperLeft;
  HorizontalOverflow horizontalOverflow_ = HorizontalOverflow::Wrap;
  VerticalOverflow verticalOverflow_ = VerticalOverflow::Truncate;
  float lineSpacing_ = 1;
  bool richText_ = true;
};

}  // namespace qm
