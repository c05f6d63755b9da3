/*
 * Settles a PvP battle on screen: it works out and hands over the win's gold, plays the win and
 * defeat reveals, and turns a confirmed surrender into the failed-stage event. On entry the win
 * model takes its gold from the committed result, or else from the current tier's row, and rolls
 * the video offer's rate. The plain confirm and a watched video both end in TakeReward, which
 * opens the reward popup, and closing that popup leads to the lobby. The defeat shows the written
 * crown change and uses the shared reveal without its card steps.
 */
#include "battle/flow/ui/ui_game_pvp_result_popup.h"

#include <algorithm>
#include <memory>

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "battle/flow/ui/ui_button_binding.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/reward_commit.h"
#include "data/saturate.h"
#include "data/pvp_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "foundation/util_chance.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/purchase_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

using State = UIBaseGameClearPopupParts::State;

}  // namespace

// --- the win ---

void UIGamePvPWinPopupModel::OnEnter(PopupCallback callback) {
  UIBaseGameClearPopupModel::OnEnter(std::move(callback));
  // The list and the flag start afresh, so a model that is entered again carries over neither old
  // gold nor a spent claim.
  RewardDataList.clear();
  IsRewardTaken = false;
  // A function set before entry is kept; only an empty one gets the ad purchase.
  if (!ShowRewardedVideo) {
    ShowRewardedVideo = [](std::function<void(eResult)> done) {
      PurchaseManager::Instance().OnAdsPurchase(std::move(done), LogData::Create("LogEvent_Watch_AD_RV_PvPDeckChange"));
    };
  }
  // A committed result shows the gold it granted.
  if (const BattleResultRecord& result = Data::Game().BattleResult; result.committed) {
    // A committed win without a reward leaves the list empty, so GetRewardData gives null and the
    // confirm button goes straight to the lobby.
    if (!result.reward) return;
    RewardDataList.push_back(result.reward->reward);
  } else {
    PvPData* tier = Data::Game().GetCurrentPvPData();
    const TablePvPTierData* row = tier ? tier->TablePvPTierData() : nullptr;
    // Without a tier or its table row there is no gold either, and the list stays empty in the
    // same way.
    if (!row) return;
    RewardDataList.emplace_back(eRewardType::Gold, float(row->reward_gold), std::string(), eRewardCondition::Arena);
  }
  // Rolled once per entry and kept in the model, so a refresh shows the same offer and the video
  // pays the rate that was shown. An entry without gold returns before this point and rolls
  // nothing.
  if (Util::IsProbability01(RandomStream::Game, TableData::GetDefineValue("DefineValue_PVP_WIN_REWARD_GOLD_PROBAILITY"))) {
    IsNormalGoldMulti = true;
    GoldMultiRate = TableData::GetDefineValue("DefineValue_PVP_WIN_GOLD_NORMAL_RATE");
  } else {
    IsNormalGoldMulti = false;
    GoldMultiRate = TableData::GetDefineValue("DefineValue_PVP_WIN_GOLD_SPECIAL_RATE");
  }
}

int UIGamePvPWinPopupModel::Star() const { return Data::Game().PvPStar; }

int UIGamePvPWinPopupModel::Trophy() const { return Data::Game().PvPTropy; }

int UIGamePvPWinPopupModel::GetBonusCrown() const {
  const int streak = Data::User().GetPvPContinueWin();
  // OnRefresh hides the streak line when this gives 0.
  if (streak < 1) return 0;
  return streak * TableData::GetDefineInt("DefineValue_PVP_CONTINUE_WIN_ADD_CROWN");
}

// The pointer leads into RewardDataList: it holds until the list next changes, and a write through
// it changes the stored reward.
RewardData* UIGamePvPWinPopupModel::GetRewardData() { return RewardDataList.empty() ? nullptr : &RewardDataList.front(); }

RewardData* UIGamePvPWinPopupModel::GetRewardMultiGoldData() {
  RewardData* reward = GetRewardData();
  // The rate is applied in place, so each call multiplies again: 100 at a rate of 3 becomes 300,
  // then 900. Call it only when the result is taken at once.
  if (reward) reward->amount *= GoldMultiRate;
  return reward;
}

