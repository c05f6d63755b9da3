/*
 * Finds the lobby's widgets by stored paths, shows the model's numbers and turns taps into
 * messages. LoadFields has to run before Awake, which resolves the paths it stored, and Start then
 * hands the bound tabs to the selector group. OnEnter supplies the model; until then the number
 * refreshes do nothing. The gold, gem and experience counts write their progress back into the
 * model's prev fields, so the model, not the view, remembers which number was last on screen.
 */
#include "lobby/ui_lobby_view.h"

#include <cmath>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "engine/assets/fields.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/ui_lobby_challenge.h"
#include "lobby/ui_lobby_state.h"
#include "ui/notice_icon.h"
#include "ui/short_texts.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_popover.h"
#include "ui/ui_selector_group.h"
#include "ui/ui_state_manager.h"
#include "ui/zv_button.h"

namespace qm {

namespace {

// The position in this list is the contract: LoadFields stores the path of name i in paths_[i],
// and Awake reads fixed slots, with 5 for the group, 6 to 10 the tabs, 11 to 15 the panels and 16
// to 18 the buttons. It must hold kPaths names, and a name inserted in the middle shifts every
// slot after it.
constexpr const char* kNames[] = {"TextUserLevel", "TextUserExp", "TextGold", "TextGem", "ImageUserLevel",
                                  "ToggleGroup", "ToggleTabShop", "ToggleTabCard", "ToggleTabArena",
                                  "ToggleTabTavrendel", "ToggleTabChal", "ArenaView", "CardView", "ShopView",
                                  "TavrendelView", "ChallengeView", "ButtonGold", "ButtonGem", "ButtonLevel"};

void SetNumber(Ref<Label>& label, int value) {
  if (Label* l = label.Get()) l->SetText(std::to_string(value));
}

}  // namespace

bool UILobbyMainView::LoadFields(const Fields& fields) {
  for (int i = 0; i < kPaths; ++i) paths_[i] = fields.String(kNames[i]);
  return fields.ok();
}

void UILobbyMainView::Awake() {
  TextUserLevel = BindPath<Label>(*this, paths_[0], kNames[0]);
  TextUserExp = BindPath<Label>(*this, paths_[1], kNames[1]);
  TextGold = BindPath<Label>(*this, paths_[2], kNames[2]);
  TextGem = BindPath<Label>(*this, paths_[3], kNames[3]);
  ImageUserLevel = BindPath<RectTransform>(*this, paths_[4], kNames[4]);
  ToggleGroup = BindPath<UISelectorGroupMenuTab>(*this, paths_[5], kNames[5]);
  Ref<UIMenuTab>* tabs[] = {&ToggleTabShop, &ToggleTabCard, &ToggleTabArena, &ToggleTabTavrendel, &ToggleTabChal};
  // Runs parallel to `tabs` and to slots 6 to 10, so the three orders must change together: i = 2
  // binds slot 8, "ToggleTabArena", and gives its button OnArenaTab.
  const std::string_view tabMessages[] = {EventName::OnShopTab, EventName::OnCardTab, EventName::OnArenaTab,
                                          EventName::OnTavrendelTab, EventName::OnChallengeTab};
  for (int i = 0; i < 5; ++i) {
    *tabs[i] = BindPath<UIMenuTab>(*this, paths_[6 + i], kNames[6 + i]);
    // Each tab button asks the shell for its tab.
    if (UIMenuTab* tab = tabs[i]->Get())
      if (auto* button = tab->gameObject().GetComponent<ButtonEx>()) button->msg = std::string(tabMessages[i]);
  }
  ArenaView = BindPath<UILobbyArenaView>(*this, paths_[11], kNames[11]);
  CardView = BindPath<RectTransform>(*this, paths_[12], kNames[12]);
  ShopView = BindPath<RectTransform>(*this, paths_[13], kNames[13]);
  TavrendelView = BindPath<RectTransform>(*this, paths_[14], kNames[14]);
  ChallengeView = BindPath<RectTransform>(*this, paths_[15], kNames[15]);
  // The goods-bar buttons are in this view's own tree and die with it.
  auto bind = [this](int index, void (UILobbyMainView::*handler)()) {
    // A button that is not found gets no listener, and the other two are still bound.
    if (Ref<ButtonEx> button = BindPath<ButtonEx>(*this, paths_[index], kNames[index]); button.Get())
      button->onClick().AddListener([this, handler] { (this->*handler)(); });
  };
  bind(16, &UILobbyMainView::OnGoldClick);
  bind(17, &UILobbyMainView::OnGemClick);
  bind(18, &UILobbyMainView::OnLevelIconClick);
}

void UILobbyMainView::Start() {
  UISelectorGroupMenuTab* group = ToggleGroup.Get();
  if (!group) return;
  for (UIMenuTab* tab : {ToggleTabShop.Get(), ToggleTabCard.Get(), ToggleTabArena.Get(), ToggleTabTavrendel.Get(),
                         ToggleTabChal.Get()})
    if (tab) group->AddSelector(tab);
  // The arena is the starting tab, selected only after the tabs have joined the group.
  if (UIMenuTab* arena = ToggleTabArena.Get()) group->OnSelectForce(arena);
}

Component* UILobbyMainView::UserLevelImage() const { return ImageUserLevel.Get(); }

void UILobbyMainView::OnEnter(UILobbyModel& model) {
  Model = &model;
  OnRefesh();
}

void UILobbyMainView::OnRefesh() {
  OnReflashGold();
  OnReflashGem();
  OnReflashLevel();
  OnReflashExp();
}

void UILobbyMainView::OnReflashGold() {
  if (!Model) return;
  // The running tweener is passed back in, so the field keeps just the latest count. Each reported
  // value becomes the next starting point: if gold goes from 100 to 250 and a refresh comes while
  // 180 is shown, the new count is given 180 as its start, not 100. Model is tested again because
  // the callback runs later than the check above.
  goldTweener = UIManager::TweenGoods(goldTweener, Model->prevGold, Model->gold, [this](int v) {
    if (Model) Model->prevGold = v;
    SetNumber(TextGold, v);
  });
  // The count belongs to this view and ends with it.
  goldTweener.SetTarget(*this);
}

void UILobbyMainView::OnReflashGem() {
  if (!Model) return;
  gemTweener = UIManager::TweenGoods(gemTweener, Model->prevGem, Model->gem, [this](int v) {
    if (Model) Model->prevGem = v;
    SetNumber(TextGem, v);
  });
  gemTweener.SetTarget(*this);
}

void UILobbyMainView::OnReflashExp() {
  if (!Model) return;
  // Counts like gold and gems, but the label is a pair, so each step rebuilds the whole text and
  // reads the user's next-level need afresh.
  expTweener = UIManager::TweenGoods(expTweener, Model->prevExp, Model->exp, [this](int v) {
    if (Model) Model->prevExp = v;
    const UserData& user = Data::User();
    std::string next;
    if (user.IsMaxLevel()) {
      next = ShortTexts::Max();
    } else {
      const float need = user.GetNextLevelUserExp();
      // A whole need is printed as an integer, so 40 of 150.0 reads "40/150" without depending on
      // how Format prints floats; a fractional need keeps its fraction.
      next = need == std::floor(need) ? std::to_string(int64_t(need)) : Format("{0}", need);
    }
    if (Label* label = TextUserExp.Get()) label->SetText(Format("{0}/{1}", v, next));
  });
  expTweener.SetTarget(*this);
}

void UILobbyMainView::OnReflashLevel() {
  if (Model) SetNumber(TextUserLevel, Model->level);
}

// Brings the tab bar in line with a state the shell has entered, found by its runtime type. For
// null or a state that is none of the five, no tab is selected and the bar stays as it was.
void UILobbyMainView::OnReflashTab(UISubState_Base* state) {
  UISelectorGroupMenuTab* group = ToggleGroup.Get();
  UIMenuTab* tab = nullptr;
  if (dynamic_cast<UILobbyShopState*>(state)) tab = ToggleTabShop.Get();
  else if (dynamic_cast<UILobbyCardState*>(state)) tab = ToggleTabCard.Get();
  else if (dynamic_cast<UILobbyArenaState*>(state)) tab = ToggleTabArena.Get();
  else if (dynamic_cast<UILobbyTavrendelState*>(state)) tab = ToggleTabTavrendel.Get();
  else if (dynamic_cast<UILobbyChallengeState*>(state)) tab = ToggleTabChal.Get();
  if (group && tab) group->OnSelect(tab, true);
  ReflashTabState(state);
}

// Uses up the pending new-goods notice when the shop is the state shown; for other tabs it stays
// pending.
void UILobbyMainView::ReflashTabState(UISubState_Base* state) {
  if (!dynamic_cast<UILobbyShopState*>(state)) return;
  UserData& user = Data::User();
  if (user.noticeNewGoodsType == eShopType::Scroll)
    UIStateManager::Send("OnShopScrollScroll");
  else if (user.noticeNewGoodsType == eShopType::PersonalPackage)
    UIStateManager::Send("OnShopPersonalScroll");
  // Cleared for every type, also those with no scroll message, so the next visit to the shop does
  // not scroll again. This comes before the renewal so that the notice icon is worked out from the
  // cleared value.
  user.noticeNewGoodsType = eShopType::None;
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::NewShopGoods);
}

void UILobbyMainView::OnGoldClick() {
  // The tab request goes out before the scroll message, because the scroll concerns the shop's
  // content.
  UIStateManager::Send(EventName::OnShopTab);
  UIStateManager::Send("OnShopGoldScroll");
}

void UILobbyMainView::OnGemClick() {
  UIStateManager::Send(EventName::OnShopTab);
  UIStateManager::Send("OnShopGemScroll");
}

void UILobbyMainView::OnLevelIconClick() {
  // The tooltip text is a pattern whose two places are filled with two other localised strings, so
  // a translation has to keep both places.
  const std::string text = Format(LocalizeManager::Localize("Localize_ToolTip_11"), LocalizeManager::Localize("Localize_Common_36"),
                                  LocalizeManager::Localize("Localize_Common_37"));
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(text));
}

void UILobbyMainView::OnGoldIconClick() {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_ToolTip_12")));
}

void UILobbyMainView::OnGemIconClick() {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(LocalizeManager::Localize("Localize_ToolTip_13")));
}

}  // namespace qm
