/*
 * Turns the opening parameters and the saved user data into the two season popups. Each state
 * unpacks StateParams into its model, and the view's OnEnter then draws everything through
 * OnRefresh, which reads user data and the tier table again at each call. The views bind their
 * widgets in Awake under the same names that LoadFields passes to fields_, so a renamed widget has
 * to change in both places. Tier lookups go through the small helpers at the top, which accept a
 * missing tier, row or widget.
 */
#include "popups/pvp_offers_settings/ui_pvp_season_popups.h"

#include <algorithm>
#include <cmath>

#include "app/localize_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/pvp_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {

namespace {

constexpr float kOpenSpeedUp = 10.f;

// Null in, null out, so callers check the row alone and need no separate test of the tier.
const TablePvPTierData* RowOf(const PvPData* tier) { return tier ? tier->TablePvPTierData() : nullptr; }

// The tier of a 1-based tier number, or `fallback` when there is none.
PvPData* TierOr(int number, PvPData* fallback) {
  // Tier number 1 is index 0 and number 3 is index 2. A number of 0 or less skips the lookup, so a
  // negative index never reaches GetPvPData.
  PvPData* tier = number >= 1 ? Data::Game().GetPvPData(number - 1) : nullptr;
  return tier ? tier : fallback;
}

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

// Without a table row both widgets keep what they showed before.
void DrawTier(const Ref<Image>& image, const Ref<Label>& name, const PvPData* tier) {
  const TablePvPTierData* row = RowOf(tier);
  if (!row) return;
  if (Image* i = image.Get()) i->SetSprite(row->sprite_name);
  SetText(name, LocalizeManager::Localize(row->name_key));
}

std::string RankText(int trophy) {
  // The estimate itself may leave 0..100 (very high crowns); a player reads a share.
  const float rank = std::clamp(UIPvPSeasonResultPopupModel::GetRankPercent(trophy), 0.f, 100.f);
  // The estimate is already a whole number, so the cast drops nothing; an estimate of -20 is
  // printed as 0.
  return Format(LocalizeManager::Localize("Localize_Common_285"), int(rank));
}

}  // namespace

// --- Season result

PvPData* UIPvPSeasonResultPopupModel::SeasonTier() {
  GameData& game = Data::Game();
  // The fallback can itself be null; DrawTier then draws nothing.
  return TierOr(game.User().bestPvPSeasonTier, game.GetCurrentPvPData());
}

void UIPvPSeasonResultPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Opened without the hub's drawn gift: the gift of the tier held now, the one a hand-over grants.
  const TablePvPTierData* row = RowOf(Data::Game().GetCurrentPvPData());
  // The member RewardData hides the type of the same name inside the class, hence the qm:: in
  // front of the type. With no tier row the gift is a default-constructed one, so a gift from an
  // earlier opening does not linger.
  RewardData = row ? qm::RewardData(row->season_gift_key, row->season_gift_amount, eRewardCondition::Arena)
                   : qm::RewardData();
}

void UIPvPSeasonResultPopupModel::OnEnter(const qm::RewardData& gift, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Held by value, so the model does not depend on the opening parameters staying alive.
  RewardData = gift;
}

float UIPvPSeasonResultPopupModel::GetRankPercent(int trophy) {
  // Integer division counts full steps: 1234 / 50 is 24, so a rate of 0.01 takes off 24 points and
  // leaves 76, while 49 crowns lose nothing.
  const int q = trophy / 50;
  // As points of a hundred, so a rate of 0.01 loses exactly one a step (76 at 1234 crowns, not 75.99...).
  const float pointsPerStep = TableData::GetDefineValue("DefineValue_USER_TROPHY_RANK_DECREASE_RATE") * 100.f;
  // At that same rate 5050 crowns make 101 steps and give -1, which is why RankText clamps before
  // printing.
  return std::trunc(100.f - pointsPerStep * float(q));
}

void UIPvPSeasonResultPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIPvPSeasonResultPopupModel>();
  // The pair is tested first because it carries the drawn gift. Parameters of neither type still
  // open the popup, with an empty callback and the gift of the tier held now.
  if (IsType<PvPSeasonGift, PopupCallback>(StateParams)) {
    auto* set = Cast<PvPSeasonGift, PopupCallback>(StateParams);
    Model->OnEnter(set->item1.reward, set->item2);
    return;
  }
  PopupCallback callback;
  if (IsType<PopupCallback>(StateParams)) callback = Cast<PopupCallback>(StateParams)->item1;
  Model->OnEnter(std::move(callback));
}

// A tap while the opening plays is used up by the speed-up, so closing takes another tap once the
// animation has stopped. With no animation bound, the first tap closes the popup.
template <class TModel>
void UIPvPSeasonPopupView<TModel>::OnFrameClick() {
  // OpenAnimation belongs to a base that depends on TModel, so the name is found only through
  // this->.
  if (AnimationPlayer* open = this->OpenAnimation.Get(); open && open->IsPlaying()) {
    open->TimeScale = kOpenSpeedUp;
    return;
  }
  UIStateManager::Send(EventName::ClosePopup);
}

bool UIPvPSeasonResultPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"ButtonFrame", "TextSeason", "TextAllSeasonTrophy", "ImageAllSeasonTire", "TextAllSeasonTireName",
                        "TextAllSeasonRank", "TextCurSeasonTrophy", "ImageCurSeasonTire", "TextCurSeasonTireName",
                        "TextCurSeasonRank", "RewardCard", "GoNewRecode"});
  return UIBasePopupView<UIPvPSeasonResultPopupModel>::LoadFields(fields);
}

