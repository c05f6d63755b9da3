// The key names the console's key change accepts, in the order its key list
// prints them, grouped under their headers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/key.h"

namespace qm::Ostrel {

// Every key but None, in key-list order; the index is what 'OX_CHANGE_KEY 5' names.
int KeyListSize();
Key KeyAt(int index);
// A whole number is an index into the list, anything else a key name in any
// letter case; nullopt for neither.
std::optional<Key> ParseConsoleKey(std::string_view text);
// The help text of the key change: every name with its index, a header at
// each group, lines broken past 64 characters.
std::string KeyListText();

}  // namespace qm::Ostrel
