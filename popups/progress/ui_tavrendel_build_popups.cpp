/*
 * The build popup and the upgrade effect popup drive the two ends of a building's step. In the
 * first, a tap pays gold through the purchase manager, a successful payment sends a message, and
 * the popup's state answers it by stamping the step's start. In the second, the state enters the
 * model before anything is drawn, and the model commits and saves a finished step, so the view can
 * take the new level from the building itself. Model and view work on the same building object,
 * held by pointer, and the stamp on it decides what may start or be granted.
 */
#include "popups/progress/ui_tavrendel_build_popups.h"

#include <utility>

#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "app/timer_manager.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/reward_commit.h"
#include "data/table_town.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_table.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/game_clock.h"
#include "foundation/number_format.h"
#include "popups/progress/town_upgrade_flow.h"
#include "services/purchase_manager.h"
#include "ui/short_texts.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The order is fixed: LoadFields stores each path at its name's index and Awake binds by the same
// numbers, so a new name needs its place in the array, both functions and the size of paths_.
constexpr const char* kBuildFields[5] = {"Building", "TextDesc", "TextPrice", "ImageBuyButton", "ButtonBuild"};
constexpr const char* kEffectFields[4] = {"Building", "TextLevel", "TextBeforeLevel", "ButtonFrame"};

// An unbound label is skipped, so a template without one still works.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

std::string LevelText(int level) { return ShortTexts::LevelTag(level); }

// The first step's gold: the level row the building stands on until built.
int BuildPrice(const BuildingData& building) {
  // Used for both the drawn price and the charged one, so the two follow the same rule; a missing
  // row counts as 0.
  const TableTavrendelLevelData* row = building.TableLevelData();
  if (!row) Log::WarnOnce("town_build." + building.Key, "Build popup: no level row for \"" + building.Key + "\"");
  return row ? row->level_up_price : 0;
}

}  // namespace

bool UITavrendelBuildPopupView::LoadFields(const Fields& fields) {
  // Only the paths are kept here; Awake turns them into references, so the fields have to be
  // loaded before it runs.
  for (int i = 0; i < 5; ++i) paths_[i] = fields.String(kBuildFields[i]);
  return UIBasePopupView<UITavrendelBuildPopupModel>::LoadFields(fields);
}

void UITavrendelBuildPopupView::Awake() {
  UIBasePopupView<UITavrendelBuildPopupModel>::Awake();
  Building = BindPath<UIBuilding>(*this, paths_[0], kBuildFields[0]);
  TextDesc = BindPath<Label>(*this, paths_[1], kBuildFields[1]);
  TextPrice = BindPath<Label>(*this, paths_[2], kBuildFields[2]);
  ImageBuyButton = BindPath<Image>(*this, paths_[3], kBuildFields[3]);
  ButtonBuild = BindPath<Button>(*this, paths_[4], kBuildFields[4]);
  // Added in Awake and not in OnEnter, so that entering the view again does not add a second
  // listener and pay twice for one tap.
  if (Button* build = ButtonBuild.Get()) build->onClick().AddListener([this] { OnBuildClick(); });
}

void UITavrendelBuildPopupView::OnEnter(UITavrendelBuildPopupModel& model) {
  UIBasePopupView<UITavrendelBuildPopupModel>::OnEnter(model);
  OnRefresh();
}

void UITavrendelBuildPopupView::OnEnterComplete() {
  UIBasePopupView<UITavrendelBuildPopupModel>::OnEnterComplete();
  UIStateManager::Send(EventName::OpenTavrendelBuildPopupComplete);
}

void UITavrendelBuildPopupView::OnRefresh() {
  if (!Model || !Model->BuildingData) return;
  const BuildingData& building = *Model->BuildingData;
  if (UIBuilding* face = Building.Get()) face->OnEnter(building);
  const int price = BuildPrice(building);
  SetText(TextPrice, std::to_string(price));
  const TableTavrendelData* row = building.TableTavredelData();
  SetText(TextDesc, row ? LocalizeManager::Localize(row->desk_key) : std::string());
  // The sprite is only a hint. With a price of 500, a player holding 500 gold sees yellow and one
  // holding 499 sees gray, but the gray button still takes the tap and leaves the shortage to the
  // purchase manager.
  const bool affordable = Data::User().gold >= price;
  if (Image* button = ImageBuyButton.Get())
    button->SetSprite(ResourceManager::GetSprite(affordable ? eButtonSprite::Yellow : eButtonSprite::Gray));
}

void UITavrendelBuildPopupView::OnBuildClick() {
  if (!Model || !Model->BuildingData) return;
  // The callback captures this local pointer and not the view, so it does not depend on the popup
  // still being open when the payment result arrives.
  BuildingData* building = Model->BuildingData;
  PurchaseManager::Instance().OnGoldPurchase(
      float(BuildPrice(*building)),
      [building](eResult result) {
        // Paying does not change the building here. The step starts only when the state receives
        // this message, and any result other than Success leaves the building as it was.
        if (result == eResult::Success) UIStateManager::Send(EventName::OnTavrendelBuildingUpgrade, building);
      },
      BuildingSpendRecord("LogEvent_Spend_Currency_Gold_BuildingUpgrade", *building), ePurchaseLackType::GoToShop);
}

