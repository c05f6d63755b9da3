/*
 * Carries the player from a pretended opponent search through a countdown to the PvP battle. The
 * find state waits out the time its model drew, removes itself and opens the match popup; the
 * match state then counts its model down once a second and requests the battle scene at zero. Each
 * state keeps its pending wait in a task handle and stops it on exit, because the callbacks use
 * the state itself. The views just draw, taking both players from the shared game data.
 */
#include "popups/pvp_offers_settings/ui_pvp_match_popups.h"

#include "app/localize_manager.h"
#include "battle/flow/player_pvp_user_data.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/deck_data.h"
#include "data/game_data.h"
#include "engine/core/engine.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_wait.h"
#include "popups/pvp_offers_settings/nick_name_rules.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_unit_small_icon.h"

namespace qm {

namespace {

constexpr float kSearchMin = 1.5f, kSearchMax = 3.f;

// Gives null both for an empty pointer and for user data of another kind; DrawSide takes null as
// nothing to draw.
const PlayerPvPUserData* Side(const std::unique_ptr<PlayerUserData>& side) {
  return dynamic_cast<const PlayerPvPUserData*>(side.get());
}

}  // namespace

// --- Find opponent

void UIPvPFindOpponentPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Reset on each entry, since the end of the previous search left it true.
  IsPossibleClose = false;
  // Only the screen waits on it, so it comes from the cosmetic stream.
  Duration = Engine::Get().random(RandomStream::Cosmetic).Range(kSearchMin, kSearchMax);
}

bool UIPvPFindOpponentPopupView::LoadFields(const Fields& fields) {
  // Stores the field's name for Awake, which binds the label under the same name.
  fields_.Read(fields, {"TextTip"});
  return UIBasePopupView<UIPvPFindOpponentPopupModel>::LoadFields(fields);
}

void UIPvPFindOpponentPopupView::Awake() {
  UIBasePopupView<UIPvPFindOpponentPopupModel>::Awake();
  TextTip = fields_.Bind<Label>(*this, "TextTip");
}

void UIPvPFindOpponentPopupView::OnEnter(UIPvPFindOpponentPopupModel& model) {
  UIBasePopupView<UIPvPFindOpponentPopupModel>::OnEnter(model);
  if (Label* tip = TextTip.Get()) tip->SetText(Format("Tip :  " + LocalizeManager::LocalizeRandomTip(), {}));
}

void UIPvPFindOpponentPopupState::OnEnter() {
  UIPopupSubState<UIPvPFindOpponentPopupModel, UIPvPFindOpponentPopupView>::OnEnter();
  // The handle is kept so that OnExit can stop the wait. Without a model the search lasts the
  // minimum of 1.5 seconds.
  search_ = Util::WaitSecond(
      [this] {
        // The wait is over once this runs, so the handle is emptied first and an exit caused by
        // SelfRemove finds nothing to stop.
        search_ = {};
        // The state's IsPossibleClose refuses until this is set, so it comes before the removal.
        if (Model) Model->IsPossibleClose = true;
        // This popup goes, whatever lies over it, and the match takes its place.
        SelfRemove(true);
        UIStateManager::Send(EventName::OpenPvPMatchOpponentPopup);
      },
      Model ? Model->Duration : kSearchMin);
}

void UIPvPFindOpponentPopupState::OnExit() {
  // The callback captures this state; a wait left running would call into it after the popup has
  // closed and open the match popup anyway.
  if (search_.valid()) Engine::Get().tasks().Stop(search_);
  search_ = {};
  UIPopupSubState<UIPvPFindOpponentPopupModel, UIPvPFindOpponentPopupView>::OnExit();
}

// --- Match opponent

void UIPvPMatchOpponentPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Tick counts the model itself down, so each entry has to start again from 5.
  CountDownSec = kCountDownFrom;
}

bool UIPvPMatchOpponentPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"EmblemMine", "TextMineNickName", "TextMineTrophy", "EmblemEnemy", "TextEnemyNickName",
                        "TextEnemyTrophy", "TextCountDown"});
  fields_.ReadList(fields, "MineSmallIcons");
  // The spelling is part of the field name and must stay the same here, in Awake and in the loaded
  // data.
  fields_.ReadList(fields, "EnemyeSmallIcons");
  return UIBasePopupView<UIPvPMatchOpponentPopupModel>::LoadFields(fields);
}

