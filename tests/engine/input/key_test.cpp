// Key names both ways, as the developer console and input scripts use them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/input/key.h"

namespace qm {
namespace {

// Runs through the values strictly between None and Count, which relies on the enum being
// contiguous with these two as its ends. A key added between them without a name, or with a name
// already taken, fails here.
TEST(KeyNameTest, EveryKeyHasAUniqueNameThatReadsBack) {
  std::set<std::string> seen;
  for (int k = int(Key::None) + 1; k < int(Key::Count); ++k) {
    std::string_view name = KeyName(Key(k));
    ASSERT_FALSE(name.empty()) << "key " << k << " has no name";
    // Inserting fails when the name is already in the set; two keys sharing a name could not both
    // be read back.
    EXPECT_TRUE(seen.insert(std::string(name)).second) << "duplicate name " << name;
    EXPECT_EQ(KeyFromName(name), Key(k)) << name;
  }
  EXPECT_EQ(KeyName(Key::None), "");
  EXPECT_EQ(KeyName(Key::Count), "");
}

TEST(KeyNameTest, NamesTheConsoleUses) {
  struct Case {
    const char* name;
    std::optional<Key> key;
  };
  // Upper and lower case are treated alike, but nothing else is forgiven: "a " with a trailing
  // space, the short form "esc" and the overlong name all give no key. "none" is refused too, so a
  // script cannot name the placeholder value.
  const Case cases[] = {
      {"a", Key::A},           {"z", Key::Z},           {"0", Key::Num0},          {"9", Key::Num9},
      {"f1", Key::F1},         {"f12", Key::F12},       {"escape", Key::Escape},   {"return", Key::Return},
      {"space", Key::Space},   {"backspace", Key::Backspace}, {"tab", Key::Tab},   {"up", Key::Up},
      {"down", Key::Down},     {"left", Key::Left},     {"right", Key::Right},     {"backquote", Key::Backquote},
      {"F5", Key::F5},         {"Escape", Key::Escape}, {"SPACE", Key::Space},
      {"keypadplus", Key::KeypadPlus}, {"KEYPAD0", Key::Keypad0}, {"keypad9", Key::Keypad9},
      {"", std::nullopt},      {"f13", std::nullopt},   {"esc", std::nullopt},     {"a ", std::nullopt},
      {"none", std::nullopt},  {"averyveryverylongkeyname", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << "'" << c.name << "'";
  EXPECT_EQ(kBackKey, Key::Escape);
}

}  // namespace
}  // namespace qm