void UIPvPSeasonResultPopupView::Awake() {
  UIBasePopupView<UIPvPSeasonResultPopupModel>::Awake();
  ButtonFrame = fields_.Bind<Button>(*this, "ButtonFrame");
  TextSeason = fields_.Bind<Label>(*this, "TextSeason");
  TextAllSeasonTrophy = fields_.Bind<Label>(*this, "TextAllSeasonTrophy");
  ImageAllSeasonTire = fields_.Bind<Image>(*this, "ImageAllSeasonTire");
  TextAllSeasonTireName = fields_.Bind<Label>(*this, "TextAllSeasonTireName");
  TextAllSeasonRank = fields_.Bind<Label>(*this, "TextAllSeasonRank");
  TextCurSeasonTrophy = fields_.Bind<Label>(*this, "TextCurSeasonTrophy");
  ImageCurSeasonTire = fields_.Bind<Image>(*this, "ImageCurSeasonTire");
  TextCurSeasonTireName = fields_.Bind<Label>(*this, "TextCurSeasonTireName");
  TextCurSeasonRank = fields_.Bind<Label>(*this, "TextCurSeasonRank");
  RewardCard = fields_.Bind<UIRewardSmallCard>(*this, "RewardCard");
  GoNewRecode = fields_.Bind<Transform>(*this, "GoNewRecode");
  if (Button* frame = ButtonFrame.Get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UIPvPSeasonResultPopupView::OnEnter(UIPvPSeasonResultPopupModel& model) {
  UIBasePopupView<UIPvPSeasonResultPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIPvPSeasonResultPopupView::OnRefresh() {
  if (!Model) return;
  const UserData& user = Data::User();
  SetText(TextSeason, Format(LocalizeManager::Localize("Localize_Common_46"), user.pvpSeason));
  PvPData* season = UIPvPSeasonResultPopupModel::SeasonTier();
  // Falls back to the season's tier, so both halves show the same tier when no all-time tier is
  // recorded.
  PvPData* best = TierOr(user.bestPvPTier, season);
  SetText(TextAllSeasonTrophy, std::to_string(user.bestPvPTrophy));
  DrawTier(ImageAllSeasonTire, TextAllSeasonTireName, best);
  SetText(TextAllSeasonRank, RankText(user.bestPvPTrophy));
  SetText(TextCurSeasonTrophy, std::to_string(user.bestPvPSeasonTrophy));
  DrawTier(ImageCurSeasonTire, TextCurSeasonTireName, season);
  SetText(TextCurSeasonRank, RankText(user.bestPvPSeasonTrophy));
  // Equality counts as a record: a season best of 1200 against an all-time best of 1200 shows the
  // mark, and so does 0 against 0.
  SetShown(GoNewRecode, user.bestPvPSeasonTrophy >= user.bestPvPTrophy);
  // The card receives the address of the model's own gift, not of a temporary.
  if (UIRewardSmallCard* card = RewardCard.Get()) card->OnEnter(&Model->RewardData);
}

// --- Season start

void UIPvPSeasonStartPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIPvPSeasonStartPopupModel>();
  using Param = UIPvPSeasonStartPopupModel::Param;
  if (IsType<Param, PopupCallback>(StateParams)) {
    auto* set = Cast<Param, PopupCallback>(StateParams);
    // Stored ahead of OnEnter, so the model is complete when it is entered. On a first opening
    // without this parameter the crowns before the reset stay at their default of 0.
    Model->param = set->item1;
    Model->OnEnter(set->item2);
    return;
  }
  Model->OnEnter(PopupCallback());
}

bool UIPvPSeasonStartPopupView::LoadFields(const Fields& fields) {
  fields_.Read(fields, {"ButtonFrame", "TextPrevCrown", "ImageCurTire", "TextCurCrown"});
  return UIBasePopupView<UIPvPSeasonStartPopupModel>::LoadFields(fields);
}

void UIPvPSeasonStartPopupView::Awake() {
  UIBasePopupView<UIPvPSeasonStartPopupModel>::Awake();
  ButtonFrame = fields_.Bind<Button>(*this, "ButtonFrame");
  TextPrevCrown = fields_.Bind<Label>(*this, "TextPrevCrown");
  ImageCurTire = fields_.Bind<Image>(*this, "ImageCurTire");
  TextCurCrown = fields_.Bind<Label>(*this, "TextCurCrown");
  if (Button* frame = ButtonFrame.Get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UIPvPSeasonStartPopupView::OnEnter(UIPvPSeasonStartPopupModel& model) {
  UIBasePopupView<UIPvPSeasonStartPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIPvPSeasonStartPopupView::OnRefresh() {
  if (!Model) return;
  const TablePvPTierData* row = RowOf(Data::Game().GetCurrentPvPData());
  // The tier row is needed for the whole refresh: without it the two crown texts are left
  // untouched as well, not just the image.
  if (!row) return;
  SetText(TextPrevCrown, std::to_string(Model->param.prevPvPTrophy));
  if (Image* image = ImageCurTire.Get()) image->SetSprite(row->sprite_name);
  // The new count is read from the user data at draw time, while the old one has to come in as a
  // parameter because the user data holds the current value.
  SetText(TextCurCrown, std::to_string(Data::User().pvpTrophy));
}

// The body of OnFrameClick is in this source file, so it must be instantiated here for other files
// to link against it. A further popup model using this base needs its own line.
template class UIPvPSeasonPopupView<UIPvPSeasonResultPopupModel>;
template class UIPvPSeasonPopupView<UIPvPSeasonStartPopupModel>;

}  // namespace qm
