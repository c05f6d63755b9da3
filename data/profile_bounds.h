// The bounds a profile's values are held to when it is read, so a
// hand-edited or damaged file cannot play with, or save back, values the
// game never makes: balances, totals and counters are not negative, levels
// lie between 1 and their table's highest level, the nickname is no longer
// than its rules allow, and a collection or ladder holds one record per key
// (a later duplicate is dropped). Each change is a repair of that field
// alone, named like the field reader names its places.
#pragma once

#include <string>
#include <vector>

namespace qm {

class UserData;

struct ProfileBounds {
  int maxUserLevel = 0;      // 0: no upper bound
  int maxNickNameChars = 0;  // 0: no upper bound
};

// The bounds the loaded tables give (the user level's cap, the nickname
// rules); records that know their own highest level ask their tables.
ProfileBounds CurrentProfileBounds();

// Holds every field of `user` to its bounds; appends the place of each
// value changed or record dropped to `held`.
void HoldProfileBounds(UserData& user, const ProfileBounds& bounds, std::vector<std::string>& held);

}  // namespace qm