bool UIGamePvPWinPopupView::LoadFields(const Fields& fields) {
  const char* names[6] = {"GoContinueWin",   "TextContinueWin",       "GoAdsNormalGold",
                          "GoAdsSpecialGold", "TextAdsNormalGoldRate", "TextAdsSpecialGoldRate"};
  // Awake reads paths_ by index, so the order of these names must match the order of its binds.
  // The same holds for buttonPaths_ below.
  for (int i = 0; i < 6; ++i) paths_[i] = fields.String(names[i]);
  const char* buttons[4] = {"ButtonSkip", "ButtonConfirm", "ButtonAdsNormal", "ButtonAdsSpecial"};
  for (int i = 0; i < 4; ++i) buttonPaths_[i] = fields.String(buttons[i]);
  return UIBaseGameClearPopupView<UIGamePvPWinPopupModel>::LoadFields(fields);
}

void UIGamePvPWinPopupView::Awake() {
  UIBaseGameClearPopupView<UIGamePvPWinPopupModel>::Awake();
  GoContinueWin = BindPath<Transform>(*this, paths_[0], "GoContinueWin");
  TextContinueWin = BindPath<Label>(*this, paths_[1], "TextContinueWin");
  GoAdsNormalGold = BindPath<Transform>(*this, paths_[2], "GoAdsNormalGold");
  GoAdsSpecialGold = BindPath<Transform>(*this, paths_[3], "GoAdsSpecialGold");
  TextAdsNormalGoldRate = BindPath<Label>(*this, paths_[4], "TextAdsNormalGoldRate");
  TextAdsSpecialGoldRate = BindPath<Label>(*this, paths_[5], "TextAdsSpecialGoldRate");
  // The buttons live in this view's own tree and die with it.
  BindClick(*this, buttonPaths_[0], "ButtonSkip", [this] { OnSkipClick(); });
  BindClick(*this, buttonPaths_[1], "ButtonConfirm", [this] { OnConfirmClick(); });
  // Both offer buttons run one handler, because the rate comes from the model and not from the
  // button that was tapped.
  BindClick(*this, buttonPaths_[2], "ButtonAdsNormal", [this] { OnOpenBoxClick(); });
  BindClick(*this, buttonPaths_[3], "ButtonAdsSpecial", [this] { OnOpenBoxClick(); });
}

void UIGamePvPWinPopupView::OnEnter(UIGamePvPWinPopupModel& model) {
  UIBaseGameClearPopupView<UIGamePvPWinPopupModel>::OnEnter(model);
  OnRefresh();
  // The offer is logged on entry and not in OnRefresh, so a refresh does not count it as seen
  // again.
  std::unique_ptr<LogData> offer = LogData::Create("LogEvent_Encounter_AD_RV_PvPDeckChange");
  LogManager::SendEventADImpression(offer.get());
}

void UIGamePvPWinPopupView::OnRefresh() {
  UIBaseGameClearPopupView<UIGamePvPWinPopupModel>::OnRefresh();
  if (!Model) return;
  // These follow the base refresh, so hiding the two shared buttons has the last word.
  SetShown(Parts.GoConfirmButton, false);
  SetShown(Parts.GoOpenBoxButton, false);
  const int crowns = Model->GetBonusCrown();
  SetShown(GoContinueWin, crowns > 0);
  if (crowns > 0)
    if (Label* text = TextContinueWin.Get())
      text->SetText(Format(LocalizeManager::Localize("Localize_Common_289"), Data::User().GetPvPContinueWin(), crowns));
  // Exactly one of the two offers shows. Both labels still get the rate, so the text is right
  // whichever it is.
  SetShown(GoAdsNormalGold, Model->IsNormalGoldMulti);
  SetShown(GoAdsSpecialGold, !Model->IsNormalGoldMulti);
  const std::string rate = Format("X{0}", Model->GoldMultiRate);
  for (const Ref<Label>& text : {TextAdsNormalGoldRate, TextAdsSpecialGoldRate})
    if (Label* label = text.Get()) label->SetText(rate);
}

