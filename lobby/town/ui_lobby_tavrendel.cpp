/*
 * Runs the town tab as a model, a view and a state. On entry the state fills the model from the
 * profile's building records, finds the view under the lobby screen, switches it on and then
 * forwards frame updates to it; the view hands the records to its building widgets. A tap arrives
 * as an event carrying a BuildingData pointer, and OnBuildingProcess picks the popup, toast or
 * reward by the record's flags. Model and widgets share pointers to the same records, so a change
 * of state needs only an OnRefresh to be drawn.
 */
#include "lobby/town/ui_lobby_tavrendel.h"

#include <string>

#include "app/popup_callback.h"
#include "data/building_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/reward_commit.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "engine/core/enum_table.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "lobby/town/tavrendel_building.h"
#include "lobby/town/tavrendel_citizen.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_state_manager.h"
#include "app/localize_manager.h"
#include "ui/ui_toast.h"

namespace qm {

// ---------------------------------------------------------------- model

void UILobbyTavrendelModel::OnEnter() {
  GameData& game = Data::Game();
  TavredelCastleData = game.BuildingCastleData();
  // OnRefresh pairs this list with UIBuildings by index, so entry 0, the artifact workshop, goes
  // to the first plot path of the template. Clearing first keeps the list at four entries when the
  // tab is entered again.
  TavredelBuildList.clear();
  for (BuildingData* b : std::initializer_list<BuildingData*>{game.BuildingArtifactData(), game.BuildingSkinData(),
                                                              game.BuildingGemMineData(), game.BuildingTrophyShopData()})
    TavredelBuildList.push_back(b);
}

// ---------------------------------------------------------------- view

bool UILobbyTavrendelView::LoadFields(const Fields& fields) {
  slots_.Read(fields, "UICastleBuilding", UICastleBuilding);
  const std::vector<std::string> plots = fields.StringList("UIBuildings");
  UIBuildings.clear();
  // The vector gets its full size before the loop, because slots_ fills these same elements later
  // in Awake; growing it after an Add would move them.
  UIBuildings.resize(plots.size());
  for (size_t i = 0; i < plots.size(); ++i) slots_.Add(plots[i], UIBuildings[i]);
  const std::vector<std::string> zones = fields.StringList("UICitizenZones");
  UICitizenZones.clear();
  UICitizenZones.resize(zones.size());
  for (size_t i = 0; i < zones.size(); ++i) slots_.Add(zones[i], UICitizenZones[i]);
  return IUIBaseView::LoadFields(fields);
}

void UILobbyTavrendelView::Awake() {
  IUIBaseView::Awake();
  slots_.Resolve(transform(), gameObject().name());
}

void UILobbyTavrendelView::OnDestroy() {
  // Zones are exited here and not in OnExit, which ends only the castle and the plots, so a change
  // of tab leaves the zones as they are.
  for (Slot<UITavrendelCitizenZone>& zone : UICitizenZones)
    if (UITavrendelCitizenZone* z = zone.get()) z->OnExit();
}

void UILobbyTavrendelView::OnEnter(UILobbyTavrendelModel& model) {
  // The base call comes first: OnRefresh draws from Model and does nothing while that is null.
  IUIBaseView::OnEnter(model);
  OnRefresh();
}

void UILobbyTavrendelView::OnRefresh() {
  if (!Model) return;
  if (UIBaseTavrendelBuilding* castle = UICastleBuilding.get()) castle->OnEnter(Model->TavredelCastleData);
  // A plot without a record is entered with null: with four records, a fifth plot at index 4 would
  // get nullptr.
  for (size_t i = 0; i < UIBuildings.size(); ++i)
    if (UIBaseTavrendelBuilding* plot = UIBuildings[i].get())
      plot->OnEnter(i < Model->TavredelBuildList.size() ? Model->TavredelBuildList[i] : nullptr);
}

void UILobbyTavrendelView::OnExit() {
  IUIBaseView::OnExit();
  if (UIBaseTavrendelBuilding* castle = UICastleBuilding.get()) castle->OnExit();
  for (Slot<UIBaseTavrendelBuilding>& plot : UIBuildings)
    if (UIBaseTavrendelBuilding* p = plot.get()) p->OnExit();
}

void UILobbyTavrendelView::OnUpdate() {
  for (Slot<UITavrendelCitizenZone>& zone : UICitizenZones)
    if (UITavrendelCitizenZone* z = zone.get()) z->OnUpdate();
}

// ---------------------------------------------------------------- state

UILobbyTavrendelView* UILobbyTavrendelState::FindView() {
  // The view's object is inactive between visits, since the state's OnExit switches it off, so the
  // search has to take in inactive children. Without that, OnEnter could not find the view to
  // switch it on again.
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UILobbyView* lobby = manager ? manager->GetUILobbyView() : nullptr;
  return lobby ? lobby->gameObject().GetComponentInChildren<UILobbyTavrendelView>(true) : nullptr;
}

Transform* UILobbyTavrendelState::OwnerView() {
  View = FindView();
  return View ? &View->transform() : nullptr;
}

void UILobbyTavrendelState::OnEnter() {
  UISubState_Base::OnEnter();
  if (!model_) model_ = std::make_unique<UILobbyTavrendelModel>();
  Model = model_.get();
  // Filled before the view enters, because the view draws its widgets from the model at once.
  Model->OnEnter();
  View = FindView();
  if (!View) return;
  View->gameObject().SetActive(true);
  View->OnEnter(*Model);
}

void UILobbyTavrendelState::OnExit() {
  UISubState_Base::OnExit();
  if (!View) return;
  View->OnExit();
  View->gameObject().SetActive(false);
}

void UILobbyTavrendelState::OnUpdate() {
  UISubState_Base::OnUpdate();
  if (View) View->OnUpdate();
}

void UILobbyTavrendelState::OnActive() {
  UISubState_Base::OnActive();
  if (View) View->OnActive();
}

void UILobbyTavrendelState::OnInactive() {
  UISubState_Base::OnInactive();
  if (View) View->OnInactive();
}

void UILobbyTavrendelState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  const std::string& m = msg.Msg;
  if (m == EventName::OnTavrendelBuildingClick) {
    // A message with another kind of payload, or with a null building, is dropped here, so
    // OnBuildingProcess can take a reference.
    if (!IsType<BuildingData*>(msg.InParams)) return;
    if (BuildingData* building = Cast<BuildingData*>(msg.InParams)->item1) OnBuildingProcess(*building);
  } else if (m == EventName::OnTavrendelBuildingUpgrade || m == EventName::OnTavrendelBuildingUpgradeComplete) {
    if (View) View->OnRefresh();
  }
}

