/*
 * Draws an owned-item record as a card face in layers: a derived OnRefresh calls its base first,
 * so the lock frame, grey material and notice come before the table's picture, cost and grade, and
 * the card-count bar and trophies come last. OnEnter stores the record, looks up its table row,
 * then runs OnRefresh and OnReflashExist in that order. The widget keeps a pointer to the record
 * and not a copy, so a press that clears its notice mark changes the record itself. The show flags
 * stay in the widget and are combined with ownership at a redraw.
 */
#include "ui/widgets/ui_card.h"

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/base_card_data.h"
#include "data/card_data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/tween/tween_system.h"
#include "foundation/number_format.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/notice_dot.h"

namespace qm {

// --- IUICard

bool IUICard::IsOwned() const {
  BaseCardData* record = GetBaseCardData();
  return record && record->IsExist();
}

void IUICard::OnRefresh() {
  BaseCardData* record = GetBaseCardData();
  const bool owned = IsOwned();
  GoLockFrame.SetActive(!owned && isLockActive);
  // With grey-scaling off the materials are left as they are, not reset to Default.
  if (isGrayScaleEnable) {
    const char* preset = owned ? "Default" : "Grayscale";
    for (Slot<qm::Image>* image : {&ImageIcon, &ImageOutline, &ImageBg})
      if (qm::Image* i = image->get()) i->SetMaterial(preset);
  }
  if (record) SetNotice(NoticeIcon, record->markType);
}

void IUICard::OnFade() {
  if (AnimationPlayer* fade = AnimationFade.get()) fade->OnPlayActive();
}

void IUICard::SetLockActive(bool active) {
  // Takes effect at once whatever the ownership; the next OnRefresh shows the frame only if the
  // record is also not owned.
  isLockActive = active;
  GoLockFrame.SetActive(active);
}

void IUICard::DrawBlank(const std::string& kind, const std::string& key) {
  // The log key joins kind and key, so redrawing the same record does not repeat the warning.
  Log::WarnOnce("card-face:" + kind + ":" + key, kind + " '" + key + "' has no table row: its card face is blank");
  for (Slot<qm::Image>* image : {&ImageIcon, &ImageOutline, &ImageBg})
    if (qm::Image* i = image->get()) i->SetSprite(std::string_view{});
}

void IUICard::SetLockText(const std::string& text) {
  if (Label* label = TextLockLevel.get()) label->SetText(text);
}

void IUICard::StartShake() {
  Engine::Get().Service<TweenSystem>().ShakeRotation(transform(), 0.3f, {0, 0, 1}, 10, 90, true).SetLoops(-1);
}

void IUICard::StopShake() {
  // A killed shake can stop mid-swing, so the rotation is put back to identity afterwards.
  Engine::Get().Service<TweenSystem>().KillTarget(gameObject(), false);
  transform().SetLocalRotation(Quaternion::Identity());
}

bool IUICard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "AnimationFade", AnimationFade);
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "ImageOutline", ImageOutline);
  ReadSlot(fields, "ImageBg", ImageBg);
  ReadSlot(fields, "NoticeIcon", NoticeIcon);
  ReadSlot(fields, "GoLockFrame", GoLockFrame);
  ReadSlot(fields, "TextLockLevel", TextLockLevel);
  ReadSlot(fields, "Button", Button);
  isClickEnable = fields.Bool("isClickEnable", isClickEnable);
  isGrayScaleEnable = fields.Bool("isGrayScaleEnable", isGrayScaleEnable);
  isLockActive = fields.Bool("isLockActive", isLockActive);
  return fields.ok();
}

void IUICard::Awake() {
  UIWidget::Awake();
  BindClick(Button, [this] { OnFrameClick(); });
}

// --- UIBaseCard

BaseCardData* UIBaseCard::GetBaseCardData() const { return cardData; }

void UIBaseCard::OnEnter(BaseCardData* record) {
  // A record of another kind casts to null; ShowForRecord must then return false, because the
  // table lookup reads the key through this pointer.
  cardData = dynamic_cast<qm::CardData*>(record);
  if (!ShowForRecord(cardData)) return;
  TableCardData = TableData::GetTableCardData(cardData->Key);
  OnRefresh();
  OnReflashExist();
}

void UIBaseCard::OnRefresh() {
  IUICard::OnRefresh();
  if (!cardData) return;
  // The base has already drawn ownership, lock and notice, so without a table row only the
  // pictures and the cost are blanked.
  if (!TableCardData) {
    DrawBlank("Card", cardData->Key);
    if (Label* cost = TextCost.get()) cost->SetText("");
    return;
  }
  if (qm::Image* icon = ImageIcon.get()) {
    icon->SetSprite(isSkinView ? cardData->SpriteName() : TableCardData->sprite_name);
    // Sized after the sprite is set, since the native size comes from the new picture.
    icon->SetNativeSize();
  }
  if (Label* cost = TextCost.get()) cost->SetText(std::to_string(TableCardData->cost));
  if (qm::Image* outline = ImageOutline.get()) outline->SetSprite(ResourceSprites::SpriteCardOutlineName(TableCardData->grade_type));
  if (qm::Image* bg = ImageBg.get()) bg->SetSprite(ResourceSprites::SpriteCardBGName(TableCardData->grade_type));
}

