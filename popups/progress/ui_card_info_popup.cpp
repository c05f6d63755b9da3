/*
 * Fills a popup with one card from the profile and turns its clicks into events. The state hands
 * the card to the model, and the view redraws from that model on entry, after a skin change and
 * after an upgrade. An upgrade click does not change the card itself: it starts a gold payment,
 * whose success sends an event, and on that event the state lets the model raise the card and then
 * has the view redraw. The stat rows come from a walk that may build temporary cards, which the
 * view keeps alive while the rows are read.
 */
#include "popups/progress/ui_card_info_popup.h"

#include <cmath>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "data/building_skin_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/localize_names.h"
#include "data/resource_sprites.h"
#include "data/skin_data.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "data/table_stat.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "services/log_parameter.h"
#include "services/purchase_manager.h"
#include "ui/localize_label.h"
#include "ui/short_texts.h"
#include "ui/ui_popover.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {
namespace {

constexpr std::string_view kScrollTag = "UICardInfoPopup.Scroll";
constexpr std::string_view kSkinScrollTag = "UICardInfoPopup.SkinScroll";

// This helper and the ones below skip a slot that yields null, so a template may leave out a
// label, image or button without breaking the refresh.
void SetText(const Slot<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}
template <class T>
void SetShown(const Slot<T>& slot, bool shown) {
  if (T* c = slot.get()) c->gameObject().SetActive(shown);
}
void SetButtonSprite(const Slot<Image>& image, eButtonSprite sprite) {
  if (Image* i = image.get()) i->SetSprite(ResourceManager::GetSprite(sprite));
}
void Toast(std::string_view key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}
// A question to the screens below: only an answer of true counts as yes.
bool Ask(std::string_view question) {
  // With no reply, or a reply of another type, the answer is false, so the click handlers refuse
  // by default. The type is tested before the cast reads the value.
  MessageHandle answer = UIStateManager::SendDontRemove(question, {});
  return answer && IsType<bool>(answer->OutParams) && Cast<bool>(answer->OutParams)->item1;
}
// Shared by the refresh, which colors the skin button, and the click handler, which refuses, so
// both go by the same condition.
bool SkinWorkshopBuilt() {
  const BuildingSkinData* workshop = Data::Game().BuildingSkinData();
  return workshop && workshop->IsExist();
}

}  // namespace

void UICardInfoPopupModel::OnEnter(qm::CardData* cardData) {
  CardData = cardData;
  // The flags are reset on entry so that an upgrade or a hidden Use button from an earlier showing
  // does not carry over.
  IsCardUpgrade = false;
  IsCardUse = true;
}

bool UICardInfoPopupModel::OnCardUpgrade() {
  if (!CardData) return false;
  // Read before the level goes up, because the cost and reward must be those of the level being
  // reached. Gold is not touched here: the click handler's payment has dealt with it before this
  // runs.
  std::unique_ptr<IBaseCardLevelData> next = CardData->GetNextLevelData();
  if (!next) return false;
  IsCardUpgrade = true;
  // The reward is cut toward zero, so 12.9 adds 12 exp.
  Data::User().AddExp(int(std::trunc(next->Reward())));
  CardData->cardCount -= next->CostCard();
  CardData->level += 1;
  return true;
}

bool UICardInfoPopupModel::IsDragFinger() const {
  const GameData& game = Data::Game();
  return game.IsTutorialComplete(eTutorialType::CardUpgrade) &&
         !game.IsSimpleTutorialComplete(eSimpleTutorialType::CardInfoDragFinger);
}