void UIPvPMatchOpponentPopupView::Awake() {
  UIBasePopupView<UIPvPMatchOpponentPopupModel>::Awake();
  EmblemMine = fields_.Bind<UIEmblem>(*this, "EmblemMine");
  TextMineNickName = fields_.Bind<Label>(*this, "TextMineNickName");
  TextMineTrophy = fields_.Bind<Label>(*this, "TextMineTrophy");
  EmblemEnemy = fields_.Bind<UIEmblem>(*this, "EmblemEnemy");
  TextEnemyNickName = fields_.Bind<Label>(*this, "TextEnemyNickName");
  TextEnemyTrophy = fields_.Bind<Label>(*this, "TextEnemyTrophy");
  TextCountDown = fields_.Bind<Label>(*this, "TextCountDown");
  MineSmallIcons = fields_.BindList<UICharacterSmallIcon>(*this, "MineSmallIcons");
  EnemyeSmallIcons = fields_.BindList<UICharacterSmallIcon>(*this, "EnemyeSmallIcons");
}

void UIPvPMatchOpponentPopupView::OnEnter(UIPvPMatchOpponentPopupModel& model) {
  UIBasePopupView<UIPvPMatchOpponentPopupModel>::OnEnter(model);
  OnRefresh();
  // The count is drawn apart from OnRefresh, so a later refresh redraws the two sides and leaves
  // the countdown text alone.
  ShowCountDown(model.CountDownSec);
}

void UIPvPMatchOpponentPopupView::OnRefresh() {
  GameData& game = Data::Game();
  DrawSide(Side(game.PVPUserMineData), EmblemMine, TextMineNickName, TextMineTrophy, MineSmallIcons);
  DrawSide(Side(game.PVPUserEnemyData), EmblemEnemy, TextEnemyNickName, TextEnemyTrophy, EnemyeSmallIcons);
}

void UIPvPMatchOpponentPopupView::DrawSide(const PlayerPvPUserData* side, const Ref<UIEmblem>& emblem,
                                           const Ref<Label>& name, const Ref<Label>& trophy,
                                           const std::vector<Ref<UICharacterSmallIcon>>& icons) {
  // A missing side keeps whatever its widgets showed.
  if (!side) return;
  if (UIEmblem* e = emblem.Get()) e->OnEnter(side->emblemkey);
  // Names are typed by players: shown as written, never as markup.
  if (Label* n = name.Get()) NickNameRules::ShowNickName(*n, side->nickName);
  if (Label* t = trophy.Get()) t->SetText(std::to_string(side->pvpTrophy));
  const size_t keys = side->deckData ? side->deckData->keyList.size() : 0;
  // Stops at the shorter of the two lists: with 8 icons and 6 deck keys, the first 6 icons are
  // filled and the last 2 stay untouched. A side without a deck fills none.
  for (size_t i = 0; i < icons.size() && i < keys; ++i)
    if (UICharacterSmallIcon* icon = icons[i].Get()) icon->OnEnter(side->GetDeckCardData(int(i)));
}

void UIPvPMatchOpponentPopupView::ShowCountDown(int seconds) {
  Label* text = TextCountDown.Get();
  if (!text) return;
  text->SetText(seconds > 0 ? Format(LocalizeManager::Localize("Localize_Common_292"), seconds) : std::string());
}

void UIPvPMatchOpponentPopupState::OnEnter() {
  UIPopupSubState<UIPvPMatchOpponentPopupModel, UIPvPMatchOpponentPopupView>::OnEnter();
  // The first step runs at once, so the full count is handled on entry and not a second later.
  Tick();
}

// Each call shows the count and plans the next call, so at most one wait is pending. From 5 the
// steps fall at 0, 1, 2, 3 and 4 seconds showing 5 down to 1; at 5 seconds the text is emptied,
// the scene is requested and no further wait starts.
void UIPvPMatchOpponentPopupState::Tick() {
  countDown_ = {};
  if (!Model) return;
  if (Model->CountDownSec <= 0) {
    if (UIPvPMatchOpponentPopupView* view = View()) view->ShowCountDown(0);
    UIStateManager::Send(EventName::PvPScene);
    return;
  }
  if (UIPvPMatchOpponentPopupView* view = View()) view->ShowCountDown(Model->CountDownSec);
  // The wait runs on unscaled time, so a changed game speed does not stretch or shorten the count.
  countDown_ = Util::WaitSecond(
      [this] {
        if (Model) --Model->CountDownSec;
        Tick();
      },
      1.f, TaskSegment::Unscaled);
}

void UIPvPMatchOpponentPopupState::OnExit() {
  // Stops the pending step, which would otherwise keep counting and request the battle after the
  // popup is gone.
  if (countDown_.valid()) Engine::Get().tasks().Stop(countDown_);
  countDown_ = {};
  UIPopupSubState<UIPvPMatchOpponentPopupModel, UIPvPMatchOpponentPopupView>::OnExit();
}

}  // namespace qm
