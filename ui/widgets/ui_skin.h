// Skin faces (a Skin row and the player's record): the skin's picture, and
// on the full face its name, level, worn mark, the lock reason, and the
// limited-edition mark or the price while it can be bought. Buff faces: the
// buff's picture, name, level and bonus text.
#pragma once

#include "ui/widgets/ui_card.h"
#include "ui/widgets/ui_price.h"

namespace qm {

struct SkinData;
struct BuffData;
struct TableSkinData;
struct TableBuffData;

class UIBaseSkin : public IUICard {
 public:
  const qm::TableSkinData* TableSkinData = nullptr;
  qm::SkinData* skinData = nullptr;

  qm::SkinData* SkinData() const { return skinData; }
  BaseCardData* GetBaseCardData() const override;
  void OnEnter(BaseCardData* cardData) override;
  void OnRefresh() override;
  // Sends "OnSkinSelect" while clicks are on.
  void OnFrameClick() override;
};

class UISkin : public UIBaseSkin {
 public:
  Slot<Label> TextName;
  Slot<GameObject> GoEquip;
  Slot<GameObject> GoLevel;
  Slot<Label> TextLevel;
  Slot<GameObject> GoLimitedSkin;
  Slot<qm::UIPrice> UIPrice;

  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;
};

class UISkinSmall : public UIBaseSkin {};

class UIBaseBuff : public IUICard {
 public:
  const qm::TableBuffData* TableBuffData = nullptr;
  qm::BuffData* buffData = nullptr;

  qm::BuffData* BuffData() const { return buffData; }
  BaseCardData* GetBaseCardData() const override;
  void OnEnter(BaseCardData* cardData) override;
  void OnRefresh() override;
  // Sends "OnBuffSelect" while clicks are on.
  void OnFrameClick() override;
};

class UIBuff : public UIBaseBuff {
 public:
  Slot<Label> TextName;
  Slot<Label> TextLevel;
  Slot<Label> TextAbility;
  Slot<GameObject> TextNotOwned;
  Slot<GameObject> GoPanel;

  void OnRefresh() override;
  void SetPanelActive(bool active) { GoPanel.SetActive(active); }
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
