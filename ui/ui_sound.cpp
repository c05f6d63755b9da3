#include "ui/ui_sound.h"

#include "app/sound_manager.h"

namespace qm {

void PlayUISound(std::string_view soundKey) {
  if (!soundKey.empty()) SoundManager::Instance().OnPlay(soundKey, 0, false);
}

}  // namespace qm
