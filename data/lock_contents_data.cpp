/*
 * Compares the live user level with levels read from the table; nothing is kept, so a level-up
 * counts at the next call.
 */
#include "data/lock_contents_data.h"

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"

namespace qm {

bool LockContentsLevelData::IsLockContents() const { return game_.User().level < LockLevel(); }

bool LockContentsLevelData::IsActive() const {
  const int active = ActiveLevel();
  return active <= 0 || game_.User().level >= active;
}

int LockContentsLevelData::Level(const char* key) { return TableData::GetDefineInt(key); }

}  // namespace qm
