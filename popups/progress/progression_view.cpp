#include "popups/progress/progression_view.h"

#include "data/data.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_state_manager.h"

namespace qm {

void OpeningTapOrClose(AnimationPlayer* opening) {
  if (opening && opening->IsPlaying()) {
    opening->TimeScale = 10;
    return;
  }
  UIStateManager::Send(EventName::ClosePopup);
}

void OpenHelpOnFirstShow(eContentsInfoType topic, GameObject& owner, std::function<void()> open) {
  UserData& user = Data::User();
  if (!user.IsContenstsFirstOpen(topic)) return;
  user.SetContenstsFirstOpen(topic);
  // Owned by the view: a popup closed within the frame takes its bubble with it.
  Engine::Get().tasks().After(0, std::move(open), TaskOptions{TaskSegment::Unscaled, "ContentsInfoFirstOpen", &owner});
}

void SendContentsInfo(eContentsInfoType topic, const GameObject* anchor) {
  const Vector3 at = anchor ? anchor->transform().position() : Vector3{0, 0, 0};
  UIStateManager::Send(EventName::OpenContentsInfoPopup, topic, at);
}

}  // namespace qm
