/*
 * Gathers steps that several progression popups repeat: the tap rule, the help bubble, an
 * analytics number and a countdown text. The functions keep no state of their own. They read user
 * data and act through the task queue, the timer manager, the log manager and UI events, while the
 * caller hands in its own player, owner, anchor or label.
 */
#include "popups/progress/progression_view.h"

#include <memory>

#include "data/data.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "app/timer_manager.h"
#include "engine/core/transform.h"
#include "foundation/time_span_text.h"
#include "foundation/game_clock.h"
#include "services/log_data.h"
#include "services/log_manager.h"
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
  // Marked before the bubble opens, so a second call within the same frame returns above and
  // queues no second bubble.
  user.SetContenstsFirstOpen(topic);
  // Owned by the view: a popup closed within the frame takes its bubble with it.
  Engine::Get().tasks().After(0, std::move(open), TaskOptions{TaskSegment::Unscaled, "ContentsInfoFirstOpen", &owner});
}

void SendContentsInfo(eContentsInfoType topic, const GameObject* anchor) {
  const Vector3 at = anchor ? anchor->transform().position() : Vector3{0, 0, 0};
  UIStateManager::Send(EventName::OpenContentsInfoPopup, topic, at);
}

void SendNumberEvent(std::string_view key, int number) {
  std::unique_ptr<LogData> record = LogData::Create(key);
  record->SetNumber(number);
  LogManager::SendEvent(record.get());
}

// The timer's callback holds `label` by reference, so the key has to be stopped before the view
// owning that label is destroyed.
void StartSeasonCountdown(std::string_view key, const Slot<Label>& label, std::function<TimeSpan()> left) {
  constexpr int kMask = eTimeSpanFlag::Day | eTimeSpanFlag::Hour | eTimeSpanFlag::Minute | eTimeSpanFlag::Second;
  auto write = [&label, left] {
    const TimeSpan remain = left();
    SetLabel(label, TimeSpanExtensions::ToStringColon(remain < TimeSpan(0) ? TimeSpan(0) : remain, kMask));
  };
  write();
  // Clamped like the text: a season that ended 5 seconds ago gives a timer length of 0, not -5.
  const TimeSpan remain = left();
  TimerManager::Instance()
      .SetTimerRealtime(key, UtilTime::Now(), remain < TimeSpan(0) ? TimeSpan(0) : remain, 10)
      .AddEvent(TimerEvent(std::function<void(double)>([write](double) { write(); })))
      .OnBuild();
}

}  // namespace qm
