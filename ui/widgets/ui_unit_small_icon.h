// Compact portraits of battle units: a deck card with its grade frame, level
// and trophy counter (which counts up or down on the result popups), a
// monster with its small picture and an info button, and a boss whose
// picture comes from its template.
#pragma once

#include <string>

#include "app/animation_player.h"
#include "engine/core/scheduler.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/widget.h"

namespace qm {

struct IGameData;
class MonsterData;

class UIBaseUnitSmallIcon : public UIWidget {
 public:
  Slot<AnimationPlayer> AnimationOpen;  // optional
  Slot<qm::Image> ImageIcon;
  Slot<Label> TextLevel;
  Slot<GameObject> GoLevel;

  // Empties the level and hides it; every kind runs it first.
  virtual void OnEnter(IGameData* data);
  // Plays the appearing animation when there is one.
  virtual void Dramatic();

  bool LoadFields(const Fields& fields) override;
};

class UICharacterSmallIcon : public UIBaseUnitSmallIcon {
 public:
  Slot<qm::Image> ImageBG, ImageOutline;
  Slot<UIIconAndText> UIITTropy;
  Slot<UiColorEffect> EffectCardTrophyBG, EffectCardTrophyIcon;  // optional
  bool isCardTrophyActive = true;

  // `data` is a unit card record.
  void OnEnter(IGameData* data) override;
  void DramaticTropyValue(float startValue, float addValue, std::string format, TaskSegment segment);
  void SetTrophyActive(bool active);
  void SetLevelActive(bool active) { GoLevel.SetActive(active); }

  bool LoadFields(const Fields& fields) override;

 private:
  void FindAllParts();
};

class UIMonsterSmallIcon : public UIBaseUnitSmallIcon {
 public:
  std::string key;
  Slot<GameObject> GoInfoButton;

  // A monster record is drawn with its level; any other record draws nothing new.
  void OnEnter(IGameData* data) override;
  void OnEnter(MonsterData* monsterData);
  // The picture of a Monster row; the level text is left as it was.
  void OnEnter(const std::string& key);
  void SetLevelActive(bool active) { GoLevel.SetActive(active); }
  void SetInfoButtonActive(bool active) { GoInfoButton.SetActive(active); }
  // Sends "OpenMonsterInfoPopup" with the key.
  void OnInfoClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> InfoButton;
};

class UIBossMonsterSmallIcon : public UIBaseUnitSmallIcon {};

}  // namespace qm