void UITavrendelBuildPopupState::OnEnterModel() {
  UIPopupSubState<UITavrendelBuildPopupModel, UITavrendelBuildPopupView>::OnEnterModel();
  // With other parameters the building is not set here; while it is null, the view draws nothing
  // and ignores taps.
  if (IsType<BuildingData*>(StateParams)) {
    Model->OnEnter(PopupCallback());
    Model->BuildingData = Cast<BuildingData*>(StateParams)->item1;
  }
}

void UITavrendelBuildPopupState::OnEvent(EventMessage& msg) {
  UIPopupSubState<UITavrendelBuildPopupModel, UITavrendelBuildPopupView>::OnEvent(msg);
  if (msg.Msg != EventName::OnTavrendelBuildingUpgrade || !IsType<BuildingData*>(msg.InParams)) return;
  BuildingData* building = Cast<BuildingData*>(msg.InParams)->item1;
  if (!building) return;
  // A step already stamped keeps its start: a second message must not restart it.
  StampBuildingStep(*building);
  PlayUISound("Sound_SFX_UI_34");
  SelfRemove(false);
}

void UITavrendelBuildingUpgradeEffectPopupModel::OnEnter(qm::BuildingData* building, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  BuildingData = building;
  // Cleared first because the early return below must report that this opening granted nothing.
  granted = false;
  // Only a stamped step whose time is over is granted (a paid finish-now has
  // marked its step over first); collecting clears the stamp, so any later
  // opening shows the level without raising it again.
  if (!building || !building->IsUpgradeComplete()) return;
  TimerManager::Instance().StopTimer(building->Key);
  GameData& game = Data::Game();
  // The count of 1 stands for one level, which is what the view assumes when it shows level - 1 as
  // the old one.
  CommitReward(game, RewardData(eRewardType::Building, 1, building->Key, eRewardCondition::Arena));
  // The level is the player's before the popup shows it.
  game.SaveNow();
  granted = true;
}

bool UITavrendelBuildingUpgradeEffectPopupView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kEffectFields[i]);
  return UIBasePopupView<UITavrendelBuildingUpgradeEffectPopupModel>::LoadFields(fields);
}

void UITavrendelBuildingUpgradeEffectPopupView::Awake() {
  UIBasePopupView<UITavrendelBuildingUpgradeEffectPopupModel>::Awake();
  Building = BindPath<UIBuilding>(*this, paths_[0], kEffectFields[0]);
  TextLevel = BindPath<Label>(*this, paths_[1], kEffectFields[1]);
  TextBeforeLevel = BindPath<Label>(*this, paths_[2], kEffectFields[2]);
  ButtonFrame = BindPath<Button>(*this, paths_[3], kEffectFields[3]);
  if (Button* frame = ButtonFrame.Get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

void UITavrendelBuildingUpgradeEffectPopupView::OnEnter(UITavrendelBuildingUpgradeEffectPopupModel& model) {
  // A pooled view keeps the last opening's speed-up otherwise.
  if (AnimationPlayer* animation = OpenAnimation.Get()) animation->TimeScale = 1;
  UIBasePopupView<UITavrendelBuildingUpgradeEffectPopupModel>::OnEnter(model);
  // Repeated after the base entry, so the opening plays at normal speed whatever that call did to
  // the animation.
  if (AnimationPlayer* animation = OpenAnimation.Get()) animation->TimeScale = 1;
  OnRefresh();
}

void UITavrendelBuildingUpgradeEffectPopupView::OnRefresh() {
  if (!Model || !Model->BuildingData) return;
  const BuildingData& building = *Model->BuildingData;
  if (UIBuilding* face = Building.Get()) face->OnEnter(building);
  // The model has already granted the step, so the building holds the new level: a step from 3 to
  // 4 arrives here as 4 and draws 3 and 4. A later opening draws the same pair, as it derives from
  // the level alone.
  SetText(TextBeforeLevel, LevelText(building.level - 1));
  SetText(TextLevel, LevelText(building.level));
}

void UITavrendelBuildingUpgradeEffectPopupView::OnFrameClick() {
  // A tap during the opening only speeds it up, to a tenth of its remaining time at a scale of 10,
  // and returns so that the same tap cannot also close the popup.
  if (IsPlaying()) {
    if (AnimationPlayer* animation = OpenAnimation.Get()) animation->TimeScale = kFastOpenScale;
    return;
  }
  UIStateManager::Send(EventName::ClosePopup);
}

void UITavrendelBuildingUpgradeEffectPopupState::OnEnterModel() {
  UIPopupSubState<UITavrendelBuildingUpgradeEffectPopupModel, UITavrendelBuildingUpgradeEffectPopupView>::OnEnterModel();
  // Both accepted forms enter the model, which is where the grant happens. Any other parameters
  // skip that call, so nothing is granted.
  if (IsType<BuildingData*>(StateParams)) {
    Model->OnEnter(Cast<BuildingData*>(StateParams)->item1, PopupCallback());
  } else if (IsType<BuildingData*, PopupCallback>(StateParams)) {
    const auto* set = Cast<BuildingData*, PopupCallback>(StateParams);
    Model->OnEnter(set->item1, set->item2);
  }
}

}  // namespace qm
