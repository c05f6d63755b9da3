/*
 * Runs a screen cover through four phases: Show starts covering, Covered runs the fade-in callback
 * and starts the wait, Uncover runs the wait callback and plays the out-clip, and Hidden
 * deactivates the object and runs the last callback. Clip ends and scheduler tasks drive the
 * steps. A callback may start another transition, so the steps check the phase again after running
 * one. The drawing pass reads the phase and the clip's time to decide how opaque the cover is.
 */
#include "app/ui_transition.h"

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/raster.h"
#include "engine/render/render_system.h"
#include "engine/text/text_renderer.h"
#include "foundation/util_wait.h"

namespace qm {
namespace {

// Above the game and the UI; the loading overlay goes above this.
constexpr int kTransitionOverlayOrder = 1000;

struct BeginnerTipRule {
  std::function<bool()> isBeginner;
};

// Empties the slot before the call, so the callback can store a new function in the same slot and
// have it kept for the next transition.
void RunOnce(std::function<void()>& slot) {
  if (!slot) return;
  std::function<void()> callback = std::move(slot);
  slot = nullptr;
  callback();
}

}  // namespace

void UITransition::SetBeginnerTipRule(std::function<bool()> isBeginner) {
  // The rule is held by the engine's service, not by a transition, so it can be set before any
  // transition exists.
  Engine::Get().Service<BeginnerTipRule>().isBeginner = std::move(isBeginner);
}

AnimationPlayer* UITransition::Player() const { return gameObject().GetComponent<AnimationPlayer>(); }

UITransition& UITransition::Show(bool isTip) {
  gameObject().SetActive(true);
  // A wait left from an earlier transition would otherwise uncover the screen in the middle of
  // this one. Callbacks that have not run yet are not cleared here; they stay until replaced or
  // run.
  StopWait();
  if (isTip) {
    const BeginnerTipRule& rule = Engine::Get().Service<BeginnerTipRule>();
    bool beginner = !rule.isBeginner || rule.isBeginner();
    textTip_ = std::string(TEXT_TIP) +
               (beginner ? LocalizeManager::LocalizeRandomBeginnerTip() : LocalizeManager::LocalizeRandomTip());
  } else {
    textTip_.clear();
  }
  phase_ = Phase::Covering;
  AnimationPlayer* player = Player();
  if (player) {
    player->IsUnscaledTimeMode = true;
    player->SetClip(InName);
    player->OnPlay([this] { Covered(); });
  }
  if (!player || !player->IsPlaying()) {
    // No in-clip to play: still cover one frame later, so that callbacks
    // chained after Show are in place when the screen is covered.
    if (player) player->endCallback = nullptr;
    TaskOptions options;
    options.segment = TaskSegment::Unscaled;
    options.owner = &gameObject();
    wait_ = Engine::Get().tasks().Start(Routine{[this] { return Wait::Frame(); },
                                               [this] {
                                                 // Covered calls StopWait, which would otherwise be
                                                 // given the handle of the task now running.
                                                 wait_ = {};
                                                 Covered();
                                                 return Wait::Done();
                                               }},
                                        options);
  }
  return *this;
}

UITransition& UITransition::SetFadeIn(std::function<void()> callback) {
  onFadeIn = std::move(callback);
  return *this;
}

UITransition& UITransition::SetFadeWait(std::function<void()> callback, float seconds) {
  onWait = std::move(callback);
  waitDuration = seconds;
  // Covered looks at the predicate first, so one left from an earlier call would win over the
  // seconds given here.
  waitFunc = nullptr;
  return *this;
}

UITransition& UITransition::SetFadeWait(std::function<void()> callback, std::function<bool()> predicate) {
  onWait = std::move(callback);
  waitDuration = 0;
  waitFunc = std::move(predicate);
  return *this;
}

UITransition& UITransition::SetFadeOut(std::function<void()> callback) {
  onFadeOut = std::move(callback);
  return *this;
}

void UITransition::StopWait() {
  if (wait_.valid())
    if (Engine* engine = Engine::TryGet()) engine->tasks().Stop(wait_);
  wait_ = {};
}

void UITransition::Covered() {
  phase_ = Phase::Covered;
  RunOnce(onFadeIn);
  if (phase_ != Phase::Covered) return;  // the callback started another transition
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &gameObject();
  StopWait();
  if (waitFunc) {
    // The loop keeps its own copy, so a SetFadeWait made during the wait replaces the stored
    // predicate without changing the one being polled.
    std::function<bool()> condition = waitFunc;
    if (condition()) {
      Uncover();
      return;
    }
    // The condition was tested just above, so the first pass only waits; later passes test it
    // every 0.1 seconds. The flag sits behind a shared pointer because the lambda is not mutable
    // and could not change a plain captured bool.
    wait_ = Engine::Get().tasks().StartLoop(
        [this, condition, first = std::make_shared<bool>(true)] {
          if (!*first && condition()) {
            Uncover();
            return Wait::Done();
          }
          *first = false;
          return Wait::Seconds(kWaitPoll);
        },
        options);
  } else {
    wait_ = Engine::Get().tasks().After(waitDuration, [this] { Uncover(); }, options);
  }
}

void UITransition::Uncover() {
  // The wait that led here is over; dropping its handle first keeps a Show made inside the
  // callback from trying to stop it.
  wait_ = {};
  RunOnce(onWait);
  if (phase_ != Phase::Covered) return;
  phase_ = Phase::Uncovering;
  if (AnimationPlayer* player = Player()) {
    player->SetClip(OutName);
    player->OnPlay([this] { Hidden(); });
    // Without an out-clip no end callback is awaited: it is removed and the transition hides at
    // once, with no frame in between.
    if (!player->IsPlaying()) {
      player->endCallback = nullptr;
      Hidden();
    }
  } else {
    Hidden();
  }
}

// The phase is set and the object deactivated before the callback runs, so a Show made inside it
// is not undone afterwards.
void UITransition::Hidden() {
  phase_ = Phase::Hidden;
  gameObject().SetActive(false);
  RunOnce(onFadeOut);
}

float UITransition::Coverage() const {
  switch (phase_) {
    case Phase::Hidden: return 0;
    case Phase::Covered: return 1;
    default: break;
  }
  AnimationPlayer* player = Player();
  ClipPlayer* clips = player ? player->animation() : nullptr;
  ClipState* state = clips ? clips->currentState() : nullptr;
  // A clip 1.2 seconds long at time 0.3 gives t = 0.25: coverage 0.25 while covering, 0.75 while
  // uncovering. With no clip state or a zero length t is 1, so the cover counts as complete while
  // covering and as gone while uncovering.
  float t = state && state->length() > 0 ? mathf::Clamp01(player->time / state->length()) : 1.0f;
  return phase_ == Phase::Covering ? t : 1 - t;
}

void UITransition::DrawCover(Framebuffer& framebuffer) const {
  float coverage = Coverage();
  if (coverage <= 0) return;
  Color cover = coverColor;
  // Scales a local copy, so the configured colour keeps its own alpha and the cover is never more
  // opaque than that.
  cover.a *= coverage;
  FillRectBlend(framebuffer, Rect{0, 0, float(framebuffer.width()), float(framebuffer.height())}, cover);
  if (textTip_.empty() || phase_ != Phase::Covered) return;
  if (TextRenderer* text = Engine::Get().FindService<TextRenderer>()) {
    TextStyle style;
    style.fontSize = 28;
    style.alignment = TextAnchor::MiddleCenter;
    // The tip box follows the framebuffer's size: at 1000 by 500 it starts at (100, 40) and
    // measures 800 by 100.
    float w = float(framebuffer.width()), h = float(framebuffer.height());
    text->DrawText(framebuffer, Rect{w * 0.1f, h * 0.08f, w * 0.8f, h * 0.2f}, style, textTip_);
  }
}

void UITransition::OnEnable() {
  if (RenderSystem* render = Engine::Get().FindService<RenderSystem>())
    overlayPass_ = render->AddOverlayPass([this](Framebuffer& fb) { DrawCover(fb); }, kTransitionOverlayOrder);
}

void UITransition::OnDisable() {
  if (overlayPass_)
    if (Engine* engine = Engine::TryGet())
      if (RenderSystem* render = engine->FindService<RenderSystem>()) render->RemoveOverlayPass(overlayPass_);
  overlayPass_ = 0;
}

bool UITransition::LoadFields(const Fields& fields) {
  coverColor = fields.Colour("coverColor", coverColor);
  return fields.ok();
}

}  // namespace qm
