/*
 * Draws small icons for cards and monsters, with a level tag and, for cards, a trophy counter.
 * OnEnter first resolves the slots and blanks the level, and the derived classes then fill the
 * icon from the record and its table row. A missing row is logged once per key and gives an empty
 * sprite, so the picture of an earlier unit does not remain. Monster icons also keep their key for
 * the info popup.
 */
#include "ui/widgets/ui_unit_small_icon.h"

#include "app/resource_manager.h"
#include "battle/units/monster_data.h"
#include "data/card_data.h"
#include "data/resource_sprites.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_monster.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/number_format.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {

// --- UIBaseUnitSmallIcon

void UIBaseUnitSmallIcon::OnEnter(IGameData*) {
  // Resolving the slots here means a caller can fill the icon without relying on Awake having run.
  ResolveSlotsOnce();
  if (Label* level = TextLevel.get()) level->SetText("");
  // The tag stays hidden unless a derived class finds a record to show.
  GoLevel.SetActive(false);
}

void UIBaseUnitSmallIcon::Dramatic() {
  if (AnimationPlayer* open = AnimationOpen.get()) open->OnPlayActive();
}

bool UIBaseUnitSmallIcon::LoadFields(const Fields& fields) {
  ReadSlot(fields, "AnimationOpen", AnimationOpen);
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "GoLevel", GoLevel);
  return fields.ok();
}

// --- UICharacterSmallIcon

void UICharacterSmallIcon::FindAllParts() {
  // The trophy counter inside wakes no earlier than its icon.
  if (ResolveSlotsOnce())
    if (UIIconAndText* trophy = UIITTropy.get()) trophy->ResolveSlotsOnce();
}

void UICharacterSmallIcon::OnEnter(IGameData* data) {
  // Must come before the base call, which resolves the slots too. FindAllParts goes on to the
  // trophy counter only when its own ResolveSlotsOnce call returns true.
  FindAllParts();
  UIBaseUnitSmallIcon::OnEnter(data);
  auto* card = dynamic_cast<CardData*>(data);
  // A null or non-card record stops here with the level already blanked and hidden.
  if (!card) return;
  const TableCardData* row = card->TableCardData();
  if (!row) Log::WarnOnce("unit-icon:" + card->Key, "Card '" + card->Key + "' has no table row: its icon is blank");
  const eGradeType grade = row ? row->grade_type : eGradeType::None;
  if (qm::Image* bg = ImageBG.get()) bg->SetSprite(row ? ResourceSprites::SpriteCardBGName(grade) : std::string_view{});
  if (qm::Image* outline = ImageOutline.get())
    outline->SetSprite(row ? ResourceSprites::SpriteCardOutlineName(grade) : std::string_view{});
  if (qm::Image* icon = ImageIcon.get()) {
    icon->SetSprite(row ? card->SpriteName() : std::string());
    // The size is taken from the sprite, so it has to be set after it.
    icon->SetNativeSize();
  }
  // Level and trophies come from the player's card, not the table, so they are shown even when the
  // row is missing.
  GoLevel.SetActive(true);
  if (Label* level = TextLevel.get()) level->SetText(ShortTexts::LevelTagSmall(card->level));
  if (UIIconAndText* trophy = UIITTropy.get()) trophy->SetText(std::to_string(card->trophy));
  // The factor is 0 for a bonus trophy and 1 otherwise. It is set only while the counter is on, so
  // SetTrophyActive(true) belongs before OnEnter; that call does not set the factor itself.
  if (isCardTrophyActive) {
    const float factor = card->IsBonusTrophy() ? 0 : 1;
    if (UiColorEffect* e = EffectCardTrophyBG.get()) e->SetFactor(factor);
    if (UiColorEffect* e = EffectCardTrophyIcon.get()) e->SetFactor(factor);
  }
}

void UICharacterSmallIcon::DramaticTropyValue(float startValue, float addValue, std::string format, TaskSegment segment) {
  if (UIIconAndText* trophy = UIITTropy.get()) trophy->Dramatic(startValue, addValue, std::move(format), segment);
}

void UICharacterSmallIcon::SetTrophyActive(bool active) {
  // The slots are resolved first because this can be called before OnEnter.
  FindAllParts();
  isCardTrophyActive = active;
  SetShown(UIITTropy.get(), active);
}

bool UICharacterSmallIcon::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageBG", ImageBG);
  ReadSlot(fields, "ImageOutline", ImageOutline);
  ReadSlot(fields, "UIITTropy", UIITTropy);
  ReadSlot(fields, "EffectCardTrophyBG", EffectCardTrophyBG);
  ReadSlot(fields, "EffectCardTrophyIcon", EffectCardTrophyIcon);
  isCardTrophyActive = fields.Bool("isCardTrophyActive", isCardTrophyActive);
  return UIBaseUnitSmallIcon::LoadFields(fields);
}

// --- UIMonsterSmallIcon

void UIMonsterSmallIcon::OnEnter(IGameData* data) {
  UIBaseUnitSmallIcon::OnEnter(data);
  // The cast type selects the MonsterData overload below; passing data on as it is would call this
  // method again. A failed cast gives null, which that overload ignores.
  OnEnter(dynamic_cast<MonsterData*>(data));
}

void UIMonsterSmallIcon::OnEnter(MonsterData* monster) {
  if (!monster) return;
  // The key overload draws the picture and shows the tag; the level text is added here because a
  // key alone carries no level.
  OnEnter(monster->Key);
  if (Label* level = TextLevel.get()) level->SetText(ShortTexts::LevelTagSmall(monster->level));
}

// Shows a monster known only by its key. It does not write the level label, so that is left to the
// caller.
void UIMonsterSmallIcon::OnEnter(const std::string& monsterKey) {
  ResolveSlotsOnce();
  // Kept for OnInfoClick, which sends it to open the popup for this monster.
  key = monsterKey;
  const TableMonsterData* row = TableData::GetTableMonsterData(monsterKey);
  if (!row) Log::WarnOnce("unit-icon:" + monsterKey, "Monster '" + monsterKey + "' has no table row: its icon is blank");
  if (qm::Image* icon = ImageIcon.get()) {
    icon->SetSprite(row ? row->small_icon_name : std::string());
    icon->SetNativeSize();
  }
  GoLevel.SetActive(true);
}

void UIMonsterSmallIcon::OnInfoClick() { UIStateManager::Send("OpenMonsterInfoPopup", key); }

bool UIMonsterSmallIcon::LoadFields(const Fields& fields) {
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "InfoButton", InfoButton);
  return UIBaseUnitSmallIcon::LoadFields(fields);
}

void UIMonsterSmallIcon::Awake() {
  UIBaseUnitSmallIcon::Awake();
  // The info button is optional: without a path no click is bound.
  if (!InfoButton.path.empty()) BindClick(InfoButton, [this] { OnInfoClick(); });
}

}  // namespace qm
