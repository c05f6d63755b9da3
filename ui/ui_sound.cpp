#include "ui/ui_sound.h"

#include <string>

#include "app/sound_manager.h"
#include "app/sound_table.h"
#include "engine/core/log.h"

namespace qm {

void PlayUISound(std::string_view soundKey) {
  if (soundKey.empty()) return;
  // A template naming a sound the table lacks plays nothing; said once (not
  // before the data layer has filled the table: nothing plays then at all).
  const SoundTable& table = SoundTable::Get();
  if (!table.Find(soundKey)) {
    if (table.rows.empty()) return;
    Log::WarnOnce("ui sound " + std::string(soundKey),
                  "UI sound \"" + std::string(soundKey) + "\" has no row in the sound table: it plays nothing");
    return;
  }
  SoundManager::Instance().OnPlay(soundKey, 0, false);
}

}  // namespace qm
