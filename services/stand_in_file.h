// Where the desktop stand-ins of the platform services keep what must last
// between runs (the store's ledger, sign-in and scores, notifications): small
// JSON files under "<data dir>/services", written atomically. A damaged or
// hand-edited file is kept aside as "<file>.damaged" (numbered after the
// first) and the stand-in starts
// from empty, so a bad file never stops the game.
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
// An empty path writes nothing and succeeds.
bool WriteStandInFile(const std::string& path, const JsonValue& value);
// Sets a damaged file aside under "<path>.damaged" ("<path>.damaged.1" and
// on when that is taken: an older one is kept).
void SetAsideDamaged(const std::string& path, std::string_view why);

// Calls `answer` on the game thread after `seconds` of real time, never
// inside the call that asked: the stand-ins answer like a service would.
void AnswerLater(double seconds, std::function<void()> answer);

}  // namespace qm
