#include "battle/flow/ui/ui_result_reveal.h"

#include "app/effect_manager.h"
#include "app/effect_mover.h"
#include "battle/flow/ui/ui_rect_tween.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_system.h"

namespace qm::ResultReveal {

TaskHandle Start(Routine routine, GameObject& owner) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &owner;
  return Engine::Get().tasks().Start(std::move(routine), options);
}

void Stop(TaskHandle& handle) {
  if (handle.valid()) Engine::Get().tasks().Stop(handle);
  handle = {};
}

void PlayRow(const Ref<AnimationPlayer>& row) {
  if (AnimationPlayer* player = row.Get()) player->OnPlayActive();
}

void PlayPanel(const Ref<AnimationPlayer>& panel, std::string_view clipName) {
  AnimationPlayer* player = panel.Get();
  if (!player) return;
  player->SetClip(clipName);
  player->OnPlayActive();
}

void HideRow(const Ref<AnimationPlayer>& row) {
  if (AnimationPlayer* player = row.Get()) player->gameObject().SetActive(false);
}

void SlideBanner(const Ref<RectTransform>& banner, Vector2 to, float seconds) {
  RectTransform* rect = banner.Get();
  if (!rect) return;
  if (seconds <= 0) {
    Engine::Get().Service<TweenSystem>().KillTarget(*rect);
    rect->SetAnchoredPosition(to);
    return;
  }
  MoveAnchored(*rect, to, seconds).SetUnscaledTime(true);
}

void After(GameObject& owner, float seconds, std::function<void()> action) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &owner;
  Engine::Get().tasks().After(seconds, std::move(action), options);
}

void FlyTrophy(Transform& from, Transform& to, std::function<void()> complete) {
  auto* mover = EffectManager::Instance().ShowEffectMove<BaseEffectMover>(EffectName::EffectMove_Trophy, from, to);
  if (!mover) {
    Log::WarnOnce("ResultReveal.EffectMove_Trophy", "No \"EffectMove_Trophy\" mover: the trophy bonus is counted without it");
    if (complete) complete();
    return;
  }
  float pop = Engine::Get().random(RandomStream::Cosmetic).Range(0.3f, 0.5f);
  mover->SetStartMove(0.3f, 0.2f, pop).SetScale(1, 1).OnComplete(std::move(complete), true).OnPlay(0);
}

}  // namespace qm::ResultReveal
