// Where the desktop stand-ins of the platform services keep what must last
// between runs (the store's ledger, sign-in and scores, notifications): small
// JSON files under "<data dir>/services", written atomically. A damaged,
// unreadable or hand-edited file is kept aside as "<file>.damaged" (a later
// one as "<file>.damaged.2", ...) and the stand-in starts from empty, so a bad
// file never stops the game and is never written over unread.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/json/json.h"

namespace qm {

// "<data dir>/services/<fileName>"; "" when the run keeps nothing on disk.
std::string StandInPath(std::string_view fileName);

struct StandInRead {
  JsonValue value;       // an object; empty when the file is missing or damaged
  bool damaged = false;  // the file was unreadable and has been set aside
};
// Reads a state file; `valid` may refuse a parsed object whose shape is wrong.
StandInRead ReadStandInFile(const std::string& path, const std::function<bool(const JsonValue&)>& valid = {});
// Writes atomically (creating the folder); false and logged when it failed.
// A file there that cannot be read is kept aside first; when it cannot be,
// nothing is written (false). An empty path writes nothing and succeeds.
bool WriteStandInFile(const std::string& path, const JsonValue& value);
// Moves a damaged file aside under the first free "<path>.damaged" name and
// logs it; false (logged, the file left in place) when it cannot be moved.
bool SetAsideDamaged(const std::string& path, std::string_view why);

// Calls `answer` on the game thread after `seconds` of real time, never
// inside the call that asked: the stand-ins answer like a service would.
void AnswerLater(double seconds, std::function<void()> answer);

}  // namespace qm
