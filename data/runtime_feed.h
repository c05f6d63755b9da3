// What the game data hands down to the runtime services below it, which
// never read the tables or the profile themselves: the start-up calls
// FeedTables once the tables load and LinkProfile once the profile is up.
#pragma once

namespace qm {

class RuntimeFeed {
 public:
  // The localisation rows to the localisation manager; the sound rows and
  // the one-shot cap to the sound service.
  static void FeedTables();
  // The profile's side, for the running engine: the language choice kept in
  // the profile, the sound options, the beginner-tip rule of the screen
  // transition and the daily reset behind the timer manager's midnight.
  static void LinkProfile();
};

}  // namespace qm