Routine UIGamePvPWinPopupView::Cor_Anim() {
  Routine r;
  // OnSkipClick tests the states in the order of these steps, so a step added or moved here needs
  // the same change there.
  Parts.CorCastle(r, *Model);
  Parts.CorTrophy(r, *Model, keyAnimationPaperName_1);
  Parts.CorRewardBox(r, *Model, keyAnimationPaperName_2);
  Parts.CorComplete(r, *Model);
  return r;
}

void UIGamePvPWinPopupView::OnSkipClick() {
  if (!Model || Model->AnimaionState == State::Complete) return;
  // The running reveal is stopped before the parts are set to their ends, or both would drive the
  // same parts.
  ResultReveal::Stop(Parts.reveal);
  if (Model->AnimaionState == State::None) Parts.SkipCastle();
  if (Model->IsAtMost(State::Castle)) Parts.SkipTrophy(*Model);
  if (Model->IsAtMost(State::BonusTrophy)) Parts.SkipRewardBox(keyAnimationPaperName_2);
  Parts.SkipComplete(*Model, gameObject());
}

void UIGamePvPWinPopupView::TakeReward(RewardData* reward) {
  // Marked before anything is sent, so a second tap or a late video finds the gold already taken.
  Model->IsRewardTaken = true;
  reward->SetRewardTiming(eRewardTiming::PvPWinReward);
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  GameData& game = Data::Game();
  const BattleResultRecord& result = game.BattleResult;
  // While nothing is committed, the popup gets a plain copy of the reward. A committed win goes
  // out as a GrantedReward further down, because its gold has been paid.
  if (!result.committed || !result.reward) {
    UIStateManager::Send(EventName::OpenRewardPopup, RewardData(*reward), PopupCallback());
    return;
  }
  // The win's gold is in the profile already; a watched video adds only what
  // it multiplies on top, saved before the reveal shows the whole.
  const int extra = TruncToInt(reward->amount) - TruncToInt(result.reward->reward.amount);
  // Both amounts are cut to whole numbers before the subtraction, so the two grants add up to the
  // whole: 105 at a rate of 1.5 is 157.5, which leaves 157 - 105 = 52 to add. The plain confirm
  // has not changed the amount, so it gives 0 and commits nothing.
  if (extra > 0) {
    RewardData more(eRewardType::Gold, float(extra), std::string(), eRewardCondition::Arena);
    more.SetRewardTiming(eRewardTiming::PvPWinReward);
    CommitReward(game, more);
    game.SaveNow();
  }
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{*reward}, std::shared_ptr<LogData>(), PopupCallback());
}

void UIGamePvPWinPopupView::OnConfirmClick() {
  if (!Model || Model->IsRewardTaken) return;
  RewardData* reward = Model->GetRewardData();
  if (!reward) {
    // No tier, no gold: the only button left still leads out of the battle.
    Model->IsRewardTaken = true;
    // No reward popup opens on this path, so there is no CloseRewardPopup event to lead to the
    // lobby, and the scene change is sent from here.
    UIStateManager::Send(EventName::LobbyScene);
    return;
  }
  TakeReward(reward);
}

void UIGamePvPWinPopupView::OnOpenBoxClick() {
  if (!Model || Model->IsRewardTaken || !Model->ShowRewardedVideo) return;
  // The video reports back through a callback, by which time the view may be gone. The Ref then
  // gives null, where a captured this would dangle.
  Ref<UIGamePvPWinPopupView> self(this);
  Model->ShowRewardedVideo([self](eResult result) {
    UIGamePvPWinPopupView* view = self.Get();
    // A second video finishing after the first was paid gives nothing more.
    if (result != eResult::Success || !view || !view->Model || view->Model->IsRewardTaken) return;
    // Multiplied only after every check has passed, so a failed or late video leaves the stored
    // gold at its plain amount.
    if (RewardData* reward = view->Model->GetRewardMultiGoldData()) view->TakeReward(reward);
  });
}

void UIGamePvPWinPopupState::OnEvent(EventMessage& msg) {
  UIBaseGameClearPopupState<UIGamePvPWinPopupModel, UIGamePvPWinPopupView>::OnEvent(msg);
  // The lobby waits for this event so that the player sees the reward popup that TakeReward opened
  // before the scene changes.
  if (msg.Msg == EventName::CloseRewardPopup) UIStateManager::Send(EventName::LobbyScene);
}

