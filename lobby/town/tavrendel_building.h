// The town tab's building widgets: the name plate, the construction site
// with its countdown on the building's keyed timer, the completion look and
// the notice mark; the castle and the four plots add their own look. A tap
// asks the tab what to do with the building.
#pragma once

#include "app/animation_player.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/notice_icon.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BuildingData;

class UIBaseTavrendelBuilding : public UIWidget {
 public:
  static constexpr const char* kEmptyPlotToast = "Localize_Toast_45";
  // Refresh settings of the countdown: short ones count every few frames.
  static constexpr int kFastRefreshFrames = 2, kRefreshFrames = 10;
  static constexpr double kFastRefreshBelowSeconds = 60;

  BuildingData* TavrendelData = nullptr;
  Slot<GameObject> GoName;
  Slot<Label> TextName, TextLevel;
  Slot<GameObject> GoTime;
  Slot<Label> TextTime;
  Slot<qm::Image> ImageTimeFill, ImageBuilding;
  Slot<AnimationPlayer> AnimationBuiling, AnimationCompleteBuilding;
  Slot<UiColorEffect> EffectCompleteBuilding;
  Slot<GameObject> GoConstruction;
  Slot<UINoticeIcon> NoticeIcon;
  Slot<GameObject> GoTouch;
  Slot<Button> ButtonBuilding;

  virtual void OnEnter(BuildingData* building);
  virtual void OnExit();
  virtual void OnRefresh();
  void OnBuildingClick();

  // The countdown's tick and end, as the building's keyed timer calls them.
  void OnTimerEvent(double elapsed);
  void OnTimerComplete();

  // "GoName", "TextName", "TextLevel", "GoTime", "TextTime", "ImageTimeFill",
  // "ImageBuilding", "AnimationBuiling", "AnimationCompleteBuilding",
  // "EffectCompleteBuilding", "GoConstruction", "NoticeIcon", "GoTouch",
  // "ButtonBuilding" (paths; the widget's own button when empty).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // Joins the building's countdown, arming it when no screen has yet.
  void AttachTimer(BuildingData& building);
  // Leaves the countdown to whoever else shows it.
  void DetachTimer();
  void DrawCountdown();
};

class UITavrendelBuildingCastle : public UIBaseTavrendelBuilding {
 public:
  void OnRefresh() override;
};

class UITavrendelBuildingNormal : public UIBaseTavrendelBuilding {
 public:
  static constexpr const char* kEmptySymbol = "Tavrendel_QuestionMark";

  Slot<qm::Image> ImageSymbol;
  Slot<GameObject> GoBuildable;
  Slot<qm::Image> ImageFence;

  void OnRefresh() override;
  // Adds "ImageSymbol", "GoBuildable", "ImageFence" (paths).
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
