// The banner shown over an arena battle while the player holds an affordable
// aim: what the card's launch does and its kind. Pooled in the effect pool as
// "UIGameLaunchPhaseEffect"; the shot controller shows it and takes it back.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Label;

class UIGameLaunchPhaseEffect : public Component {
 public:
  Ref<Label> TextDescript;
  Ref<Label> TextSlingType;
  std::string text;
  std::string slingTypeText;
  bool isPlaying = false;

  UIGameLaunchPhaseEffect& SetText(const std::string& value);
  UIGameLaunchPhaseEffect& SetSlingTypeText(const std::string& value);
  void OnPlay();
  void OnStop();

  // {"TextDescript": "path", "TextSlingType": "path"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override { OnStop(); }

 private:
  std::string descriptionPath_ = "Desc", slingTypePath_ = "Type";
};

}  // namespace qm
