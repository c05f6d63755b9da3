/*
 * Plays music and effects through three audio sources on one object: one for music, one for single
 * effects that replace each other, and one for overlapping one-shots. OnPlay looks the name up in
 * SoundTable and the row's play type picks the source; the other OnPlay forms and the random music
 * loop end up there too. Awake creates the sources, so it must run before anything else here, and
 * Initialize then applies the mute options and the one-shot limit. Delayed work finds the manager
 * again through its object handle, since it may be gone by then.
 */
#include "app/sound_manager.h"

#include "app/sound_table.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_wait.h"

namespace qm {
namespace {

// A row without a clip is silently null, while a clip name the catalogue lacks is also null but
// warns once per clip name.
ClipPtr ClipOf(const SoundEntry& row, std::string_view key) {
  if (row.clip.empty()) return nullptr;
  ClipPtr clip = Engine::Get().Service<AudioSystem>().catalogue().Find(row.clip);
  if (!clip)
    Log::WarnOnce("SoundManager.Clip:" + row.clip,
                  "Sound '" + std::string(key) + "' names clip '" + row.clip + "', which the sound catalogue lacks");
  return clip;
}

}  // namespace

void SoundManager::Awake() {
  MonoSingletonWithCreateDontDestory<SoundManager>::Awake();
  GameObject& object = gameObject();
  bgm_ = &object.AddComponent<AudioSource>();
  sfx_ = &object.AddComponent<AudioSource>();
  oneShot_ = &object.AddComponent<AudioSource>();
  configurationListener_ = Engine::Get().Service<AudioSystem>().AddConfigurationListener(
      [handle = object.handle()](bool deviceChanged) {
        GameObject* self = Engine::Get().world().Resolve(handle);
        if (SoundManager* manager = self ? self->GetComponent<SoundManager>() : nullptr)
          manager->OnConfigurationChanged(deviceChanged);
      });
}

void SoundManager::OnDestroy() {
  MonoSingletonWithCreateDontDestory<SoundManager>::OnDestroy();
  // During shutdown the engine or its audio system may already be gone, so both are looked up
  // without creating them.
  if (Engine* engine = Engine::TryGet())
    if (AudioSystem* audio = engine->FindService<AudioSystem>()) audio->RemoveConfigurationListener(configurationListener_);
}

void SoundManager::ApplyOptions() {
  const SoundTable& options = SoundTable::Get();
  bgm_->SetMute(!options.BGMOn());
  sfx_->SetMute(!options.SFXOn());
  oneShot_->SetMute(!options.SFXOn());
}

void SoundManager::Initialize() {
  ApplyOptions();
  playOneShotCount = 0;
  // The limit is copied here, so a later change to the table's playLimit takes effect only at the
  // next Initialize.
  SFXPlayLimitCount = SoundTable::Get().playLimit;
}

void SoundManager::OnPlay(std::string_view name, float delay, bool loop) {
  if (name.empty()) return;
  const SoundEntry* row = SoundTable::Get().Find(name);
  if (!row) return;
  switch (row->play_type) {
    case eSoundPlayType::PlayOneShot:
      PlayOneShot(name, delay);
      break;
    case eSoundPlayType::PlaySFX: {
      // Stopping comes before the mute and clip checks, so a request that cannot play still ends
      // the previous effect.
      sfx_->Stop();
      if (sfx_->mute()) return;
      ClipPtr clip = ClipOf(*row, name);
      if (!clip) return;
      sfx_->SetLoop(loop);
      sfx_->SetClip(clip);
      sfx_->SetVolume(row->volum);
      if (delay > 0) sfx_->PlayDelayed(delay);
      else sfx_->Play();
      break;
    }
    case eSoundPlayType::BGM: {
      ClipPtr clip = ClipOf(*row, name);
      bool fading = fade_.IsActive();
      // Asking for the track that is already audible leaves it running instead of starting it
      // over. A track that is fading or has reached volume 0 does not count, so it restarts at
      // full row volume.
      if (clip && bgm_->clip() == clip && bgm_->isPlaying() && !fading && bgm_->volume() > 0) return;
      // The fade has to end before the volume is set below, or its next step would overwrite the
      // new value.
      fade_.Kill();
      bgm_->Stop();
      if (!clip) return;
      bgmStopped_ = false;
      bgm_->SetLoop(loop);
      bgm_->SetClip(clip);
      bgm_->SetVolume(row->volum);
      if (delay > 0) bgm_->PlayDelayed(delay);
      else bgm_->Play();
      break;
    }
    default:
      break;
  }
}

void SoundManager::PlayOneShot(std::string_view key, float delay) {
  if (oneShot_->mute()) return;
  if (playOneShotCount > SFXPlayLimitCount) return;
  const SoundEntry* row = SoundTable::Get().Find(key);
  ClipPtr clip = row ? ClipOf(*row, key) : nullptr;
  if (!clip) return;
  // Takes a place in the count now and gives it back after the clip's length: a 2 second clip
  // holds its place for 2 seconds.
  ++playOneShotCount;
  ObjectHandle self = gameObject().handle();
  // Both timers may fire after this manager is destroyed, so they resolve it by handle and do
  // nothing when it is gone.
  auto owner = [self]() -> SoundManager* {
    GameObject* object = Engine::Get().world().Resolve(self);
    return object ? object->GetComponent<SoundManager>() : nullptr;
  };
  Util::WaitSecond(
      [owner] {
        if (SoundManager* manager = owner()) --manager->playOneShotCount;
      },
      float(clip->length()));
  float volume = row->volum;
  if (delay > 0) {
    Util::WaitSecond(
        [owner, clip, volume] {
          if (SoundManager* manager = owner()) manager->oneShot_->PlayOneShot(clip, volume);
        },
        delay);
  } else {
    oneShot_->PlayOneShot(clip, volume);
  }
}

// An empty condition counts as true; otherwise it is asked once, at the moment of the call.
void SoundManager::OnPlay(std::string_view name, const std::function<bool()>& onIsPlay) {
  if (!onIsPlay || onIsPlay()) OnPlay(name);
}

void SoundManager::OnPlay(std::span<const std::string> names) {
  if (names.empty()) return;
  OnPlay(ArrayExtensions::Random(names));
}

void SoundManager::OnBGMRandomPlay(std::vector<std::string> bgmNames) {
  TaskScheduler& tasks = Engine::Get().tasks();
  // Ends the earlier playlist first, so two loops never compete for the music source.
  tasks.Stop(randomMusic_);
  TaskOptions options;
  options.owner = &gameObject();
  options.surviveDeactivation = true;
  randomMusic_ = tasks.StartLoop(
      [this, names = std::move(bgmNames)] {
        if (names.empty()) return Wait::Done();
        // Each track is played without looping, and the clip's length is the wait before the next
        // pick: a 90 second track leads to a new choice after 90 seconds. An empty list or a
        // source without a clip ends the loop.
        OnPlay(ListExtensions::Random(names), 0, false);
        if (!bgm_->clip()) return Wait::Done();
        return Wait::Seconds(bgm_->clipLength());
      },
      options);
}

void SoundManager::OnStopBGM() {
  bgm_->Stop();
  bgmStopped_ = true;
}

void SoundManager::OnStopSFX() { sfx_->Stop(); }

void SoundManager::OnBGMFadeOut(float duration) {
  // Drops a running fade so that two do not drive the same volume. The new one starts from the
  // current volume and only lowers it to 0; the source is not stopped, and bgmStopped_ is
  // unchanged.
  fade_.Kill();
  AudioSource* music = bgm_;
  fade_ = Engine::Get()
              .Service<TweenSystem>()
              .Number(music->volume(), 0.0f, duration, [music](float v) { music->SetVolume(v); })
              .SetTarget(*music);
}

void SoundManager::SetBGMMute(bool isMute) { bgm_->SetMute(isMute); }
void SoundManager::SetSFXMute(bool isMute) {
  oneShot_->SetMute(isMute);
  sfx_->SetMute(isMute);
}
void SoundManager::SetSoundMute(bool isMute) {
  bgm_->SetMute(isMute);
  SetSFXMute(isMute);
}

// Restores the saved options, overriding mutes set directly through the setters, and also lifts
// any pause or volume change on the listener.
void SoundManager::UpdateSoundMute() {
  ApplyOptions();
  AudioListener& listener = Engine::Get().Service<AudioSystem>().listener();
  listener.SetPause(false);
  listener.SetVolume(1);
}

bool SoundManager::IsBGMMute() const { return bgm_->mute(); }
bool SoundManager::IsSoundEffectMute() const { return oneShot_->mute(); }
void SoundManager::SetBGMVolume(float volume) { bgm_->SetVolume(volume); }
void SoundManager::SetSoundVolume(float volume) { oneShot_->SetVolume(volume); }
void SoundManager::SetBGMPitch(float value) { bgm_->SetPitch(value); }

std::string SoundManager::GetBGMName() const { return bgm_->clip() ? bgm_->clip()->name : std::string(); }

bool SoundManager::OnToggleSound() {
  // Must come before the music line: both read the music's old mute state, and flipping the music
  // first would give the two sources opposite states.
  oneShot_->SetMute(!bgm_->mute());
  bgm_->SetMute(!bgm_->mute());
  return bgm_->mute();
}

void SoundManager::OnConfigurationChanged(bool deviceChanged) {
  AudioSystem& audio = Engine::Get().Service<AudioSystem>();
  // The audio system is reset before the music check, so a restart below plays on the new device.
  if (deviceChanged) audio.Reset();
  if (SoundTable::Get().BGMOn()) {
    // Music the game stopped on purpose stays stopped; music that the device
    // change interrupted plays again.
    if (bgm_->clip() && bgm_->loop() && !bgm_->isPlaying() && !bgmStopped_) bgm_->Play();
    audio.listener().SetVolume(1);
  }
}

}  // namespace qm
