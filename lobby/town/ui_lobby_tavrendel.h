// The town tab: the castle and the four plots (artifact workshop, skin
// workshop, gem mine, trophy shop) drawn by their widgets, and the citizen
// zones it drives every frame. A tap on a building leads by its state to
// the build popup, a toast, the reward of a finished first build, the
// upgrade effect of a finished upgrade, or the building's own popup; the
// popups are reached only by their messages.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ref.h"
#include "ui/ui_base_view.h"
#include "ui/ui_sub_state_base.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BuildingData;
class UIBaseTavrendelBuilding;
class UITavrendelCitizenZone;

class UILobbyTavrendelModel {
 public:
  BuildingData* TavredelCastleData = nullptr;
  // Artifact workshop, skin workshop, gem mine, trophy shop: the profile's own records.
  std::vector<BuildingData*> TavredelBuildList;

  void OnEnter();
};

class UILobbyTavrendelView : public IUIBaseView<UILobbyTavrendelModel> {
 public:
  Slot<UIBaseTavrendelBuilding> UICastleBuilding;
  std::vector<Slot<UIBaseTavrendelBuilding>> UIBuildings;
  std::vector<Slot<UITavrendelCitizenZone>> UICitizenZones;

  void OnEnter(UILobbyTavrendelModel& model) override;
  void OnExit() override;
  void OnRefresh();
  void OnUpdate();

  // "UICastleBuilding" (path), "UIBuildings", "UICitizenZones" (lists of paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // The lobby scene ends: the citizens go back to their pool.
  void OnDestroy() override;

 private:
  WidgetSlots slots_;
};

class UILobbyTavrendelState : public UISubState_Base {
 public:
  static constexpr const char* kBuildingToast = "Localize_Toast_50";
  static constexpr const char* kBuildingLog = "LogEvent_Get_Tavrendel_Building";

  UILobbyTavrendelModel* Model = nullptr;
  UILobbyTavrendelView* View = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnUpdate() override;
  void OnActive() override;
  void OnInactive() override;
  void OnEvent(EventMessage& msg) override;
  Transform* OwnerView() override;

  void OnTavrendelClick(BuildingData& building) { OnBuildingProcess(building); }
  void OnBuildingProcess(BuildingData& building);
  static void OnOpenBuildPopup(BuildingData& building);
  // The popup request of a building's kind; empty for a kind outside the five.
  static std::string_view BuildingPopupMessage(const BuildingData& building);

  // The lobby's town view; null without a lobby screen.
  static UILobbyTavrendelView* FindView();

 private:
  void OnFirstBuildComplete(BuildingData& building);
  std::unique_ptr<UILobbyTavrendelModel> model_;
};

}  // namespace qm
