// Every sound of the game by sound-table key: the music, one effect at a
// time on the effect source, and overlapping one-shots capped by a tuning
// constant; stops, a music fade-out, pitch and the two sound options' mutes.
// Created on first use and kept for the whole run; its three sources sit on
// its own object.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/scheduler.h"
#include "engine/tween/tween.h"
#include "foundation/singleton.h"

namespace qm {

class AudioSource;

class SoundManager : public MonoSingletonWithCreateDontDestory<SoundManager> {
 public:
  static constexpr std::string_view PlayLimitKey = "DefineValue_SOUND_SFX_PLAY_LIMIT";

  // One-shots started whose clip length has not yet passed (scaled time).
  int playOneShotCount = 0;
  // The one-shot cap; a one-shot starts while the count is at most this.
  int SFXPlayLimitCount = 20;

  AudioSource* audioSourceBGM() const { return bgm_; }
  AudioSource* audioSourceSFX() const { return sfx_; }
  AudioSource* audioSourceOneShot() const { return oneShot_; }

  // Applies the options' mutes and reads the cap.
  void Initialize();

  // Plays a key by its row's play type. Music already audibly playing that
  // key goes on; a stopped or faded-out key starts again at its row volume.
  void OnPlay(std::string_view name, float delay, bool loop);
  void OnPlay(std::string_view name) { OnPlay(name, 0, true); }
  void OnPlay(std::string_view name, float delay) { OnPlay(name, delay, true); }
  void OnPlay(std::string_view name, const std::function<bool()>& onIsPlay);
  // One of the keys, drawn uniformly.
  void OnPlay(std::span<const std::string> names);
  // Music from the list, one random key after another, until a key gives no clip.
  void OnBGMRandomPlay(std::vector<std::string> bgmNames);

  void OnStopBGM();
  // Stops the effect source; one-shots go on. The duration is not used.
  void OnStopSFX();
  void OnStopSFX(float duration) { OnStopSFX(); }
  // The music's volume to 0 over `duration` seconds; it keeps playing silently.
  void OnBGMFadeOut(float duration);

  void SetBGMMute(bool isMute);
  void SetSFXMute(bool isMute);
  void SetSoundMute(bool isMute);
  // The options again, with the listener un-paused at full volume.
  void UpdateSoundMute();
  bool IsBGMMute() const;
  bool IsSoundEffectMute() const;
  void SetBGMVolume(float volume);
  void SetSoundVolume(float volume);
  void SetBGMPitch(float value);
  // The name of the music's clip; empty when it has none.
  std::string GetBGMName() const;
  // The one-shots take the opposite of the music's mute, then the music's
  // mute flips; returns the music's new mute.
  bool OnToggleSound();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayOneShot(std::string_view key, float delay);
  void OnConfigurationChanged(bool deviceChanged);
  void ApplyOptions();

  AudioSource* bgm_ = nullptr;
  AudioSource* sfx_ = nullptr;
  AudioSource* oneShot_ = nullptr;
  Tween fade_;
  // Set by OnStopBGM: a device change does not bring such music back.
  bool bgmStopped_ = false;
  int configurationListener_ = 0;
  TaskHandle randomMusic_;
};

}  // namespace qm
