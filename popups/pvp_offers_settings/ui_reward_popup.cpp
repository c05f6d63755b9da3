/*
 * Commits a reward to the profile, then reveals it item by item. The state turns its parameters
 * into one call of the model's OnEnter, which flattens, grants and saves before the state takes a
 * view. A frame click leaves the view as a message and returns through the state's OnEvent, which
 * moves the model's index and has the view show the next item. The state's OnExit empties the
 * model and gives the view back before it opens the summary or runs the close action.
 */
#include "popups/pvp_offers_settings/ui_reward_popup.h"

#include <utility>

#include "app/localize_manager.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/localize_names.h"
#include "data/resource_sprites.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "popups/pvp_offers_settings/reward_count.h"
#include "ui/ui_manager.h"
#include "ui/ui_popup_view_source.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/ui_card_progress.h"
#include "ui/widgets/ui_reward_card.h"

namespace qm {
namespace {

// Boxes inside boxes are opened this deep at most; a table that nests
// further is left at that level (and logged as a kind nothing grants).
constexpr int kMaxNesting = 4;

// The order is shared with UIRewardPopupView::Awake, which walks this table and the loaded paths
// with one running index. Adding or moving a name here means moving its BindPath line too. The
// entry "AnimationItemOpen" is bound to the field AnimationPlayerItem.
constexpr const char* kViewFields[] = {"RewardCard", "TextName",     "TextSubName",       "TextCount", "TextGoods",
                                       "GoGoods",    "ImageGoods",   "CardProgress",      "AnimationItemOpen",
                                       "ButtonFrame"};
// The index of a name here is also its index in boxPaths_, which holds three strings, and in the
// box view's Awake.
constexpr const char* kBoxFields[] = {"TextBoxItemCount", "ImageCardPackUp", "ImageCardPackDown"};

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

// The reward as revealed: a box or bundle by what it holds, opened in place
// (a granted one by the contents it was granted with), anything else as it is.
void Flatten(RewardData& reward, bool granted, int depth, std::vector<RewardData>& out) {
  // OnEnter opens the outermost box itself and starts here at depth 1, so boxes met at depths 1, 2
  // and 3 are opened and one at depth 4 stays closed. A granted reward reads its stored contents
  // instead of asking GetRewardList, so what is shown matches what was given.
  if ((reward.IsBox() || reward.IsBundle()) && depth < kMaxNesting) {
    std::vector<RewardData>* contents = granted ? &reward.rewardDataList : reward.GetRewardList();
    // A box with null or empty contents is not dropped: it falls through and is added as an item
    // of its own.
    if (contents && !contents->empty()) {
      for (RewardData& item : *contents) Flatten(item, granted, depth + 1, out);
      return;
    }
  }
  // The entry is a copy, and only the copy loses its contents; the reward passed in keeps its
  // list.
  out.push_back(reward);
  out.back().rewardDataList.clear();
}

// The kinds shown with the goods panel and an "x" amount. OnOpenItem uses this both for the texts
// and for showing GoGoods, so a kind added here changes both.
bool IsGoodsType(eRewardType type) {
  return type == eRewardType::Gold || type == eRewardType::Gem || type == eRewardType::SkinScroll ||
         type == eRewardType::BuffCoin || type == eRewardType::PvPTicket;
}

// Grades without a case of their own, including ones added later, get the name key ending in 1.
std::string GradeNameKey(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Localize_GradeName_2";
    case eGradeType::Unique: return "Localize_GradeName_3";
    case eGradeType::Legend: return "Localize_GradeName_4";
    default: return "Localize_GradeName_1";
  }
}

}  // namespace

// --- the model ---

bool UIRewardPopupModel::IsRevealed(eRewardType type) {
  // OnEnter filters the flattened list through this before the grant, so a kind missing here is
  // neither shown nor given. A new reward kind has to be added here to reach the player.
  switch (type) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Card:
    case eRewardType::Artifact:
    case eRewardType::Exp:
    case eRewardType::Building:
    case eRewardType::SkinScroll:
    case eRewardType::Skin:
    case eRewardType::BuffCoin:
    case eRewardType::Buff:
    case eRewardType::PvPTicket:
    case eRewardType::NoAds: return true;
    default: return RewardData::IsBoosterKind(type);
  }
}