// --- the defeat ---

int UIGamePvPLosePopupModel::Trophy() const { return Data::User().pvpTrophy; }

int UIGamePvPLosePopupModel::SubTrophy() const { return TableData::GetDefineInt("DefineValue_PVP_FAIL_CROWN"); }

int UIGamePvPLosePopupModel::ShownSubTrophy() const {
  // A written loss keeps the (negative) change it made to the crowns.
  const GameData& game = Data::Game();
  // PvPTropy is read as a loss only once the result is marked as failed; until then the table's
  // value stands in.
  if (game.PvPResultType != eDungeonResultType::Failed) return SubTrophy();
  // A stored change of -8 shows 8, and one of 0 or more shows 0.
  return std::max(-game.PvPTropy, 0);
}

bool UIGamePvPLosePopupView::LoadFields(const Fields& fields) {
  skipPath_ = fields.String("ButtonSkip");
  buttonPath_ = fields.String("ButtonConfirm");
  return UIBaseGameFailedPopupView<UIGamePvPLosePopupModel>::LoadFields(fields);
}

void UIGamePvPLosePopupView::Awake() {
  UIBaseGameFailedPopupView<UIGamePvPLosePopupModel>::Awake();
  BindClick(*this, skipPath_, "ButtonSkip", [this] { OnSkipClick(); });
  BindClick(*this, buttonPath_, "ButtonConfirm", [this] { OnCloseClick(); });
}

Routine UIGamePvPLosePopupView::Cor_Anim() {
  Routine r;
  // With no card or bonus step, the state goes from Castle to Trophy and then straight to
  // Complete.
  CorCastle(r);
  CorTrophy(r, keyGameClearPopupPaperPanel_1);
  CorComplete(r);
  return r;
}

void UIGamePvPLosePopupView::OnSkipClick() {
  if (!Model || Model->AnimaionState == State::Complete) return;
  ResultReveal::Stop(reveal);
  if (Model->AnimaionState == UIBaseGameFailedPopupModel::eAnimationState::None) SkipCastle();
  if (Model->IsAtMost(UIBaseGameFailedPopupModel::eAnimationState::Castle)) SkipTrophy(keyGameClearPopupPaperPanel_1);
  // BonusTrophy is never entered here, but as an upper bound it covers each state before Complete,
  // so a skip still brings in the button row.
  SkipComplete(Model->IsAtMost(UIBaseGameFailedPopupModel::eAnimationState::BonusTrophy));
}

// --- the surrender question ---

bool UIGamePvPSurrenderPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("ButtonConfirm");
  paths_[1] = fields.String("ButtonClose");
  return UIBasePopupView<UIGamePvPSurrenderPopupModel>::LoadFields(fields);
}

void UIGamePvPSurrenderPopupView::Awake() {
  UIBasePopupView<UIGamePvPSurrenderPopupModel>::Awake();
  BindClick(*this, paths_[0], "ButtonConfirm", [this] { OnConfirmClick(); });
  BindClick(*this, paths_[1], "ButtonClose", [this] { OnCloseClick(); });
}

void UIGamePvPSurrenderPopupView::OnConfirmClick() {
  // Cleared before the failed-stage event goes out, so the defeat is handled with no gold left to
  // pay.
  Data::Game().PvPGold = 0;
  // ClosePopup names no popup, so it is sent while the question is still the one open, ahead of
  // the failure.
  EventStateManager::Send(EventName::ClosePopup);
  EventStateManager::Send(EventName::OnPauseFailedStage);
}

void UIGamePvPSurrenderPopupView::OnCloseClick() { EventStateManager::Send(EventName::ClosePopup); }

void UIGamePvPSurrenderPopupState::OnEnter() {
  UIPopupSubState<UIGamePvPSurrenderPopupModel, UIGamePvPSurrenderPopupView>::OnEnter();
  // The battle is not frozen behind the question, so the shot collider is turned off by its own
  // event.
  GameStateManager::Send(EventName::ShotColliderEnable, false);
}

}  // namespace qm
