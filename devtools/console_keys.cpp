/*
 * Flattens runs of the key enumeration into one indexed list, built on first use and then shared.
 * Looking up by index, parsing typed text and printing the help all read that list, so an index
 * printed in the help is the one the parser accepts.
 */
#include "devtools/console_keys.h"

#include <charconv>
#include <vector>

namespace qm::Ostrel {
namespace {

// Both ends are included and the run is walked by integer value, so a key added to the enumeration
// inside a run joins the list and shifts every index after it.
struct KeyGroup {
  std::string_view title;
  Key first, last;  // a run of the enumeration
};

// The groups in key-list order; the first title opens the text.
constexpr KeyGroup kGroups[] = {
    {"SPECIAL KEYS 1: ", Key::Escape, Key::Tab},
    {"NUMERIC KEYS: ", Key::Num0, Key::Num9},
    {"SPECIAL KEYS 2: ", Key::Backquote, Key::Slash},
    {"ALPHA KEYS: ", Key::A, Key::Z},
    {"KEYPAD KEYS: ", Key::Keypad0, Key::KeypadPlus},
    {"SPECIAL KEYS 3: ", Key::Up, Key::Right},
    {"F KEYS: ", Key::F1, Key::F12},
    {"SPECIAL KEYS 4: ", Key::Insert, Key::RightAlt},
};

struct Entry {
  Key key;
  std::string_view header;  // empty but at a group's first key
};

const std::vector<Entry>& Entries() {
  static const std::vector<Entry> entries = [] {
    std::vector<Entry> list;
    for (const KeyGroup& group : kGroups)
      for (int k = int(group.first); k <= int(group.last); ++k)
        list.push_back({Key(k), k == int(group.first) ? group.title : std::string_view{}});
    return list;
  }();
  return entries;
}

}  // namespace

int KeyListSize() { return int(Entries().size()); }
Key KeyAt(int index) { return index >= 0 && index < KeyListSize() ? Entries()[size_t(index)].key : Key::None; }

std::optional<Key> ParseConsoleKey(std::string_view text) {
  int index = 0;
  // Only text that is a number to its last character counts as an index: "0" is Escape, the first
  // entry, and "-1" is refused. "5x", or a number too large for an int, goes on to the name
  // lookup.
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (ec == std::errc() && end == text.data() + text.size() && !text.empty()) {
    if (index < 0 || index >= KeyListSize()) return std::nullopt;
    return KeyAt(index);
  }
  std::optional<Key> key = KeyFromName(text);
  if (!key || *key == Key::None || *key == Key::Count) return std::nullopt;
  return key;
}

std::string KeyListText() {
  std::string text = "\n";
  text += Entries().front().header;
  size_t running = 0;
  const std::vector<Entry>& entries = Entries();
  for (size_t i = 0; i < entries.size(); ++i) {
    std::string entry;
    if (i > 0 && !entries[i].header.empty()) {
      entry += "\n\n";
      entry += entries[i].header;
      running = 0;
    }
    entry += KeyName(entries[i].key);
    entry += "[" + std::to_string(i) + "]";
    if (i + 1 < entries.size()) entry += ",";
    text += entry;
    running += entry.size();
    // Checked after the entry is added, so a name is never split: at 60, a 7-character entry makes
    // 67 and the break follows it.
    if (running > 64) {
      text += "\n";
      running = 0;
    }
  }
  return text;
}

}  // namespace qm::Ostrel
