// The markup labels understand: <color=#RRGGBB(AA)>, <b>, <u> (underline),
// <size=N> and <link="id">, each closed by its </tag> and nestable. Anything else, and any
// tag when markup is off, is shown as typed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace qm {

// A stretch of text with one set of attributes.
struct TextSpan {
  std::string text;
  bool hasColor = false;
  Color color = Color::White();
  bool bold = false;
  bool underline = false;
  int size = 0;      // 0: the label's own size
  std::string link;  // empty: not a link
};

// Spans in order; tags that are never closed run to the end. With
// `richText` false the whole text is one plain span.
std::vector<TextSpan> ParseRichText(std::string_view text, bool richText);

}  // namespace qm