void UIRewardPopupModel::OnEnter(const qm::RewardData& reward, std::shared_ptr<LogData> logGoldMultiData,
                                 PopupCallback callback, bool alreadyGranted) {
  // Closing stays barred until OnFrameClick has run past the last item, or until the state finds
  // it has no view.
  IsPossibleClose = false;
  IsLockClose = false;
  Callback = std::move(callback);
  // The fields are taken over one by one so that contents carried by a reward not yet granted are
  // left behind; its contents come from Initialize and GetRewardList below. A granted reward keeps
  // the list it came with.
  RewardData.rewardDataList.clear();
  RewardData.rewardType = reward.rewardType;
  RewardData.amount = reward.amount;
  RewardData.key = reward.key;
  RewardData.conditionMask = reward.conditionMask;
  RewardData.rewardTiming = reward.rewardTiming;
  RewardData.onMatchFunc = reward.onMatchFunc;
  if (alreadyGranted)
    RewardData.rewardDataList = reward.rewardDataList;
  else
    RewardData.Initialize();
  rewardList.clear();
  currentIndex = 0;
  LogGoldMultiData = std::move(logGoldMultiData);

  // Null means there is nothing to open. For a granted reward without contents that is forced
  // here, so the reward itself becomes the one item. Otherwise the pointer leads to the live
  // contents, and the changes made through it below are seen by the flattening.
  std::vector<qm::RewardData>* collection =
      alreadyGranted ? (RewardData.rewardDataList.empty() ? nullptr : &RewardData.rewardDataList)
                     : RewardData.GetRewardList();
  // The gift is put in before the flattening and the grant, so the swapped card is what the player
  // receives, not just what is shown. It needs at least two entries because index 1 is
  // overwritten.
  GameData& game = Data::Game();
  // The first tutorials' gift: the second item of a box is the card the
  // upgrade tutorial teaches with.
  if (!alreadyGranted && collection && collection->size() >= 2 && game.IsTutorialComplete(eTutorialType::Battle) &&
      !game.IsTutorialComplete(eTutorialType::CardUpgrade) && !game.IsTutorial(eTutorialType::CardUpgrade)) {
    (*collection)[1] = qm::RewardData("Gift_Card_1", 3, eRewardCondition::Arena);
  }

  // Items are gathered as separate copies first, because the collection may be the very list that
  // is overwritten with the revealed items further down.
  std::vector<qm::RewardData> items;
  if (collection && !collection->empty()) {
    for (qm::RewardData& item : *collection) Flatten(item, alreadyGranted, 1, items);
  } else {
    // A plain reward, or a box that holds nothing, is revealed as itself.
    items.push_back(RewardData);
    items.back().rewardDataList.clear();
  }
  for (qm::RewardData& item : items) {
    // A refused item is dropped from the grant as well as from the display, since AddReward gets
    // this same list.
    if (IsRevealed(item.rewardType)) {
      rewardList.push_back(std::move(item));
    } else {
      Log::Warning("The reward popup leaves out a reward nothing grants (type " + std::to_string(int(item.rewardType)) +
                ", key \"" + item.key + "\")");
    }
  }
  // The summary lays out what was revealed, item for item.
  if (collection) RewardData.rewardDataList = rewardList;

  if (!alreadyGranted) {
    // The whole list is granted in one call, so later clicks only move through items the player
    // already owns. A granted reward skips both the grant and the save, which keeps it from being
    // paid twice.
    game.AddReward(rewardList);
    // Saved before anything is shown: a quit during the reveal keeps the grant.
    Data::SaveData(0);
  }
}

void UIRewardPopupModel::OnExit() {
  Data::Game().ReflashCardData();
  rewardList.clear();
}

qm::RewardData* UIRewardPopupModel::GetCurrentRewardData() {
  // Null covers an empty list as well as an index out of range, so callers test the pointer
  // instead of the list size.
  if (currentIndex < 0 || currentIndex >= int(rewardList.size())) return nullptr;
  return &rewardList[size_t(currentIndex)];
}

bool UIRewardPopupModel::IsLegend() {
  // Only a card with a table row can be legendary; a missing item, another kind or an unknown key
  // gives false and so the ordinary box opening.
  const qm::RewardData* item = GetCurrentRewardData();
  if (!item || item->rewardType != eRewardType::Card) return false;
  const TableCardData* row = TableData::GetTableCardData(item->key);
  return row && row->grade_type == eGradeType::Legend;
}

