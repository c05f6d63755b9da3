// Card faces: one owned-item record of the game data drawn as a card, with
// its picture, grade frame and background, grey while not owned, a lock frame
// with the reason of the lock and the notice mark. IUICard is the common
// face; UIBaseCard and its UICard and UICardSmall draw unit cards. Screens
// place them (card tab, decks, popups, reward lists); a press sends a
// selection message with the widget itself.
#pragma once

#include <string>

#include "app/animation_player.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/notice_icon.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseCardData;
struct CardData;
struct TableCardData;

class IUICard : public UIWidget {
 public:
  Slot<AnimationPlayer> AnimationFade;  // optional
  Slot<qm::Image> ImageIcon;
  Slot<qm::Image> ImageOutline;
  Slot<qm::Image> ImageBg;
  bool isClickEnable = true;
  bool isGrayScaleEnable = true;
  Slot<UINoticeIcon> NoticeIcon;   // optional notice dot
  Slot<GameObject> GoLockFrame;  // optional
  Slot<Label> TextLockLevel;
  bool isLockActive = true;

  // The record shown; null before the first OnEnter.
  virtual BaseCardData* GetBaseCardData() const = 0;
  // Keeps a record of the widget's kind and draws it.
  virtual void OnEnter(BaseCardData* cardData) = 0;
  virtual void OnRefresh();
  virtual void OnFade();
  virtual void OnShake() {}
  virtual void OnClear() {}
  virtual void SetClickEnable(bool isEnable) { isClickEnable = isEnable; }
  // Redraws what depends on ownership.
  virtual void OnReflashExist() {}

  void SetGrayScaleEnable(bool enable) { isGrayScaleEnable = enable; }
  void SetLockActive(bool active);

  // "AnimationFade", "ImageIcon", "ImageOutline", "ImageBg", "NoticeIcon",
  // "GoLockFrame", "TextLockLevel", "Button" (paths), "isClickEnable",
  // "isGrayScaleEnable", "isLockActive".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The press handler the widget's button runs.
  virtual void OnFrameClick() {}
  // Owned by the record; false without one.
  bool IsOwned() const;
  // A picture that shows nothing for a record whose table row is gone,
  // logged once per key.
  void DrawBlank(const std::string& kind, const std::string& key);
  void SetLockText(const std::string& text);
  // The rotation shake and its end, shared by cards and artifacts.
  void StartShake();
  void StopShake();

  Slot<qm::Button> Button;
};

class UIBaseCard : public IUICard {
 public:
  const qm::TableCardData* TableCardData = nullptr;
  qm::CardData* cardData = nullptr;
  Slot<Label> TextCost;
  bool isSkinView = false;  // draw the worn skin's picture

  qm::CardData* CardData() const { return cardData; }
  BaseCardData* GetBaseCardData() const override;
  void OnEnter(BaseCardData* cardData) override;
  void OnRefresh() override;
  void SetSkinView(bool on) { isSkinView = on; }

  bool LoadFields(const Fields& fields) override;
};

class UICard : public UIBaseCard {
 public:
  bool isProgressActive = true;
  Slot<UICardProgress> CardProgress;  // optional
  Slot<UiColorEffect> EffectCardTrophyBG, EffectCardTrophyIcon;  // optional
  Slot<GameObject> GoMPFrame;
  Slot<GameObject> GoTropyFrame;
  Slot<Label> TextTrophy;
  Slot<GameObject> GoLegendBG, GoLegendFrame;
  Slot<GameObject> GoEquip;  // optional
  bool isTrophyActive = true;
  bool isMPActive = true;

  void OnRefresh() override;
  void OnReflashExist() override;
  virtual void OnSelectChange(bool isSelect) {}
  void OnShake() override { StartShake(); }
  void OnClear() override { StopShake(); }

  void SetCardProgressActive(bool active);
  void SetTrophyActive(bool active);
  void SetMPActive(bool active);
  void SetDeckEquipActive(bool active) { GoEquip.SetActive(active); }

  // Ignored while clicks are off; clears the record's mark first, then sends "OnCardSelect".
  void OnFrameClick() override;

  bool LoadFields(const Fields& fields) override;
};

class UICardSmall : public UIBaseCard {
 public:
  // Sends "OnCardSelect" whatever the click flag and the mark.
  void OnFrameClick() override;
};

// A card-like placeholder without behaviour.
class UISpecialAbilityCard : public UIWidget {
 public:
  Slot<Label> TextName;
  Slot<qm::Image> Icon;
  void OnAbilityClick() {}
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
