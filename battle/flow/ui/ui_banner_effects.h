// The text banners of a battle: pooled effects that announce the start of a
// battle, an arena stage or a wave and name an ability (the aiming banner is
// the shot controller's own). Every setter returns the banner, so calls chain; the
// caller shows, completes and plays it through the effect manager.
#pragma once

#include <string>

#include "app/effect_kinds.h"
#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"

namespace qm {

class UIGameStartEffect : public EffectAnimation {
 public:
  Ref<Label> Text;
  UIGameStartEffect& SetText(const std::string& text);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string path_;
};

class UIStageStartEffect : public EffectAnimation {
 public:
  Ref<Label> textArena;
  // The arena's number as shown (current arena index + 1).
  UIStageStartEffect& SetArena(int chapter);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string path_;
};

class UIWaveStartEffect : public EffectAnimation {
 public:
  Ref<Label> textWave;
  UIWaveStartEffect& SetWave(int wave);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string path_;
};

class UIArenaStartEffect : public EffectTween {
 public:
  Ref<Label> TextChapterTitle, TextChapterName;
  // Plays, then names the current arena ("Chapter 3" and its name).
  void Play() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

class UIGameAbilityDescEffect : public EffectAnimation {
 public:
  Ref<Label> TextAbilityName, TextAbilityDesc;
  UIGameAbilityDescEffect& SetAbilityName(const std::string& name);
  UIGameAbilityDescEffect& SetAbilityDesc(const std::string& desc);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

}  // namespace qm
