#include "ui/ui_title.h"

#include <cmath>

#include "app/game_state_manager.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

constexpr const char* kFields[4] = {"SliderLoading", "TextLoading", "TextVersion", "GoStart"};

float ClampedRate(float rate) {
  if (std::isnan(rate)) return 0;
  return rate < 0 ? 0 : (rate > 1 ? 1 : rate);
}

}  // namespace

bool UITitleView::LoadFields(const Fields& fields) {
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kFields[i]);
  return fields.ok();
}

void UITitleView::Awake() {
  SliderLoading = BindPath<Image>(*this, paths_[0], kFields[0]);
  TextLoading = BindPath<Label>(*this, paths_[1], kFields[1]);
  TextVersion = BindPath<Label>(*this, paths_[2], kFields[2]);
  GoStart = BindPath<Transform>(*this, paths_[3], kFields[3]);
}

void UITitleView::OnEnter(UITitleModel&) { SetShown(GoStart, false); }

void UITitleView::OnProgress(float rate) {
  rate = ClampedRate(rate);
  if (Image* bar = SliderLoading.Get()) bar->SetFillAmount(rate);
  if (Label* text = TextLoading.Get()) text->SetText(FormatValue(double(rate) * 100.0, "G7") + "%");
  // The title shows before the tables are read, so its version line cannot
  // come from the localisation table; the options popup's one does.
  if (Label* version = TextVersion.Get()) version->SetText(Format("V.{0}", Engine::Get().device().appVersion));
}

void UITitleView::OnStartClick() {
  SetShown(GoStart, false);
  GameStateManager::Send(EventName::OnGotoScene);
}

void UITitleState::OnEnter() {
  UISubState_Base::OnEnter();
  if (!Model) Model = std::make_unique<UITitleModel>();
  if (!View()) view_ = Ref<UITitleView>(Engine::Get().world().FindObjectOfType<UITitleView>());
  if (UITitleView* view = View()) view->OnEnter(*Model);
}

void UITitleState::OnExit() {
  UISubState_Base::OnExit();
  view_.Reset();
}

void UITitleState::OnEvent(EventMessage& msg) {
  if (msg.Msg == EventName::OnLoadingProgress) {
    if (!IsType<float>(msg.InParams)) return;
    float rate = Cast<float>(msg.InParams)->item1;
    // What a run without a display prints of its title.
    if (!std::isnan(rate)) Log::Info("Loading " + std::to_string(int(std::lround(rate * 100))) + "%");
    if (UITitleView* view = View()) view->OnProgress(rate);
  } else if (msg.Msg == EventName::OnLoadingComplete) {
    if (UITitleView* view = View()) {
      view->OnStartClick();
    } else {
      // Without a view the start must still go on, or the game would stop at the title.
      Log::WarnOnce("title without view", "The title scene has no UITitleView: the game starts without it");
      GameStateManager::Send(EventName::OnGotoScene);
    }
  }
}

}  // namespace qm
