/*
 * Turns marked-up text into a flat list of spans that carry the attributes in force where they
 * stood. ParseRichText scans once from left to right, gathering characters into the current span,
 * and at a '<' hands the text up to the next '>' to ApplyTag, which updates a State of open tags.
 * An accepted tag ends the span and restyles the next one; a refused one stays in the text as
 * ordinary characters.
 */
#include "engine/text/rich_text.h"

#include <charconv>

namespace qm {

namespace {

// Colours, sizes and links are stacks because a closing tag must bring back the enclosing value;
// bold and underline need only a depth. Attributes close independently, so tags may overlap
// without nesting properly.
struct State {
  std::vector<Color> colors;
  int bold = 0;
  int underline = 0;
  std::vector<int> sizes;
  std::vector<std::string> links;
};

std::string_view Unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
  return v;
}

// Applies a tag's meaning; false when the tag is not one of ours (shown literally).
bool ApplyTag(std::string_view tag, State& s) {
  if (tag == "b") {
    ++s.bold;
    return true;
  }
  if (tag == "/b") {
    if (s.bold == 0) return false;
    --s.bold;
    return true;
  }
  if (tag == "u") {
    ++s.underline;
    return true;
  }
  if (tag == "/u") {
    if (s.underline == 0) return false;
    --s.underline;
    return true;
  }
  if (tag == "/color" || tag == "/size" || tag == "/link") {
    auto pop = [](auto& stack) {
      if (stack.empty()) return false;
      stack.pop_back();
      return true;
    };
    if (tag == "/color") return pop(s.colors);
    if (tag == "/size") return pop(s.sizes);
    return pop(s.links);
  }
  const size_t eq = tag.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view name = tag.substr(0, eq);
  const std::string_view value = Unquote(tag.substr(eq + 1));
  if (name == "color") {
    if (value.empty() || value.front() != '#') return false;
    bool ok = false;
    Color c = Color::FromHex(std::string(value).c_str(), &ok);
    if (!ok) return false;
    s.colors.push_back(c);
    return true;
  }
  if (name == "size") {
    int n = 0;
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
    // The whole value must be a positive number: 12px, 0 and a number too large for int are
    // refused, and the tag then shows as typed.
    if (ec != std::errc() || end != value.data() + value.size() || n <= 0) return false;
    s.sizes.push_back(n);
    return true;
  }
  if (name == "link") {
    s.links.emplace_back(value);
    return true;
  }
  return false;
}

}  // namespace

std::vector<TextSpan> ParseRichText(std::string_view text, bool richText) {
  std::vector<TextSpan> spans;
  if (!richText) {
    if (!text.empty()) {
      TextSpan plain;
      plain.text = std::string(text);
      spans.push_back(std::move(plain));
    }
    return spans;
  }
  State state;
  TextSpan current;
  auto flush = [&] {
    if (!current.text.empty()) spans.push_back(current);
    current.text.clear();
  };
  auto restyle = [&] {
    current.hasColor = !state.colors.empty();
    current.color = current.hasColor ? state.colors.back() : Color::White();
    current.bold = state.bold > 0;
    current.underline = state.underline > 0;
    current.size = state.sizes.empty() ? 0 : state.sizes.back();
    current.link = state.links.empty() ? std::string() : state.links.back();
  };
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '<') {
      const size_t close = text.find('>', i + 1);
      if (close != std::string_view::npos) {
        State trial = state;
        if (ApplyTag(text.substr(i + 1, close - i - 1), trial)) {
          // The gathered text belongs to the old attributes, so it is flushed before restyle
          // changes them.
          flush();
          state = std::move(trial);
          restyle();
          i = close + 1;
          continue;
        }
      }
    }
    // Only this one character is taken as text, so a valid tag that begins inside a refused one is
    // still found.
    current.text.push_back(text[i]);
    ++i;
  }
  flush();
  return spans;
}

}  // namespace qm
