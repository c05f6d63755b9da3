/*
 * Draws skins and buffs from a player's record joined with a table row. OnEnter casts the record,
 * finds the row by its key and then calls the virtual OnRefresh, so the full faces add their texts
 * and marks to the picture drawn by the base. A record without a row is drawn blank under its key.
 * Clicks send the face itself as the message's argument.
 */
#include "ui/widgets/ui_skin.h"

#include "app/localize_manager.h"
#include "data/buff_data.h"
#include "data/skin_data.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "foundation/number_format.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {

// --- Skins

BaseCardData* UIBaseSkin::GetBaseCardData() const { return skinData; }

void UIBaseSkin::OnEnter(BaseCardData* record) {
  // A record of another type becomes null here. The key is read right after the check, so
  // ShowForRecord has to refuse null.
  skinData = dynamic_cast<qm::SkinData*>(record);
  if (!ShowForRecord(skinData)) return;
  TableSkinData = TableData::GetTableSkinData(skinData->Key);
  OnRefresh();
  OnReflashExist();
}

void UIBaseSkin::OnRefresh() {
  IUICard::OnRefresh();
  if (!skinData) return;
  if (!TableSkinData) {
    // Without a row there is no sprite name, so the blank face stands in and the key tells which
    // record lacks its row.
    DrawBlank("Skin", skinData->Key);
    return;
  }
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(TableSkinData->sprite_name);
}

void UIBaseSkin::OnFrameClick() {
  if (isClickEnable) UIStateManager::Send("OnSkinSelect", this);
}

void UISkin::OnRefresh() {
  UIBaseSkin::OnRefresh();
  if (!skinData) return;
  if (Label* name = TextName.get()) name->SetText(TableSkinData ? LocalizeManager::Localize(TableSkinData->name_key) : "");
  // Every mark is turned off before the state is looked at, so a reused face keeps none from its
  // last skin. This also covers the early return for a skin without a table row.
  GoLevel.SetActive(false);
  GoEquip.SetActive(false);
  SetShown(UIPrice.get(), false);
  GoLimitedSkin.SetActive(false);
  if (!TableSkinData) return;
  const bool locked = skinData->IsLock();
  // isLockActive hides the frame but does not change the state: a locked skin still shows no price
  // when the frame is off.
  GoLockFrame.SetActive(locked && isLockActive);
  if (locked) {
    // A missing card is named before the building lock, so a skin blocked by both shows the card
    // reason. The second text takes the required level from the table.
    if (!skinData->IsExistCard())
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_202")));
    else if (skinData->IsBuildLock())
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_224"), TableSkinData->unlock_skin_level));
  } else if (!skinData->IsExist()) {
    // A limited-edition skin gets its mark in place of a price, even if its row holds one.
    if (TableSkinData->is_limited_edition) {
      GoLimitedSkin.SetActive(true);
    } else if (qm::UIPrice* price = UIPrice.get()) {
      price->gameObject().SetActive(true);
      price->SetPrice(TableSkinData->price_type, TableSkinData->price, TableSkinData->inapp_key);
    }
  }
  // Tested apart from the lock, so a skin that is both owned and locked still shows its level and
  // worn mark.
  if (skinData->IsExist()) {
    GoEquip.SetActive(skinData->IsEquip());
    GoLevel.SetActive(true);
    if (Label* level = TextLevel.get()) level->SetText(ShortTexts::LevelTag(skinData->level));
  }
}

bool UISkin::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "GoEquip", GoEquip);
  ReadSlot(fields, "GoLevel", GoLevel);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "GoLimitedSkin", GoLimitedSkin);
  ReadSlot(fields, "UIPrice", UIPrice);
  return IUICard::LoadFields(fields);
}

// --- Buffs

BaseCardData* UIBaseBuff::GetBaseCardData() const { return buffData; }

void UIBaseBuff::OnEnter(BaseCardData* record) {
  // Works as for skins: a wrong type turns into null, and the check must stop it before the key is
  // read.
  buffData = dynamic_cast<qm::BuffData*>(record);
  if (!ShowForRecord(buffData)) return;
  TableBuffData = TableData::GetTableBuffData(buffData->Key);
  OnRefresh();
  OnReflashExist();
}

void UIBaseBuff::OnRefresh() {
  IUICard::OnRefresh();
  if (!buffData) return;
  if (!TableBuffData) {
    DrawBlank("Buff", buffData->Key);
    return;
  }
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(TableBuffData->sprite_name);
}

void UIBaseBuff::OnFrameClick() {
  if (isClickEnable) UIStateManager::Send("OnBuffSelect", this);
}

void UIBuff::OnRefresh() {
  UIBaseBuff::OnRefresh();
  if (!buffData) return;
  const bool owned = buffData->isExist;
  // The not-owned text and the level replace each other, so exactly one of them is meant to be
  // visible.
  TextNotOwned.SetActive(!owned);
  SetShown(TextLevel.get(), owned);
  if (Label* name = TextName.get()) name->SetText(TableBuffData ? LocalizeManager::Localize(TableBuffData->name_key) : "");
  if (Label* level = TextLevel.get()) level->SetText(ShortTexts::LevelTagSmallSpaced(buffData->level));
  // The bonus text is asked for only when the table row was found; otherwise the label is cleared,
  // so no text from an earlier buff remains.
  if (Label* ability = TextAbility.get()) ability->SetText(TableBuffData ? buffData->GetAbilityText() : "");
}

bool UIBuff::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "TextAbility", TextAbility);
  ReadSlot(fields, "TextNotOwned", TextNotOwned);
  ReadSlot(fields, "GoPanel", GoPanel);
  return IUICard::LoadFields(fields);
}

}  // namespace qm
