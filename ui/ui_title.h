// The title's loading display: a sub-state beside the running title UI state
// that draws the shell's loading progress on the title scene's view (a
// filled bar, the share in percent, the application's version) and, when
// loading completes, starts the game by sending "OnGotoScene" to the
// game-state hub. The title never waits for a touch.
#pragma once

#include <memory>
#include <string>

#include "app/game_model.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

class UITitleModel {};

class UITitleView : public IMonoView<UITitleModel> {
 public:
  Ref<Image> SliderLoading;
  Ref<Label> TextLoading;
  Ref<Label> TextVersion;
  Ref<Transform> GoStart;

  void OnEnter(UITitleModel& model) override;
  // The bar's fill is `rate` (clamped to 0..1, not a number as 0); the
  // label shows it times 100 in general format with "%".
  void OnProgress(float rate);
  // Hides the start prompt and sends "OnGotoScene" to the game-state hub.
  void OnStartClick();
  void OnLoadComplete() { OnStartClick(); }

  // "SliderLoading", "TextLoading", "TextVersion", "GoStart": paths from the view.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
};

class UITitleState : public UISubState_Base {
 public:
  std::unique_ptr<UITitleModel> Model;
  UITitleView* View() const { return view_.Get(); }

  void OnEnter() override;
  void OnExit() override;
  // Messages are handled here only; the title sub-state has no popups.
  void OnEvent(EventMessage& msg) override;

 private:
  Ref<UITitleView> view_;
};

}  // namespace qm