// The pointer leads to the player's card, not to a copy, so the state can clear isNew through it.
CardData* UIRewardPopupModel::GetNewCardData() {
  const qm::RewardData* item = GetCurrentRewardData();
  if (!item || item->rewardType != eRewardType::Card) return nullptr;
  CardData* card = Data::Game().GetCardData(item->key);
  return card && card->isNew ? card : nullptr;
}

// --- the views ---

bool UIRewardPopupView::LoadFields(const Fields& fields) {
  // Paths are only collected here and bound in Awake. The list is emptied first so that loading
  // again does not shift the indices.
  paths_.clear();
  for (const char* name : kViewFields) paths_.push_back(fields.String(name));
  return UIBasePopupView<UIRewardPopupModel>::LoadFields(fields);
}

void UIRewardPopupView::Awake() {
  UIBasePopupView<UIRewardPopupModel>::Awake();
  // Without loaded fields there are no paths to index, so the parts stay unbound; the code that
  // uses them tests each reference for null.
  if (paths_.size() < std::size(kViewFields)) return;
  size_t i = 0;
  RewardCard = BindPath<UIBaseRewardCard>(*this, paths_[i], kViewFields[i]), ++i;
  TextName = BindPath<Label>(*this, paths_[i], kViewFields[i]), ++i;
  TextSubName = BindPath<Label>(*this, paths_[i], kViewFields[i]), ++i;
  TextCount = BindPath<Label>(*this, paths_[i], kViewFields[i]), ++i;
  TextGoods = BindPath<Label>(*this, paths_[i], kViewFields[i]), ++i;
  GoGoods = BindPath<Transform>(*this, paths_[i], kViewFields[i]), ++i;
  ImageGoods = BindPath<Image>(*this, paths_[i], kViewFields[i]), ++i;
  CardProgress = BindPath<UICardProgress>(*this, paths_[i], kViewFields[i]), ++i;
  AnimationPlayerItem = BindPath<AnimationPlayer>(*this, paths_[i], kViewFields[i]), ++i;
  ButtonFrame = BindPath<Button>(*this, paths_[i], kViewFields[i]), ++i;
  // The frame is in this view's own tree and goes with it.
  if (Button* frame = ButtonFrame.Get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

// The first item is shown here, and OnOpenItem is virtual, so the box view's version runs even
// though this is called from the base class.
void UIRewardPopupView::OnEnter(UIRewardPopupModel& model) {
  UIBasePopupView<UIRewardPopupModel>::OnEnter(model);
  OnRefresh();
  OnOpenItem();
}

void UIRewardPopupView::OnExit() {
  // Both routines are stopped by tag so that neither goes on counting for an item of this opening
  // after the view has been given back.
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopTag(CorEffectName);
  tasks.StopTag(CorEffectGoodsName);
}

void UIRewardPopupView::OnOpenItem() {
  // The opening starts before the item is looked up, so an empty reward still plays its frame
  // animation and then answers clicks.
  if (AnimationPlayer* open = AnimationItemOpen()) open->OnPlay();
  qm::RewardData* item = Model ? Model->GetCurrentRewardData() : nullptr;
  if (!item) return;
  if (UIBaseRewardCard* card = RewardCard.Get()) card->OnEnter(item);
  SetText(TextName, LocalizeNames::LocalizeName(*item));
  // Both texts start empty and are written whatever the kind, which clears what the previous item
  // left in the labels. A card without a table row therefore shows neither grade nor amount.
  std::string subName, count;
  const std::string amount = Format("x{0}", int(item->amount));
  if (IsGoodsType(item->rewardType)) {
    subName = LocalizeManager::Localize("Localize_Common_138");
    count = amount;
  } else if (item->rewardType == eRewardType::Card) {
    if (const TableCardData* row = TableData::GetTableCardData(item->key)) {
      subName = LocalizeManager::Localize(GradeNameKey(row->grade_type));
      count = amount;
    }
  } else if (item->rewardType == eRewardType::Building) {
    subName = LocalizeManager::Localize("Localize_Common_233");
  } else if (item->rewardType == eRewardType::Skin) {
    subName = LocalizeManager::Localize("Localize_Common_237");
  } else if (item->rewardType == eRewardType::Buff) {
    subName = LocalizeManager::Localize("Localize_Common_246");
  }
  SetText(TextSubName, subName);
  SetText(TextCount, count);
  if (Label* sub = TextSubName.Get()) sub->SetColor(ResourceSprites::GetRewardColor(*item));
  SetShown(GoGoods, IsGoodsType(item->rewardType));
  SetShown(CardProgress, item->rewardType == eRewardType::Card);

  // The grant is already in the profile, so this total includes the item. With 50 held now and 20
  // of them just granted, the label starts at 50 - 20 = 30 and CorEffect counts it up to 50.
  const int total = item->GetTotalCount();
  if (item->rewardType != eRewardType::Building && item->rewardType != eRewardType::Artifact) {
    if (item->rewardType == eRewardType::Card) {
      if (UICardProgress* progress = CardProgress.Get()) {
        progress->OnEnter(Data::Game().GetCardData(item->key));
        // The stack as it stood before the grant.
        progress->AddCount(-item->amount);
        progress->OnRefresh();
      }
    } else {
      if (Image* icon = ImageGoods.Get()) icon->SetSprite(ResourceSprites::SpriteIconName(*item));
      SetText(TextGoods, Format("{0}", total - int(item->amount)));
    }
  }
  // A click may move on while the last item's count still runs. Stopping both tags first keeps the
  // old count from writing into the labels just set for the new item.
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopTag(CorEffectName);
  tasks.StopTag(CorEffectGoodsName);
  CorEffect();
}

// Three steps in sequence: wait for the opening to end, run the count, play the sound. The item is
// read in the second step, after the wait, and a missing one skips the count but not the sound.
void UIRewardPopupView::CorEffect() {
  TaskOptions options{TaskSegment::Unscaled, std::string(CorEffectName), &gameObject()};
  auto counted = std::make_shared<TaskHandle>();
  Engine::Get().tasks().Start(
      Routine{[this] {
                return Wait::While([this] {
                  AnimationPlayer* open = AnimationItemOpen();
                  return open && open->IsPlaying();
                });
              },
              [this, counted] {
                qm::RewardData* item = Model ? Model->GetCurrentRewardData() : nullptr;
                if (!item) return Wait::Done();
                const float amount = item->amount;
                const float total = float(item->GetTotalCount());
                const bool card = item->rewardType == eRewardType::Card;
                const bool goods = item->rewardType != eRewardType::Artifact;
                Ref<UICardProgress> progress = CardProgress;
                Ref<Label> text = TextGoods;
                *counted = RewardCount::Start(
                    0, amount, kCountSeconds,
                    [card, goods, amount, total, progress, text](float d) {
                      // The card stack is shown as an offset from its present size: for an amount
                      // of 20 it starts at -20 and closes on 0. Reaching the amount gives exactly
                      // 0, so rounding leaves no remainder.
                      if (UICardProgress* p = card ? progress.Get() : nullptr) {
                        p->AddCount(d >= amount ? 0.f : d - amount);
                        p->OnRefresh();
                      }
                      if (Label* t = goods ? text.Get() : nullptr) t->SetText(Format("{0:0}", total - amount + d));
                    },
                    TaskOptions{TaskSegment::Unscaled, std::string(CorEffectGoodsName), &gameObject()});
                // Waiting on the count's own handle holds the sound back until the numbers have
                // stopped.
                return Wait::ForTask(*counted);
              },
              [] {
                PlayUISound("Sound_SFX_UI_3");
                return Wait::Done();
              }},
      options);
}

void UIRewardPopupView::OnFrameClick() {
  // A click during the opening only speeds it up and sends nothing, so an item cannot be skipped
  // before its opening has played.
  AnimationPlayer* open = AnimationItemOpen();
  if (open && open->IsPlaying()) {
    open->TimeScale = 10;
    return;
  }
  UIStateManager::Send(FrameClickMessage());
}

std::string_view UIRewardSinglePopupView::FrameClickMessage() const { return EventName::OnRewardSingleFrameClick; }

std::string_view UIRewardBoxPopupView::FrameClickMessage() const { return EventName::OnRewardBoxFrameClick; }

bool UIRewardBoxPopupView::LoadFields(const Fields& fields) {
  for (size_t i = 0; i < std::size(kBoxFields); ++i) boxPaths_[i] = fields.String(kBoxFields[i]);
  return UIRewardPopupView::LoadFields(fields);
}

void UIRewardBoxPopupView::Awake() {
  UIRewardPopupView::Awake();
  TextBoxItemCount = BindPath<Label>(*this, boxPaths_[0], kBoxFields[0]);
  ImageCardPackUp = BindPath<Image>(*this, boxPaths_[1], kBoxFields[1]);
  ImageCardPackDown = BindPath<Image>(*this, boxPaths_[2], kBoxFields[2]);
}

void UIRewardBoxPopupView::OnEnter(UIRewardPopupModel& model) {
  UIRewardPopupView::OnEnter(model);
  // A box without its row keeps the pictures it had.
  if (const TableRewardBoxData* row = TableData::GetTableRewardBoxData(model.RewardData.key)) {
    if (Image* up = ImageCardPackUp.Get()) up->SetSprite(row->sprite_name_up);
    if (Image* down = ImageCardPackDown.Get()) down->SetSprite(row->sprite_name_down);
  }
}

void UIRewardBoxPopupView::OnOpenItem() {
  if (Model) {
    // The clip has to be chosen before the base version below starts the player. The first item
    // gets the clip with the box itself, even when it is legendary; later ones choose by grade.
    if (AnimationPlayer* open = AnimationItemOpen()) {
      open->SetClip(Model->IsFirstReward() ? "UIRewardBoxPopup"
                    : Model->IsLegend()    ? "UIRewardBoxPopup_OpenBox_Legendary"
                                           : "UIRewardBoxPopup_OpenBox");
    }
    // Counts the items still to come, not the one on show: with three items the label reads 2, 1,
    // 0.
    if (Model->GetCurrentRewardData()) SetText(TextBoxItemCount, std::to_string(Model->GetRemainRewardCount()));
  }
  UIRewardPopupView::OnOpenItem();
}

// --- the state ---

void UIRewardPopupState::SetParams(ParamSet stateParams) {
  UISubState_Base::SetParams(std::move(stateParams));
  Model = std::make_unique<UIRewardPopupModel>();
}

void UIRewardPopupState::OnEnter() {
  UISubState_Base::OnEnter();
  // SetParams normally made the model already; this covers an entry without it.
  if (!Model) Model = std::make_unique<UIRewardPopupModel>();
  using Log_ = std::shared_ptr<LogData>;
  const ParamSet& p = StateParams;
  // Each accepted shape leads to one OnEnter call. Only GrantedReward passes true as the last
  // argument, and that flag alone decides whether the profile is changed.
  if (IsType<RewardData>(p)) {
    Model->OnEnter(Cast<RewardData>(p)->item1, nullptr, {}, false);
  } else if (IsType<RewardData, PopupCallback>(p)) {
    auto* set = Cast<RewardData, PopupCallback>(p);
    Model->OnEnter(set->item1, nullptr, set->item2, false);
  } else if (IsType<RewardData, Log_>(p)) {
    auto* set = Cast<RewardData, Log_>(p);
    Model->OnEnter(set->item1, set->item2, {}, false);
  } else if (IsType<RewardData, Log_, PopupCallback>(p)) {
    auto* set = Cast<RewardData, Log_, PopupCallback>(p);
    Model->OnEnter(set->item1, set->item2, set->item3, false);
  } else if (IsType<GrantedReward, Log_, PopupCallback>(p)) {
    auto* set = Cast<GrantedReward, Log_, PopupCallback>(p);
    Model->OnEnter(set->item1.reward, set->item2, set->item3, true);
  } else {
    // Nothing to grant: the popup shows an empty frame and closes at the first click.
    Log::Warning("\"OpenRewardPopup\" with parameters of another shape grants nothing");
    Model->OnEnter(RewardData(), nullptr, {}, true);
  }

  if (!View()) {
    // A bundle uses the single view even when it holds several items. The choice needs the
    // flattened list, which is why the model is entered first.
    const std::string_view name = Model->IsSingle() || Model->IsBundle() ? SinglePopupName : BoxPopupName;
    UIBasePopupView<>* taken = PopupViewSource::Take(name, UIManager::PopupRootOrNull());
    auto* typed = dynamic_cast<UIRewardPopupView*>(taken);
    // A template of the wrong type goes back to the source, and the state then carries on as if
    // there were none.
    if (taken && !typed) PopupViewSource::Give(*taken);
    view_ = Ref<UIRewardPopupView>(typed);
  }
  if (UIRewardPopupView* view = View()) {
    view->OnEnter(*Model);
    return;
  }
  // Without its template the grant stands; the popup steps aside so the
  // flow behind it goes on.
  Model->IsPossibleClose = true;
  // The removal runs as a later task instead of inside OnEnter. The number taken here lets the
  // task see that the state has since been left or entered again, and then it does nothing.
  const int opening = ++opening_;
  Engine::Get().tasks().After(
      0, [this, opening] { if (opening == opening_ && Parent) SelfRemove(true); }, TaskOptions{TaskSegment::Unscaled});
}

void UIRewardPopupState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  if (!Model) return;
  // While a reward is on show its chain is still running: a store waits
  // with its confirmation until every gift of it has been saved and shown.
  if (msg.Msg == EventName::IsRewardGrantPending) {
    // The question is answered by setting OutParams.
    msg.OutParams = MakeParamSet(true);
  } else if (msg.Msg == EventName::OnRewardBoxFrameClick || msg.Msg == EventName::OnRewardSingleFrameClick) {
    OnFrameClick();
  } else if (msg.Msg == EventName::SetRewardPopupLockClose && IsType<bool>(msg.InParams)) {
    Model->IsLockClose = Cast<bool>(msg.InParams)->item1;
  }
}

void UIRewardPopupState::OnFrameClick() {
  UIRewardPopupModel* model = Model.get();
  // Remembered before anything is sent, because a send can close this popup and open the next one
  // within this same call.
  const int opening = opening_;
  if (CardData* card = model->GetNewCardData()) {
    // The mark is cleared before the new-card popup opens. The next click on the same item then
    // finds no new card and moves on.
    card->isNew = false;
    UIStateManager::Send(EventName::OpenNewCardPopup, card);
  } else if (model->IsNextRewardData()) {
    ++model->currentIndex;
    if (UIRewardPopupView* view = View()) view->OnOpenItem();
  } else {
    model->IsPossibleClose = true;
    UIStateManager::Send(EventName::ClosePopup);
    UIStateManager::Send(EventName::CloseRewardPopup);
  }
  // What the sends above set off may have reopened this state: it is no longer ours to touch.
  if (opening != opening_ || Model.get() != model) return;
  // With the lock set IsPossibleClose() stays false, so the close action is run here instead of
  // waiting for the exit. It is moved out and emptied before the call, so OnExit cannot run it a
  // second time.
  if (model->IsLockClose && model->Callback.onCloseCallback) {
    std::function<void()> close = std::move(model->Callback.onCloseCallback);
    model->Callback.onCloseCallback = nullptr;
    close();
  }
}

void UIRewardPopupState::OnExit() {
  UISubState_Base::OnExit();
  // Makes any removal task and any OnFrameClick still under way see that their opening is over.
  ++opening_;
  if (!Model) return;
  UIRewardPopupModel& model = *Model;
  // Everything needed later is read or moved out first, since model.OnExit empties rewardList and
  // IsSingle would then be true for every reward.
  const bool single = model.IsSingle();
  PopupCallback callback = std::move(model.Callback);
  model.Callback = PopupCallback();
  RewardData summary;
  if (!single) summary = model.RewardData;
  std::shared_ptr<LogData> log = model.LogGoldMultiData;
  model.OnExit();
  if (UIRewardPopupView* view = View()) {
    view->OnExit();
    // The view goes back to its source for later use, so it must not keep a pointer to this
    // opening's model.
    view->Model = nullptr;
    PopupViewSource::Give(*view);
  }
  view_.Reset();
  UIStateManager::Send(EventName::OnRefreshGoods);
  // Last: what follows may open the next reward popup, which must find this
  // one's exit done.
  if (!single) {
    // The callbacks travel on with the summary, so the close action is not run here. An empty list
    // counts as single and ends without a summary.
    UIStateManager::Send(EventName::OpenRewardSummaryPopup, std::move(summary), std::move(log), std::move(callback));
  } else if (callback.onCloseCallback) {
    callback.onCloseCallback();
  }
}

}  // namespace qm