namespace {

// Gives a pointer into the table row, not a copy, and null when the card has no row or the row has
// no stat view. The rows built later point at these entries, so the table data has to outlive
// them.
const std::vector<StatViewEntry>* StatList(const CardData& card) {
  const TableCardData* row = card.TableCardData();
  return row && row->TableStatViewData ? &row->TableStatViewData->statList : nullptr;
}

// Fills slots from `start` on with the card's entries, entry 0 going to slot `start`. Take five
// slots and a list of a stat, a marker and another stat: slot 0 gets the first stat, the marker at
// index 1 starts the marked card at slot 1, and the marked card's three entries fill slots 1 to 3.
// The stat after the marker is not shown, since the walk returns after handing over.
void Walk(const CardData& card, int start, int slots, std::set<std::string, std::less<>>& met,
          std::vector<std::unique_ptr<CardData>>& made, std::vector<CardStatRow>& rows) {
  const std::vector<StatViewEntry>* list = StatList(card);
  if (!list) return;
  for (int i = 0; i < slots; ++i) {
    const int index = i - start;
    // Slots before the start belong to the card that held the marker and are left as they are.
    if (index < 0) continue;
    // The list ran out before the slots did. The remaining slots get no row from this card, and
    // the view leaves a slot without a row hidden.
    if (index >= int(list->size())) return;
    const StatViewEntry& entry = (*list)[size_t(index)];
    // All three conditions are needed for a handover. If the key was already met or names no card
    // in the game data, the code falls through and the entry becomes a row of its own.
    if (entry.statType == eStatType::None && !met.count(entry.nameKey) && Data::Game().GetCardData(entry.nameKey)) {
      auto marked = std::make_unique<CardData>(entry.nameKey);
      // The new card takes over the level of the card that marks it, so its stats and its
      // next-level gain are read at the level on display.
      marked->level = card.level;
      // Recorded before the recursion. Without it, two cards that mark each other would recurse
      // without end.
      met.insert(entry.nameKey);
      // This refers to the card object, not to the pointer holding it, so it stays valid after the
      // move and when `made` grows and relocates its pointers.
      const CardData& next = *marked;
      made.push_back(std::move(marked));
      // The marked card's entries take the slots from the marker's place on.
      Walk(next, index, slots, met, made, rows);
      return;
    }
    // Keeps one row per slot. A nested walk starts at the marker's index in its own list, which
    // can be a slot that is already filled, and then the later row wins.
    std::erase_if(rows, [i](const CardStatRow& r) { return r.slot == i; });
    rows.push_back({i, &card, &entry});
  }
}

}  // namespace

std::vector<CardStatRow> WalkCardStatRows(const CardData& card, int slots, std::vector<std::unique_ptr<CardData>>& made) {
  std::vector<CardStatRow> rows;
  // The shown card's own key counts as met from the start, so an entry naming that card is treated
  // as a plain row.
  std::set<std::string, std::less<>> met{card.Key};
  Walk(card, 0, slots, met, made, rows);
  return rows;
}

bool UICardInfoPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageCharacter", ImageCharacter);
  ReadSlot(fields, "TextTrophy", TextTrophy);
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextDesc", TextDesc);
  ReadSlot(fields, "TextCost", TextCost);
  ReadSlot(fields, "TextCardType", TextCardType);
  ReadSlot(fields, "TextCardGrade", TextCardGrade);
  ReadSlot(fields, "ImageCardGrade", ImageCardGrade);
  ReadSlot(fields, "ImageCardGradeLegendary", ImageCardGradeLegendary);
  ReadSlot(fields, "TextCharRole", TextCharRole);
  ReadSlot(fields, "CardProgress", CardProgress);
  ReadSlot(fields, "GoLockFrame", GoLockFrame);
  ReadSlot(fields, "ScrollRect", ScrollRect);
  ReadSlot(fields, "ScrollSnap", ScrollSnap);
  ReadSlot(fields, "VideoPlayer", VideoPlayer);
  ReadSlot(fields, "GoCharacterInfo", GoCharacterInfo);
  ReadSlot(fields, "TextCharSlingDesc", TextCharSlingDesc);
  ReadSlot(fields, "TextCharNormalDesc", TextCharNormalDesc);
  ReadSlot(fields, "GoSkillInfo", GoSkillInfo);
  ReadSlot(fields, "TextCharSkillDesc", TextCharSkillDesc);
  ReadSlot(fields, "GoAvailableFrame", GoAvailableFrame);
  ReadSlot(fields, "GoLevelUpButton", GoLevelUpButton);
  ReadSlot(fields, "GoLevelMaxButton", GoLevelMaxButton);
  ReadSlot(fields, "ImageUpgradeButtonBG", ImageUpgradeButtonBG);
  ReadSlot(fields, "TextUpgradeGoldCost", TextUpgradeGoldCost);
  ReadSlot(fields, "TextUpgradeExp", TextUpgradeExp);
  ReadSlot(fields, "GoNotAvailableFrame", GoNotAvailableFrame);
  ReadSlot(fields, "TextNotAvailable", TextNotAvailable);
  ReadSlot(fields, "ButtonUse", ButtonUse);
  ReadSlots(fields, "AbilityList", AbilityList);
  ReadSlot(fields, "EffectCardTrophy", EffectCardTrophy);
  ReadSlot(fields, "TextCardTrophy", TextCardTrophy);
  ReadSlot(fields, "GoFinger", GoFinger);
  ReadSlot(fields, "ImageEquipSkinButton", ImageEquipSkinButton);
  ReadSlot(fields, "TextEquipSkinName", TextEquipSkinName);
  ReadSlot(fields, "ButtonUpgrade", ButtonUpgrade);
  ReadSlot(fields, "ButtonClose", ButtonClose);
  ReadSlot(fields, "ButtonCardTrophyInfo", ButtonCardTrophyInfo);
  ReadSlot(fields, "ButtonSkin", ButtonSkin);
  ReadSlot(fields, "DescLinks", DescLinks);
  return UIBasePopupView<UICardInfoPopupModel>::LoadFields(fields);
}

