/*
 * Passes the battle's requests for sounds, effects and camera shakes to the app's managers, and
 * drops a request whose manager or pool is absent.
 */
#include "battle/units/battle_fx.h"

#include "app/base_effect.h"
#include "app/camera_manager.h"
#include "app/effect_manager.h"
#include "app/sound_manager.h"

namespace qm::battle {

void PlaySound(std::string_view key) {
  if (key.empty()) return;
  if (SoundManager* sound = SoundManager::Registered()) sound->OnPlay(key);
}

void ShowEffect(std::string_view name, Vector3 position, float duration) {
  if (name.empty() || !PoolManager::EffectPool()) return;
  if (BaseEffect* effect = EffectManager::Instance().ShowEffect<BaseEffect>(name, position)) {
    // Set before OnPlay, so the effect starts with the caller's duration.
    if (duration > 0) effect->SetDuration(duration);
    effect->OnPlay();
  }
}

void ShakeCamera(float power, float duration) {
  if (CameraManager* camera = CameraManager::Instance()) camera->OnShake(power, duration);
}

}  // namespace qm::battle
