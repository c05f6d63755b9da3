// What the sound service plays by, as the game data hands it down: the sound
// table's rows by key (clip, volume, how it plays), the one-shot cap and the
// two sound options of the profile. One per engine; until the data layer
// fills it no key has a row, the cap is 0 and both options read as on.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/enum_table.h"

namespace qm {

#define QM_E_SOUND_PLAY_TYPE(X) X(None, 0) X(BGM, 1) X(PlaySFX, 2) X(PlayOneShot, 3)
QM_NAMED_ENUM(eSoundPlayType, QM_E_SOUND_PLAY_TYPE)

struct SoundEntry {
  std::string clip;  // a key of the sound catalogue; empty: the row has no clip
  float volum = 1;
  eSoundPlayType play_type = eSoundPlayType::None;
};

class SoundTable {
 public:
  // The running engine's.
  static SoundTable& Get();

  std::map<std::string, SoundEntry, std::less<>> rows;
  // The tuning constant that caps overlapping one-shots.
  int playLimit = 0;
  // The profile's options, read at each use (they change while the game runs).
  std::function<bool()> isBGM;
  std::function<bool()> isSFX;

  const SoundEntry* Find(std::string_view key) const;
  bool BGMOn() const { return !isBGM || isBGM(); }
  bool SFXOn() const { return !isSFX || isSFX(); }
};

}  // namespace qm