// Slots are resolved before the handlers are bound, because binding silently skips a slot that
// yields null. The handlers are added here and not in OnEnter, so entering again does not add them
// twice.
void UICardInfoPopupView::Awake() {
  UIBasePopupView<UICardInfoPopupModel>::Awake();
  ResolveSlots();
  // The controls live in this view's own tree and die with it.
  auto bind = [](const Slot<Button>& slot, std::function<void()> handler) {
    if (Button* b = slot.get()) b->onClick().AddListener(std::move(handler));
  };
  bind(ButtonUpgrade, [this] { OnUpgradeClick(); });
  bind(ButtonUse, [this] { OnUseClick(); });
  bind(ButtonClose, [this] { OnCloseClick(); });
  bind(ButtonCardTrophyInfo, [this] { OnCardTrophyInfoClick(); });
  bind(ButtonSkin, [this] { OnSkinButtonClick(); });
  if (TextLinkReceiver* links = DescLinks.get())
    links->Event.AddListener([this](const std::string& token) { OnDescLinkClick(token); });
}

void UICardInfoPopupView::OnEnter(UICardInfoPopupModel& model) {
  UIBasePopupView<UICardInfoPopupModel>::OnEnter(model);
  TaskOptions options{TaskSegment::Scaled, std::string(kScrollTag), &gameObject()};
  // A reset left from an earlier entry is stopped first, so two of them cannot run side by side.
  // The new one waits two frames, which places it after the OnRefresh at the end of this method.
  Engine::Get().tasks().StopOwnerTag(gameObject(), kScrollTag);
  Engine::Get().tasks().Start(Routine{}.WaitFrames(2).Do([this] {
    if (qm::ScrollRect* scroll = ScrollRect.get()) scroll->SetHorizontalNormalizedPosition(0);
  }),
                              options);
  if (qm::ScrollSnap* snap = ScrollSnap.get()) {
    snap->Init();
    // The page listener is added just while the swipe hint is still due. Once the hint is done,
    // page changes need no handling here.
    if (model.IsDragFinger()) {
      panelListener_ = snap->onPanelChanged().AddListener([this](int) { OnPanelChanged(); });
      listening_ = true;
    }
  }
  OnRefresh();
}

void UICardInfoPopupView::OnExit() {
  if (qm::ScrollSnap* snap = ScrollSnap.get()) {
    // Listeners go before the jump back to the first page, so that jump cannot reach
    // OnPanelChanged and be taken for a swipe by the player.
    snap->onPanelChanged().RemoveAllListeners();
    snap->GoToPanel(0, false);
  }
  listening_ = false;
  if (qm::ScrollRect* scroll = ScrollRect.get()) scroll->SetHorizontalNormalizedPosition(0);
  if (UIVideoPlayer* video = VideoPlayer.get()) video->StopVideo();
  // The temporary cards are needed just while the stat rows are being filled, so they can go once
  // the popup exits.
  madeCards_.clear();
}

