#include "battle/units/unit_view.h"

#include "battle/units/game_unit.h"
#include "engine/animation/animation_system.h"
#include "foundation/event_message.h"

namespace qm {

GameActorModel* GameUnitView::ActorModel() const { return UnitModel(); }

GameUnitModel* GameUnitView::UnitModel() const {
  GameUnit* owner = unit.Get();
  return owner ? owner->UnitModel() : nullptr;
}

Vector2 GameUnitView::ShotPoint() const {
  GameUnitModel* model = UnitModel();
  return model ? model->ShotPoint() : Vector2{};
}

Vector2 GameUnitView::FloorPoint() const {
  GameUnitModel* model = UnitModel();
  return model ? model->FloorPoint() : Vector2{};
}

void GameUnitView::OnEnter(GameUnit& owner) {
  unit = &owner;
  spriteAngle = 0;
  dustEffect = false;
  hpBar = true;
  fading = false;
  animatorSpeed = 1;
  abnormalLooks.clear();
  clip_.reset();
  clipTime_ = 0;
  nextEvent_ = 0;
  animationName.clear();
  if (GameUnitModel* model = owner.UnitModel()) ghost = model->IsGhost();
  curSortOrderFrame = 0;
}

void GameUnitView::OnExit() {
  if (fade_.valid()) Engine::Get().tasks().Stop(fade_);
  fade_ = {};
  unit.Reset();
  GameActorView::OnExit();
}

std::string GameUnitView::ClipNameFor(std::string_view state) const {
  if (state == "Attack") {
    GameUnitModel* model = UnitModel();
    switch (model ? model->AttackMotionType() : eAttackMotionType::None) {
      case eAttackMotionType::Melee: return "UnitAttackMelee";
      case eAttackMotionType::Jump: return "UnitAttackJump";
      case eAttackMotionType::Range:
      case eAttackMotionType::Place: return "UnitAttackRange";
      default: return "UnitAttack";
    }
  }
  return "Unit" + std::string(state);
}

void GameUnitView::SetAnimation(std::string_view name) {
  animationName = std::string(name);
  if (!gameObject().activeInHierarchy()) return;
  clip_ = Engine::Get().Service<AnimationSystem>().library().FindClip(ClipNameFor(name));
  clipTime_ = 0;
  nextEvent_ = 0;
}

float GameUnitView::GetCurrentAnimationLength() const { return clip_ ? clip_->length : 0.f; }

void GameUnitView::StepAnimation(float deltaTime) {
  if (!clip_ || animatorSpeed <= 0) return;
  clipTime_ += double(deltaTime) * animatorSpeed;
  ClipRef playing = clip_;
  while (playing == clip_ && nextEvent_ < playing->events.size() && playing->events[nextEvent_].time <= clipTime_) {
    const ClipEvent& event = playing->events[nextEvent_++];
    GameUnit* owner = unit.Get();
    if (event.function != "OnEvent" || !owner) continue;
    MessageHandle msg = EventMessageManager::CreateMessage(event.argument);
    owner->OnEvent(*msg, true);
    if (!unit.Get()) return;
  }
  if (playing == clip_ && playing->loop && playing->length > 0 && clipTime_ >= playing->length) {
    clipTime_ -= playing->length;
    nextEvent_ = 0;
  }
}

void GameUnitView::OnStopAbnormal(std::string_view key) {
  auto it = abnormalLooks.find(key);
  if (it != abnormalLooks.end()) abnormalLooks.erase(it);
}

void GameUnitView::OnFadeEffect(float duration, std::function<void()> done) {
  fading = true;
  TaskOptions options;
  options.owner = &gameObject();
  options.tag = "Fade";
  fade_ = Engine::Get().tasks().After(duration, [this, done = std::move(done)] {
    fade_ = {};
    fading = false;
    if (done) done();
  }, options);
}

}  // namespace qm
