// The base of every town building popup: the model names its building and
// help topic, the view shows the upgrade section and the keeper's line, and
// the state starts a paid step and collects a finished one (the upgrade
// effect popup grants it). A building's own popup adds its trade on top.
#pragma once

#include <string>
#include <type_traits>
#include <string_view>

#include "data/building_data.h"
#include "data/localize_names.h"
#include "data/profile_enums.h"
#include "engine/ui/label.h"
#include "foundation/event_message.h"
#include "popups/progress/ui_tavrendel_building_popup_frame.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UIBaseBuildingPopupModel : public PopupModel {
 public:
  // The profile's record of the building the popup shows.
  virtual BuildingData* BaseBuildingData() const = 0;
  virtual eContentsInfoType ContentsInfoType() const = 0;
};

namespace building_popup {
// "OnTavrendelBuildingUpgrade": stamps an idle step of `shown` (true when it did).
bool OnUpgradeStarted(BuildingData* shown, const EventMessage& msg);
// "OnTavrendelBuildingUpgradeComplete": a step of `shown` that is over stops
// its countdown and opens the upgrade effect popup (true when it did).
bool OnUpgradeCollected(BuildingData* shown, const EventMessage& msg);
}  // namespace building_popup

template <class TModel>
class UIBaseBuildingPopupView : public UIBasePopupView<TModel> {
  static_assert(std::is_base_of_v<UIBaseBuildingPopupModel, TModel>, "the model names a building");

 public:
  Ref<UITavrendelBuildingPopupFrame> BuildingFrame;
  Ref<Label> TextNPCScript;

  void OnEnter(TModel& model) override {
    UIBasePopupView<TModel>::OnEnter(model);
    BuildingData* building = model.BaseBuildingData();
    if (UITavrendelBuildingPopupFrame* frame = BuildingFrame.Get()) {
      frame->SetContentInfoType(model.ContentsInfoType());
      frame->OnEnter(building);
    }
    if (Label* line = TextNPCScript.Get())
      line->SetText(building ? LocalizeNames::LocalizeRandomTavrendelNPCScript(building->TavrendelType()) : "");
  }
  void OnExit() override {
    UIBasePopupView<TModel>::OnExit();
    if (UITavrendelBuildingPopupFrame* frame = BuildingFrame.Get()) frame->OnExit();
  }
  void OnRefresh() override {
    if (UITavrendelBuildingPopupFrame* frame = BuildingFrame.Get()) frame->OnRefresh();
  }

  // Adds "BuildingFrame" and "TextNPCScript" (paths).
  bool LoadFields(const Fields& fields) override {
    framePath_ = fields.String("BuildingFrame");
    scriptPath_ = fields.String("TextNPCScript");
    return UIBasePopupView<TModel>::LoadFields(fields);
  }

 protected:
  void Awake() override {
    UIBasePopupView<TModel>::Awake();
    BuildingFrame = BindPath<UITavrendelBuildingPopupFrame>(*this, framePath_, "BuildingFrame");
    TextNPCScript = BindPath<Label>(*this, scriptPath_, "TextNPCScript");
  }

 private:
  std::string framePath_, scriptPath_;
};

template <class TModel, class TView>
class UIBaseBuildingPopupState : public UIPopupSubState<TModel, TView> {
 public:
  // The popup's children hear first; then the popup starts or collects the
  // step of its own building and redraws.
  void OnEvent(EventMessage& msg) override {
    UIPopupSubState<TModel, TView>::OnEvent(msg);
    if (!this->Model) return;
    BuildingData* shown = this->Model->BaseBuildingData();
    const bool changed = building_popup::OnUpgradeStarted(shown, msg) || building_popup::OnUpgradeCollected(shown, msg);
    if (!changed) return;
    if (TView* view = this->View()) view->OnRefresh();
  }
};

}  // namespace qm