// Completes the swipe hint on the last page. With three panels, indexes 0 and 1 return early and
// index 2 sets the flag. IsDragFinger is then false, so a later OnRefresh does not bring the
// finger back.
void UICardInfoPopupView::OnPanelChanged() {
  qm::ScrollSnap* snap = ScrollSnap.get();
  if (!snap || snap->currentPanel() < snap->panelCount() - 1) return;
  Data::Game().SetSimpleTutorialComplete(eSimpleTutorialType::CardInfoDragFinger);
  GoFinger.SetActive(false);
}

Color UICardInfoPopupView::GradeColor(eGradeType grade) {
  switch (grade) {
    case eGradeType::Normal: return Color::FromRgba8(216, 217, 229);
    case eGradeType::Rare: return Color::FromRgba8(255, 183, 58);
    case eGradeType::Unique: return Color::FromRgba8(219, 92, 255);
    // A card without a table row comes here as grade None and gets a white badge.
    default: return Color::White();
  }
}

void UICardInfoPopupView::SetGradeImageColor(eGradeType grade) {
  if (Image* badge = ImageCardGrade.get()) badge->SetColor(GradeColor(grade));
}

// Redraws the whole popup from the model and may run many times while it is open. For that reason
// the optional parts are set both ways, shown or hidden, filled or blank; setting one way alone
// would leave the previous state on screen. A missing table row blanks the texts but does not stop
// the refresh.
void UICardInfoPopupView::OnRefresh() {
  if (!Model || !Model->CardData) return;
  CardData& card = *Model->CardData;
  const TableCardData* row = card.TableCardData();
  // The card key is part of the warning's own key, so separate cards are reported separately while
  // repeated refreshes of one card do not flood the log.
  if (!row) Log::WarnOnce("card_info." + card.Key, "Card info: no Card row \"" + card.Key + "\"");

  if (UIVideoPlayer* video = VideoPlayer.get()) {
    std::string clip = row && ResourceManager::IsValid()
                           ? ResourceManager::Instance()->GetResourceVideoClip(row->video_clip_key)
                           : std::string();
    // Without a clip the player is hidden rather than shown as an empty frame.
    video->gameObject().SetActive(!clip.empty());
    if (!clip.empty()) {
      video->SetClip(clip);
      video->PlayVideo();
    }
  }
  GoFinger.SetActive(Model->IsDragFinger());
  if (UICardProgress* progress = CardProgress.get()) {
    progress->addCount = 0;
    progress->CardData = &card;
    progress->OnRefresh();
  }
  SetText(TextTrophy, Format("{0}", card.trophy));
  SetText(TextCardTrophy, Format("{0}", card.trophy));
  SetText(TextName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  SetText(TextDesc, row ? LocalizeManager::Localize(row->desc_key) : std::string());
  SetText(TextCost, row ? Format("{0}", row->cost) : std::string());
  SetText(TextCardType, row ? LocalizeNames::Localize(row->card_type) : std::string());
  SetText(TextCardGrade, row ? LocalizeNames::Localize(row->grade_type) : std::string());
  SetText(TextCharRole, row ? LocalizeNames::Localize(row->role_type) : std::string());
  const eGradeType grade = row ? row->grade_type : eGradeType::None;
  // The two badges exclude each other: Legend shows its own, and other grades, None included,
  // share the tinted one.
  SetShown(ImageCardGrade, grade != eGradeType::Legend);
  SetShown(ImageCardGradeLegendary, grade == eGradeType::Legend);
  if (grade != eGradeType::Legend) SetGradeImageColor(grade);
  if (Image* picture = ImageCharacter.get()) {
    picture->SetSprite(ResourceManager::GetSprite(card.SpriteName()));
    // Called after the sprite is set, because the native size is taken from the current sprite.
    picture->SetNativeSize();
  }
  const eCardType type = row ? row->card_type : eCardType::None;
  // With another card type, or without a row, both sections stay hidden.
  GoCharacterInfo.SetActive(type == eCardType::Character);
  GoSkillInfo.SetActive(type == eCardType::Skill);

  const bool owned = card.IsExist();
  if (!owned) {
    // The arena text needs the row for its arena number, so a locked card without a row falls back
    // to the general text.
    SetText(TextNotAvailable, card.IsLockArena() && row
                                  ? Format(LocalizeManager::Localize("Localize_Common_31"), row->gain_arena)
                                  : LocalizeManager::Localize("Localize_Common_32"));
  }
  SetShown(CardProgress, owned);
  GoAvailableFrame.SetActive(owned);
  GoLockFrame.SetActive(!owned);
  GoNotAvailableFrame.SetActive(!owned);

  // The kind-specific texts are looked up by the row's card_key, not by the card's own Key.
  if (row && type == eCardType::Skill) OnReflashSkill(row->card_key);
  if (row && type == eCardType::Character) OnReflashCharacter(row->card_key);
  if (UiColorEffect* effect = EffectCardTrophy.get()) effect->SetFactor(card.IsBonusTrophy() ? 0.f : 1.f);

  // Uses the same two conditions as OnSkinButtonClick, so green means a click opens the skin
  // popup. Gray changes the sprite alone: a click still goes through and gets a toast telling
  // which condition failed.
  const bool skins = SkinWorkshopBuilt() && card.IsSkin();
  SetButtonSprite(ImageEquipSkinButton, skins ? eButtonSprite::Green : eButtonSprite::Gray);
  const SkinData* skin = card.GetSkinData();
  // Both the skin and its table row can be missing. Either case shows the general text instead of
  // a skin name.
  const TableSkinData* skinRow = skin ? skin->TableSkinData() : nullptr;
  SetText(TextEquipSkinName, skinRow ? Format(LocalizeManager::Localize("Localize_Common_201"),
                                              LocalizeManager::Localize(skinRow->name_key))
                                     : LocalizeManager::Localize("Localize_Common_200"));
  // This method and the next read Model->CardData without a check and rely on the test at the top
  // of OnRefresh.
  OnReflashStatAbility();
  OnReflashButton();
}

void UICardInfoPopupView::OnReflashCharacter(const std::string& key) {
  const TableCharacterData* row = TableData::GetTableCharacterData(key);
  if (!row) return;
  SetText(TextCharSlingDesc, LocalizeManager::Localize(row->sling_ability_desc_localize_key));
  SetText(TextCharNormalDesc, LocalizeManager::Localize(row->battle_ability_desc_localize_key));
}

void UICardInfoPopupView::OnReflashSkill(const std::string& key) {
  const TableSkillData* row = TableData::GetTableSkillData(key);
  SetText(TextCharSkillDesc, row ? LocalizeManager::Localize(row->skill_effect_desc_localize_key) : std::string());
}

void UICardInfoPopupView::OnReflashStatAbility() {
  // All rows are hidden first because the walk may return fewer rows than there are slots. After
  // this, just the slots that got a row are turned on again.
  for (Slot<UIAbility>& row : AbilityList) SetShown(row, false);
  // Cards from the previous refresh are dropped before the walk builds new ones. The rows point
  // into this vector, so it must not be cleared while the loop below runs.
  madeCards_.clear();
  for (const CardStatRow& stat : WalkCardStatRows(*Model->CardData, int(AbilityList.size()), madeCards_))
    if (UIAbility* row = AbilityList[size_t(stat.slot)].get()) ShowRow(*row, stat);
}

void UICardInfoPopupView::ShowRow(UIAbility& row, const CardStatRow& stat) {
  row.gameObject().SetActive(true);
  const StatViewEntry& entry = *stat.entry;
  const std::string icon(ResourceSprites::SpriteName(entry.statType));
  row.SetIcon(icon);
  // A stat without a picture shows no icon rather than a blank square.
  if (row.ImageIcon) row.ImageIcon->gameObject().SetActive(!icon.empty() && ResourceManager::GetSprite(icon));
  row.SetName(LocalizeManager::Localize(entry.nameKey));
  // Stats are read from the row's own card, which for a marked entry is the temporary card and not
  // the one in the popup's title.
  const float current = stat.card->GetStat(entry.statType);
  row.SetValue(entry.statType, current, entry.expressionType, entry.expressionValue);
  // The gain is the next level's stat minus the current one: 120 now and 132 next gives 12.
  const float increase = stat.card->GetNextStat(entry.statType) - current;
  // At max level a gain of zero or less is passed as 0, so a next-level stat lower than the
  // current one does not show up as a loss. Below max level the difference is passed on unchanged,
  // even when negative.
  row.SetIncreaceValue(increase > 0 || !stat.card->IsMaxLevel() ? increase : 0.f, entry.expressionType);
  // Goes by the raw difference, not the clamped value, so the info mark appears wherever the next
  // level brings no gain.
  row.SetInfoActive(increase <= 0);
}

void UICardInfoPopupView::OnReflashButton() {
  const CardData& card = *Model->CardData;
  // The next level is not looked up at max level, so a null here below max level means its row is
  // missing. Both cases show the max button, but the second is also logged.
  std::unique_ptr<IBaseCardLevelData> next = card.IsMaxLevel() ? nullptr : card.GetNextLevelData();
  if (!next) {
    if (!card.IsMaxLevel()) Log::WarnOnce("card_info.level." + card.Key, "Card info: no next level row for \"" + card.Key + "\"");
    GoLevelUpButton.SetActive(false);
    GoLevelMaxButton.SetActive(true);
    SetText(TextUpgradeGoldCost, ShortTexts::Max());
    SetText(TextUpgradeExp, ShortTexts::Max());
    SetButtonSprite(ImageUpgradeButtonBG, eButtonSprite::Gray);
  } else {
    GoLevelUpButton.SetActive(true);
    GoLevelMaxButton.SetActive(false);
    SetText(TextUpgradeGoldCost, Format("{0}", next->CostGoods()));
    SetText(TextUpgradeExp, Format("{0}", next->Reward()));
    // Gold and card copies must both suffice. With a cost of 500 gold and 20 copies, holding 600
    // gold and 15 copies gives the gray sprite. The button stays clickable, and OnUpgradeClick
    // deals with what is lacking.
    const bool affordable = Data::User().gold >= next->CostGoods() && card.cardCount >= next->CostCard();
    SetButtonSprite(ImageUpgradeButtonBG, affordable ? eButtonSprite::Yellow : eButtonSprite::Gray);
  }
  SetShown(ButtonUse, Model->IsCardUse && !card.IsEquip());
}

// Checks run from the screen's consent through the next level to the card copies, and the first
// failure shows its toast and stops. Gold comes last and is left to the payment step, which is
// told to lead to the shop when it is short.
void UICardInfoPopupView::OnUpgradeClick() {
  if (!Model || !Model->CardData) return;
  CardData* card = Model->CardData;
  if (!Ask(EventName::OnCheckCardUpgrade)) return Toast("Localize_Toast_9");
  std::unique_ptr<IBaseCardLevelData> next = card->IsMaxLevel() ? nullptr : card->GetNextLevelData();
  // A level without its row is as far as the card goes: nothing is charged.
  if (!next) return Toast("Localize_Toast_10");
  // Copies are checked before paying because the payment covers gold alone, and the model later
  // subtracts the copies without a check of its own.
  if (card->cardCount < next->CostCard()) return Toast("Localize_Toast_11");
  const TableCardData* row = card->TableCardData();
  // The record is filled before payment, so it carries the level the card had before the upgrade.
  LogRecord record = LogData::Create("LogEvent_Spend_Currency_Gold_CardUpgrade");
  record->SetParameters({LogParameter<>::Create("LogParameter_CardName", std::string_view(row ? row->name : card->Key)),
                         LogParameter<>::Create("LogParameter_CardGrade", EnumName(card->GradeType())),
                         LogParameter<>::Create("LogParameter_CardLevel", int64_t(card->level))});
  // The callback captures the card and not the view, so it does not need the view to be alive when
  // the result arrives. On any result other than success no event is sent, and the card keeps its
  // level and copies.
  PurchaseManager::Instance().OnGoldPurchase(
      float(next->CostGoods()),
      [card](eResult result) {
        if (result == eResult::Success) UIStateManager::Send(EventName::OnCardUpgrade, card);
      },
      std::move(record), ePurchaseLackType::GoToShop);
}

void UICardInfoPopupView::OnUseClick() {
  if (!Model || !Model->CardData) return;
  if (!Ask(EventName::OnCheckCardUse)) return Toast("Localize_Toast_12");
  // The popup is not closed here. The state removes it when this same event reaches its OnEvent.
  UIStateManager::Send(EventName::OnCardUse, Model->CardData);
}

void UICardInfoPopupView::OnCloseClick() { UIStateManager::Send(EventName::ClosePopup); }

void UICardInfoPopupView::OnDescLinkClick(const std::string& token) {
  // The link's token is itself the text key, so a new link in a description needs no code here.
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize(token)));
}