bool UIBaseCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextCost", TextCost);
  isSkinView = fields.Bool("isSkinView", isSkinView);
  return IUICard::LoadFields(fields);
}

// --- UICard

void UICard::OnRefresh() {
  UIBaseCard::OnRefresh();
  if (!cardData) return;
  if (UICardProgress* progress = CardProgress.get()) {
    // The bar is filled directly instead of through its OnEnter, so ownership and isProgressActive
    // alone decide below whether it shows. Clearing addCount drops an offset left from earlier
    // use.
    progress->addCount = 0;
    progress->CardData = cardData;
    progress->OnRefresh();
    progress->gameObject().SetActive(IsOwned() && isProgressActive);
  }
  if (Label* trophy = TextTrophy.get()) trophy->SetText(std::to_string(cardData->trophy));
}

void UICard::OnReflashExist() {
  if (!cardData) return;
  const bool owned = IsOwned();
  if (!owned) {
    // The arena text needs the table row for its number; without a row, or when the arena is not
    // what locks the card, the general text is used.
    if (cardData->IsLockArena() && TableCardData)
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_31"), TableCardData->gain_arena));
    else
      SetLockText(Format(LocalizeManager::Localize("Localize_Common_32")));
  }
  // A notice mark hides the trophies even on an owned card with isTrophyActive on.
  GoTropyFrame.SetActive(owned && isTrophyActive && cardData->markType == eNoticeMarkType::None);
  GoMPFrame.SetActive(owned && isMPActive);
  const bool legend = owned && TableCardData && TableCardData->grade_type == eGradeType::Legend;
  GoLegendBG.SetActive(legend);
  GoLegendFrame.SetActive(legend);
  const float factor = cardData->IsBonusTrophy() ? 0 : 1;
  if (UiColorEffect* e = EffectCardTrophyBG.get()) e->SetFactor(factor);
  if (UiColorEffect* e = EffectCardTrophyIcon.get()) e->SetFactor(factor);
  // Each ownership redraw takes the equip mark off, so a deck screen must call SetDeckEquipActive
  // after OnEnter.
  GoEquip.SetActive(false);
}

void UICard::SetCardProgressActive(bool active) {
  isProgressActive = active;
  if (UICardProgress* progress = CardProgress.get()) progress->gameObject().SetActive(active);
}

void UICard::SetTrophyActive(bool active) {
  // Shown at once without testing ownership or the mark; OnReflashExist applies those tests again.
  isTrophyActive = active;
  GoTropyFrame.SetActive(active);
}

void UICard::SetMPActive(bool active) {
  isMPActive = active;
  GoMPFrame.SetActive(active);
}

void UICard::OnFrameClick() {
  if (!isClickEnable) return;
  if (cardData && cardData->markType != eNoticeMarkType::None) {
    // Cleared before the redraw, which reads markType for the notice, and before RenewalNotice, so
    // the tab's notice can take the cleared mark into account.
    cardData->markType = eNoticeMarkType::None;
    OnRefresh();
    GameData::RenewalNotice(eNoticeIconType::CardTab);
  }
  UIStateManager::Send("OnCardSelect", this);
}

bool UICard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "CardProgress", CardProgress);
  ReadSlot(fields, "EffectCardTrophyBG", EffectCardTrophyBG);
  ReadSlot(fields, "EffectCardTrophyIcon", EffectCardTrophyIcon);
  ReadSlot(fields, "GoMPFrame", GoMPFrame);
  ReadSlot(fields, "GoTropyFrame", GoTropyFrame);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "GoLegendBG", GoLegendBG);
  ReadSlot(fields, "GoLegendFrame", GoLegendFrame);
  ReadSlot(fields, "GoEquip", GoEquip);
  isProgressActive = fields.Bool("isProgressActive", isProgressActive);
  isTrophyActive = fields.Bool("isTrophyActive", isTrophyActive);
  isMPActive = fields.Bool("isMPActive", isMPActive);
  return UIBaseCard::LoadFields(fields);
}

// --- UICardSmall

void UICardSmall::OnFrameClick() { UIStateManager::Send("OnCardSelect", this); }

// --- UISpecialAbilityCard

bool UISpecialAbilityCard::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "Icon", Icon);
  return fields.ok();
}

}  // namespace qm