std::string_view UILobbyTavrendelState::BuildingPopupMessage(const BuildingData& building) {
  switch (building.TavrendelType()) {
    case eTavrendelType::Castle: return EventName::OpenTavrendelCastlePopup;
    case eTavrendelType::Artifact: return EventName::OpenTavrendelArtifactPopup;
    case eTavrendelType::Skin: return EventName::OpenTavrendelSkinPopup;
    case eTavrendelType::GemMine: return EventName::OpenTavrendelGemMinePopup;
    case eTavrendelType::TrophyShop: return EventName::OpenTavrendelTrophyShopPopup;
    default: return {};
  }
}

void UILobbyTavrendelState::OnOpenBuildPopup(BuildingData& building) {
  const std::string_view msg = BuildingPopupMessage(building);
  if (!msg.empty()) UIStateManager::Send(msg, &building);
}

// Two flags choose the path. Existing and not complete opens the building's own popup; existing
// and complete plays the upgrade effect; complete but not yet existing is a finished first build
// and gives the reward. With neither flag set, the building is still under its first build or has
// not been started.
void UILobbyTavrendelState::OnBuildingProcess(BuildingData& b) {
  // The castle has no build step: its first tap marks it as existing and redraws the tab, so the
  // checks below treat it as an owned building.
  if (b.TavrendelType() == eTavrendelType::Castle && !b.IsExist()) {
    b.SetExist();
    if (View) View->OnRefresh();
  }
  if (b.IsExist() || b.IsUpgradeComplete()) {
    if (!b.IsUpgradeComplete()) {
      OnOpenBuildPopup(b);
      return;
    }
    BuildingData* building = &b;
    // The callback runs when the popup closes, after this function has returned. It holds only the
    // record's pointer and calls a static function, so it does not depend on this state, but the
    // record must outlive the popup.
    const PopupCallback then = PopupCallback().SetCloseCallback([building] { OnOpenBuildPopup(*building); });
    if (b.IsExist()) {
      UIStateManager::Send(EventName::OpenTavrendelBuildingUpgradeEffectPopup, building, then);
    } else {
      OnFirstBuildComplete(b);
    }
    if (View) View->OnRefresh();
    return;
  }
  // Only a first build still running gets the toast; an existing building under upgrade has
  // already left through the branch above with its own popup.
  if (b.IsUpgrading()) {
    UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(kBuildingToast)));
    return;
  }
  UIStateManager::Send(EventName::OpenTavrendelBuildPopup, &b);
}

void UILobbyTavrendelState::OnFirstBuildComplete(BuildingData& b) {
  GameData& game = Data::Game();
  // The building is the player's before anything shows it: granted, then saved.
  const RewardCommit granted = CommitReward(game, RewardData(eRewardType::Building, 1, b.Key, eRewardCondition::Arena));
  // The notice is set ahead of SaveNow, so the user data already carries it when the building is
  // saved.
  if (b.TavrendelType() == eTavrendelType::Skin) {
    game.User().noticeNewGoodsType = eShopType::Scroll;
    NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::NewShopGoods);
  }
  game.SaveNow();
  BuildingData* building = &b;
  // The popup shows the reward that CommitReward returned, not the one asked for. Its log argument
  // stays empty because the build event is sent separately below.
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{granted.reward}, std::shared_ptr<LogData>(),
                       PopupCallback().SetCloseCallback([building] { OnOpenBuildPopup(*building); }));
  std::unique_ptr<LogData> record = LogData::Create(kBuildingLog);
  record->SetName(EnumName(b.TavrendelType()));
  // The record is lent as a raw pointer and freed when this function returns.
  LogManager::SendEvent(record.get());
}

}  // namespace qm