void UICardInfoPopupView::OnCardTrophyInfoClick() {
  const int limit = TableData::GetDefineInt("DefineValue_CARD_TROPHY_BONUS_LIMIT");
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(Format(LocalizeManager::Localize("Localize_ToolTip_16"), limit)));
}

void UICardInfoPopupView::OnSkinButtonClick() {
  if (!Model || !Model->CardData) return;
  if (!SkinWorkshopBuilt()) return Toast("Localize_Toast_48");
  if (!Model->CardData->IsSkin()) return Toast("Localize_Toast_59");
  UIStateManager::Send(EventName::OpenTavrendelSkinPopup);
  // The key is copied because the task runs a frame later and must not reach back into this view
  // or its model.
  std::string key = Model->CardData->Key;
  // The wait gives the popup opened just above a frame to come up before it is told where to
  // scroll. The task has no owner, so it is not tied to this view's object.
  Engine::Get().tasks().Start(Routine{}.WaitFrames(1).Do([key] { UIStateManager::Send(EventName::OnSkinTabScroll, key); }),
                              TaskOptions{TaskSegment::Scaled, std::string(kSkinScrollTag)});
}

void UICardInfoPopupState::OnEnterModel() {
  UIPopupSubState<UICardInfoPopupModel, UICardInfoPopupView>::OnEnterModel();
  // With parameters of another type the card stays null. The view then draws nothing, and the
  // card-related clicks return at once.
  qm::CardData* card = nullptr;
  if (IsType<qm::CardData*>(StateParams)) card = Cast<qm::CardData*>(StateParams)->item1;
  Model->OnEnter(card);
}

void UICardInfoPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UICardInfoPopupModel, UICardInfoPopupView>::OnEvent(msg);
  if (!Model) return;
  UICardInfoPopupView* view = View();
  if (msg.Msg == EventName::OnSkinEquip || msg.Msg == EventName::OnSkinUnEquip) {
    if (view) view->OnRefresh();
  } else if (msg.Msg == EventName::OnCardUpgrade) {
    // Only the card this popup shows; another card's upgrade is not ours to raise.
    if (!IsType<qm::CardData*>(msg.InParams) || Cast<qm::CardData*>(msg.InParams)->item1 != Model->CardData) return;
    // The model goes first so that the redraw shows the new level. The upgrade is applied even
    // when there is no view, and a refused one causes no redraw.
    if (Model->OnCardUpgrade() && view) view->OnRefresh();
  } else if (msg.Msg == EventName::OnCardUse) {
    SelfRemove(false);
  } else if (msg.Msg == EventName::OnCardInfoPopupUseButtonEnable) {
    if (!IsType<bool>(msg.InParams)) return;
    // Kept in the model as well as applied below, so a later OnRefresh still knows the setting.
    Model->IsCardUse = Cast<bool>(msg.InParams)->item1;
    if (view && view->ButtonUse) view->ButtonUse->gameObject().SetActive(Model->IsCardUse);
  }
}

void UICardInfoPopupState::OnExit() {
  // Both values are copied before the base exit, so what it does to the model cannot affect the
  // event below.
  const bool upgraded = Model && Model->IsCardUpgrade;
  qm::CardData* card = Model ? Model->CardData : nullptr;
  UIPopupSubState<UICardInfoPopupModel, UICardInfoPopupView>::OnExit();
  // Cleared so that a second exit does not report the same upgrade again. Three upgrades in one
  // showing still give a single event, sent after the base exit has run.
  if (Model) Model->IsCardUpgrade = false;
  if (upgraded) UIStateManager::Send(EventName::OnCardUpgradeComplete, card);
}

}  // namespace qm
