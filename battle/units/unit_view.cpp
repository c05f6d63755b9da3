/*
 * Shows one battle unit: its picture, clip, facing, health bar, numbers, attached effects and
 * status colours, with variants for characters and monsters. EnterView clears what the previous
 * life left behind and OnExit gives the effects back to their pool. LateUpdate just records the
 * frame's pose; PrepareToDraw writes it later, and Sprite() does so first for callers that read or
 * change the picture's transform. Colours, fades and glows share one property block, which reaches
 * the renderer through ApplyBlock. Timed work is owned by the game object and tagged by kind, so
 * one kind can be restarted without the others.
 */
#include "battle/units/unit_view.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "app/effect_kinds.h"
#include "app/effect_manager.h"
#include "app/pool_manager.h"
#include "app/reference.h"
#include "app/resource_manager.h"
#include "battle/units/abnormal_data.h"
#include "battle/units/affect_data.h"
#include "battle/units/base_action.h"
#include "battle/units/battle_sorting_layers.h"
#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "battle/units/game_unit.h"
#include "battle/units/pc_status.h"
#include "battle/units/unit_character.h"
#include "battle/units/unit_monster.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/skin_data.h"
#include "data/table_data.h"
#include "engine/core/before_draw.h"
#include "engine/core/check.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/property_binding.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/trail_renderer.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_message.h"

namespace qm {
namespace {

TweenSystem& Tweens() { return Engine::Get().Service<TweenSystem>(); }
TaskScheduler& Tasks() { return Engine::Get().tasks(); }

// Back to the effect pool without its completion: the view that tracked it is
// leaving, so nothing may react to the effect's end.
void ReturnQuietly(BaseEffect* effect) {
  if (!effect) return;
  effect->endAction = nullptr;
  if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*effect);
}

// The health share the bar shows: never negative, never not-a-number.
float HealthShare(float hp, float max) {
  // 50 of 200 gives 0.25. With a maximum of 0, no health gives 0/0, which is not a number and
  // becomes 0, while any positive health gives infinity and is clamped to 1.
  float share = hp / max;
  if (std::isnan(share)) return 0;
  return std::max(0.f, std::min(share, 1.f));
}

// The effect's completion drops `key` from the view's attached effects when
// the entry still names this effect (a later one under the key stays).
void UntrackOnEnd(GameUnitView& view, BaseEffect& effect, std::string key) {
  // The callback keeps references and looks both up again when it runs, as the effect may end
  // after the view has gone.
  Ref<GameUnitView> self(&view);
  Ref<BaseEffect> tracked(&effect);
  effect.SetComplete([self, tracked, key = std::move(key)] {
    GameUnitView* v = self.Get();
    if (!v) return;
    auto it = v->EffectDic.find(key);
    // An entry whose effect no longer exists is dropped too, so that a dead entry does not block
    // the key.
    if (it != v->EffectDic.end() && (it->second == tracked || !it->second)) v->EffectDic.erase(it);
  });
}

// The colour of a slide's streak: the sling type's, as its aim marks show it.
Color SlingStreakColor(GameUnitModel& model) {
  eSlingType type = eSlingType::None;
  if (auto* character = dynamic_cast<UnitCharacterModel*>(&model)) {
    if (const TableCharacterData* row = character->TableCharacterData()) type = row->sling_type;
  } else if (auto* monster = dynamic_cast<UnitMonsterModel*>(&model)) {
    if (const TableMonsterData* row = monster->TableMonsterData()) type = row->sling_type;
  }
  switch (type) {
    case eSlingType::Stop: return Color::FromRgba8(0xFF, 0xD5, 0x4A, 255);
    case eSlingType::Penetrate: return Color::FromRgba8(0xB0, 0x7C, 0xFF, 255);
    case eSlingType::Kiting: return Color::FromRgba8(0x7F, 0xD3, 0xFF, 255);
    default: return Color::FromRgba8(0xFF, 0x8A, 0x5C, 255);
  }
}

}  // namespace

// --- pieces and points -----------------------------------------------------

SpriteRenderer* GameUnitView::FindSprite() const {
  // Finds the renderer without writing the owed pose. PrepareToDraw itself needs this form, and it
  // suits callers that do not touch the transform.
  return sprite_.Get(SpritePath, [this]() -> SpriteRenderer* {
    Transform* t = transform().Find(SpritePath);
    return t ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
  });
}

SpriteRenderer* GameUnitView::Sprite() const {
  // The owed pose goes out first; otherwise the caller would read last frame's transform, and the
  // late pose would overwrite whatever the caller sets.
  PrepareToDraw();
  return FindSprite();
}

GameActorHP* GameUnitView::HP() const {
  return hp_.Get(HPPath, [this]() -> GameActorHP* {
    Transform* t = transform().Find(HPPath);
    return t ? t->gameObject().GetComponent<GameActorHP>() : nullptr;
  });
}

GameActorModel* GameUnitView::ActorModel() const { return UnitModel(); }

GameUnitModel* GameUnitView::UnitModel() const {
  GameUnit* owner = unit.Get();
  return owner ? owner->UnitModel() : nullptr;
}

Vector2 GameUnitView::ConvertBonePoint(Vector2 point) const {
  GameUnitModel* model = UnitModel();
  bool flip = model && model->IsFlipX;
  // The sign of the table's x does not matter: 0.3 and -0.3 both become 0.3 for a unit facing
  // right and -0.3 for one facing left.
  return {flip ? std::fabs(point.x) : -std::fabs(point.x), point.y};
}

Vector2 GameUnitView::ShotPoint() const {
  GameUnitModel* model = UnitModel();
  return model ? ConvertBonePoint(model->ShotPoint()) : Vector2{};
}

Vector2 GameUnitView::HeadPoint() const {
  GameUnitModel* model = UnitModel();
  return model ? ConvertBonePoint(model->HeadPoint()) : Vector2{};
}

Vector2 GameUnitView::FloorPoint() const {
  GameUnitModel* model = UnitModel();
  return model ? ConvertBonePoint(model->FloorPoint()) : Vector2{};
}

Vector2 GameUnitView::GetBoneLocalPosition(eActorPointType type) const {
  switch (type) {
    case eActorPointType::Head: return HeadPoint();
    case eActorPointType::Shot: return ShotPoint();
    case eActorPointType::Floor: return FloorPoint();
    default: return {};
  }
}

Vector2 GameUnitView::GetBoneWorldPosition(eActorPointType type) const {
  // The centre is the view's own position, untouched by the lean, recoil or fall of the picture.
  if (type == eActorPointType::Center) {
    Vector3 p = transform().position();
    return {p.x, p.y};
  }
  Vector2 local = GetBoneLocalPosition(type);
  SpriteRenderer* sprite = Sprite();
  // The point goes through the picture's transform, so it follows the picture's scale, offset and
  // tilt; the view's own transform stands in when there is no picture.
  const Transform& space = sprite ? sprite->transform() : transform();
  Vector3 p = space.TransformPoint({local.x, local.y, 0});
  return {p.x, p.y};
}

// --- entry and exit --------------------------------------------------------

void GameUnitView::OnEnter(GameActorModel& model) {
  if (auto* unitModel = dynamic_cast<GameUnitModel*>(&model)) EnterView(*unitModel);
  else GameActorView::OnEnter(model);
}

// The order matters: the old pose is written out first, the unit link is set before the helpers
// that reach the model through it, and the bar and facing follow once colours and effects are
// reset. The figure must already be chosen, which is why the character and monster views call
// ShowFigure before this.
void GameUnitView::EnterView(GameUnitModel& model) {
  PrepareToDraw();  // the pose of the last life, under what the entry sets
  battle::InstallSortingLayers();
  // UnitModel() goes through this link, so the time scale, facing and dust calls further down
  // depend on it.
  unit = model.gameObject().GetComponent<GameUnit>();
  fading = false;
  spriteAngle = 0;
  recoil = 0;
  fall = 0;
  // Without dropping the old clip, the new unit would start in the middle of the last one's
  // animation and could fire its remaining events.
  clip_.reset();
  bindings_.clear();
  clipTime_ = 0;
  nextEvent_ = 0;
  animationName.clear();
  curSortOrderFrame = 0;
  GameActorView::OnEnter(model);
  SpriteRenderer* sprite = Sprite();
  if (sprite) {
    float s = model.ResourceScale();
    sprite->transform().SetLocalScale({s, s, s});
  }
  GameActorHP* bar = HP();
  if (bar) bar->transform().SetLocalPosition({0, model.HUDPointY(), 0});
  const qm::Sprite* picture = sprite ? sprite->sprite() : nullptr;
  // The block carries the texture of the picture shown now; one left from the previous unit would
  // be drawn in its place.
  materialPropertyBlock.SetTexture(shader::kMainTex, picture ? picture->texture : nullptr);
  ReflashAnimationTimeScale();
  OnEnterView_Abnormal();
  OnEnterView_Effect();
  if (bar) {
    switch (model.TeamType()) {
      case eTeamType::Mine: bar->SetColor(Reference::MineColorHP, Reference::MineColorHPBorder); break;
      case eTeamType::Enemy: bar->SetColor(Reference::EnemyColorHP, Reference::EnemyColorHPBorder); break;
      default: break;
    }
    // The bar starts full and is corrected by the next OnRefreshHP.
    bar->Init(1);
    // The width follows the body: the factors come to 4.48 times the radius, so a radius of 0.5
    // gives 2.24.
    bar->transform().SetLocalScale({model.Radius() * 3.2f * 2 * 0.7f, 1, 1});
  }
  if (sprite) sprite->transform().SetLocalRotation(Quaternion::Identity());
  ReflashFlip();
  SetDustEffect(false);
}

void GameUnitView::OnEnter(GameUnit& owner) { unit = &owner; }

void GameUnitView::OnEnterView_Abnormal() {
  AbnormalPhase = 0;
  AbnormalColor = Color::White();
  materialPropertyBlock.SetFloat(shader::kHitEffectBlend, 0);
  ApplyBlock();
}

void GameUnitView::OnEnterView_Effect() {
  // Stops the flash, pulse and glow tasks of the last life before the values are reset, since they
  // would go on writing to the same block.
  Tasks().StopOwner(gameObject());
  GhostAlpha = 1;
  GhostColor = Color::White();
  MaterialPropertyBlock& b = materialPropertyBlock;
  b.SetFloat(shader::kAlpha, 1);
  b.SetColor(shader::kColor, Color::White());
  b.SetFloat(shader::kHitEffectBlend, 0);
  b.SetColor(shader::kHitEffectColor, Color::White());
  b.SetFloat("_DistortAmount", 0);
  b.SetFloat(shader::kFadeAmount, 0.1f);
  b.SetFloat(shader::kClipUvDown, 0);
  ApplyBlock();
  OnGrayScale(false);
  OnOutline(false);
  // Kept last because it applies the block, which also carries out the outline value that
  // switching the outline off has merely stored.
  OnGhostEffect(false);
}

void GameUnitView::OnExit() {
  OnExitView_Effect();
  // The flip tween is bound to the picture's transform, while the flash and fade tweens are bound
  // to the view, so both targets have to be killed.
  if (SpriteRenderer* sprite = Sprite()) Tweens().KillTarget(sprite->transform());
  Tweens().KillTarget(*this);
  unit.Reset();
  GameActorView::OnExit();
}

void GameUnitView::OnExitView_Effect() {
  OnOutline(false);
  // ReturnQuietly clears the completion callbacks, which would otherwise erase entries from these
  // containers while they are being walked.
  for (auto& [name, effect] : EffectDic) ReturnQuietly(effect.Get());
  for (Ref<EffectAnimationDamage>& number : EffectList) ReturnQuietly(number.Get());
  EffectDic.clear();
  EffectList.clear();
  // Untracked effects riding on the unit (the dust, extra copies of an
  // overlapping rune) would otherwise come back with the next unit.
  std::vector<BaseEffect*> riding;
  // The children are collected first and returned afterwards, because despawning may take a child
  // off this transform and shift the indices.
  for (int i = 0; i < transform().childCount(); ++i)
    if (auto* effect = transform().GetChild(i).gameObject().GetComponent<BaseEffect>()) riding.push_back(effect);
  for (BaseEffect* effect : riding) ReturnQuietly(effect);
  ParticleDust.Reset();
  Tasks().StopOwnerTag(gameObject(), kTagPingPong);
  Tasks().StopOwnerTag(gameObject(), kTagBoom);
}

// Works out the pose and leaves the transform alone. The view signs up with BeforeDraw, so that
// several changes within a frame cost one write to the picture.
void GameUnitView::LateUpdate() {
  if (!FindSprite()) return;
  FramePose& pose = owedPose_;
  pose.clip = clip_ && !bindings_.empty();
  if (pose.clip) {
    double length = clip_->length;
    // A looping clip wraps and a one-shot clip holds its last moment: 1.3 s into a clip of 0.5 s
    // gives 0.3 for the loop and 0.5 for the one-shot. A clip without length stays at 0.
    double at = length <= 0 ? 0 : clip_->loop ? std::fmod(clipTime_, length) : std::min(clipTime_, length);
    pose.at = float(at);
  }
  const float dt = float(Engine::Get().time().deltaTime);
  // Recoil runs from 1 to 0 in 0.18 s whatever the frame rate.
  if (recoil > 0) recoil = std::max(0.f, recoil - dt / 0.18f);
  pose.recoil = recoil;
  pose.fall = fall;
  pose.spin = spriteAngle;
  GameUnitModel* model = UnitModel();
  pose.flipX = model && model->IsFlipX;
  poseOwed_ = true;
  const ObjectHandle life = gameObject().handle();
  // Comparing the object's handle instead of a plain flag keeps the view from being listed twice,
  // yet lists it again once the object has a new handle.
  if (!(listedAs_ == life)) {
    listedAs_ = life;
    Engine::Get().Service<BeforeDraw>().Owe(*this);
  }
}

void GameUnitView::PrepareToDraw() const {
  listedAs_ = {};
  // The mark is cleared before the pose is written, so further calls in the same frame do nothing
  // until LateUpdate owes a new pose.
  if (!std::exchange(poseOwed_, false)) return;
  if (SpriteRenderer* sprite = FindSprite()) PosePicture(*sprite, owedPose_);
}

void GameUnitView::PosePicture(SpriteRenderer& sprite, const FramePose& pose) const {
  Transform& t = sprite.transform();
  // The clip poses the picture (walk, wind-up and strike, jump) for a figure
  // facing left; a unit facing right mirrors its leans and lunges.
  float x = 0, y = 0, turn = 0;
  // The clip writes the parts' poses afresh each frame; what it leaves out stays at rest.
  sprite.ResetPartPoses();
  if (pose.clip) {
    WritePose(gameObject().world(), *clip_, bindings_, pose.at);
    // Just the axes the clip drives are read back. The others still hold last frame's result,
    // recoil and fall included, and adding to that would make the picture drift.
    const Vector3 p = t.localPosition();
    if (posesX_) x = p.x;
    if (posesY_) y = p.y;
    if (posesTurn_) turn = t.localEulerAngles().z;
  }
  // Euler angles may come back as 0 to 360; 350 becomes -10, so a small lean stays a small number
  // when the tilts below are added.
  if (turn > 180) turn -= 360;
  // A hit knocks the picture back and tilts it; a dying unit falls on its back.
  const float r = pose.recoil * pose.recoil;
  // The square lets the knock fade quickly: at half recoil r is 0.25, which leaves a shift of
  // 0.0175 and a tilt of 2.25 degrees out of the full 0.07 and 9.
  x += 0.07f * r;
  turn -= 9 * r;
  const float fall = pose.fall;
  // Eases the fall in and out: a fall of 0.25 gives about 0.16, 0.5 gives 0.5 and 1 gives 1, which
  // is the full 80 degrees.
  const float down = fall * fall * (3 - 2 * fall);
  turn -= 80 * down;
  y -= 0.05f * down;
  if (sprite.figureParts()) {
    // The head snaps back and the weapon arm flies forward on a hit; a dying
    // unit's head lolls and its arm drops.
    auto bend = [&](FigurePart part, float degrees) {
      // Adds to the angle the clip has just written. Since the part poses were reset at the start,
      // the bend does not pile up over frames.
      FigurePartPose partPose = sprite.partPose(part);
      partPose.angle += degrees;
      sprite.SetPartPose(part, partPose);
    };
    bend(FigurePart::Head, -16 * r - 20 * down);
    bend(FigurePart::Weapon, 28 * r + 55 * down);
  }
  const float facing = pose.flipX ? -1.f : 1.f;
  // The offset and lean are worked out for a figure facing left, so x and the turn change sign for
  // one facing right; height and depth stay as they are.
  t.SetLocalPosition({x * facing, y, t.localPosition().z});
  // A slide's spin turns it whole.
  t.SetLocalEulerAngles({0, 0, pose.spin != 0 ? pose.spin : turn * facing});
}

void GameUnitView::ShowFigure(const qm::Sprite* picture, std::string_view row, std::string_view kindDefault) {
  SpriteRenderer* sprite = Sprite();
  const SpriteCatalogue* catalogue = Engine::Get().FindService<SpriteCatalogue>();
  if (!sprite || !catalogue) return;
  // The catalogue's placeholder counts as missing, so a look-up that fell back to it still gets
  // the default figure of its kind.
  const bool missing = !picture || picture == &catalogue->placeholder();
  if (!missing) {
    // A picture that is no figure (a test's stand-in) is drawn whole.
    if (const FigurePartSet* parts = catalogue->FindFigureParts(picture->name)) sprite->SetFigureParts(parts);
    else sprite->SetSprite(picture);
    return;
  }
  // Never a blank unit nor the checker: the default figure of its kind.
  Log::WarnOnce("unit-figure:" + std::string(row), "Unit \"" + std::string(row) + "\" has no figure; drawing the default " +
                                                       std::string(kindDefault));
  if (const FigurePartSet* parts = catalogue->FindFigureParts(kindDefault)) sprite->SetFigureParts(parts);
  else if (const qm::Sprite* whole = catalogue->Find(kindDefault)) sprite->SetSprite(whole);
}

bool GameUnitView::LoadFields(const Fields& fields) {
  // A path missing from the fields keeps its present value.
  SpritePath = fields.String("Sprite", SpritePath);
  HPPath = fields.String("HP", HPPath);
  return true;
}

void GameUnitView::ApplyBlock() {
  // The block does not depend on the pose, so the renderer is fetched without writing the owed
  // pose.
  if (SpriteRenderer* sprite = FindSprite()) sprite->SetPropertyBlock(materialPropertyBlock);
}

// --- animation -------------------------------------------------------------

std::string GameUnitView::ClipNameFor(std::string_view state) const {
  GameUnitModel* model = UnitModel();
  // Plain attacks take the clip of the unit's motion type, so "Attack" becomes "UnitAttackMelee"
  // for a melee unit. Names containing "Special" skip this, as do units without a listed motion
  // type, and simply get "Unit" in front: "Move" becomes "UnitMove".
  if (state.find("Attack") != std::string_view::npos && state.find("Special") == std::string_view::npos) {
    switch (model ? model->AttackMotionType() : eAttackMotionType::None) {
      case eAttackMotionType::Melee: return "UnitAttackMelee";
      case eAttackMotionType::Jump: return "UnitAttackJump";
      case eAttackMotionType::Range:
      case eAttackMotionType::Place: return "UnitAttackRange";
      default: break;
    }
  }
  return "Unit" + std::string(state);
}

void GameUnitView::SetAnimation(std::string_view name) {
  PrepareToDraw();  // the last frame's pose is of the clip playing until now
  animationName = std::string(name);
  // An inactive view just remembers the name; its clip and clock stay as they were.
  if (!gameObject().activeInHierarchy()) return;
  ClipRef found;
  // A special row may name its own clip in the animation-clip catalogue;
  // without one the base special clip plays.
  if (name.find("Special") != std::string_view::npos) {
    GameUnitModel* model = UnitModel();
    const TableActionData* special = model ? model->TableActionData_Special() : nullptr;
    if (special && !special->animation_clip_name.empty())
      if (ResourceManager* resources = ResourceManager::Instance())
        found = resources->GetResourceAnimationClip(special->animation_clip_name);
  }
  if (!found) found = Engine::Get().Service<AnimationSystem>().library().FindClip(ClipNameFor(name));
  clip_ = found;
  clipTime_ = 0;
  nextEvent_ = 0;
  bindings_.clear();
  // Cleared along with the clip, so an axis the new clip does not drive returns to rest in
  // PosePicture.
  posesX_ = posesY_ = posesTurn_ = false;
  if (!clip_) return;
  bindings_ = BindClip(*clip_, gameObject(), Engine::Get().Service<AnimationSystem>().binders());
  // Notes which axes of the picture itself the clip moves; channels aimed at other paths are left
  // out.
  for (const ClipChannel& channel : clip_->channels) {
    if (channel.path != SpritePath) continue;
    posesX_ |= channel.property == "position.x";
    posesY_ |= channel.property == "position.y";
    posesTurn_ |= channel.property == "rotation.z";
  }
}

float GameUnitView::GetCurrentAnimationLength() const { return clip_ ? clip_->length : 0.f; }

// Moves the clip's clock and fires the events it has passed, in order. A speed of zero or less
// freezes both.
void GameUnitView::StepAnimation(float deltaTime) {
  if (!clip_ || animatorSpeed <= 0) return;
  clipTime_ += double(deltaTime) * animatorSpeed;
  // An event may start another clip through SetAnimation. Comparing with the clip the step began
  // with ends the loop then, so the new clip's events are not run through in the same step.
  ClipRef playing = clip_;
  while (playing == clip_ && nextEvent_ < playing->events.size() && playing->events[nextEvent_].time <= clipTime_) {
    // The index moves on before the event is sent; if it moved afterwards, it would skip the first
    // event of a clip started by the handler.
    const ClipEvent& event = playing->events[nextEvent_++];
    GameUnit* owner = unit.Get();
    if (event.function != "OnEvent" || !owner) continue;
    MessageHandle msg = EventMessageManager::CreateMessage(event.argument);
    owner->OnEvent(*msg, true);
    // The event may have made the unit leave the field, so nothing more is touched once the link
    // is empty.
    if (!unit.Get()) return;
  }
  // The remainder is carried over: a clip of 0.8 s at 0.83 s goes on from 0.03. One length is
  // taken off per step, and events before the new time fire on the next one.
  if (playing == clip_ && playing->loop && playing->length > 0 && clipTime_ >= playing->length) {
    clipTime_ -= playing->length;
    nextEvent_ = 0;
  }
}

void GameUnitView::ReflashAnimationTimeScale() {
  GameUnitModel* model = UnitModel();
  // Without a model the animation runs at normal speed.
  animatorSpeed = model ? model->AnimationTimeScale : 1;
}

// --- facing and order ------------------------------------------------------

void GameUnitView::ReflashFlip() {
  SpriteRenderer* sprite = Sprite();
  if (!sprite) return;
  Transform& t = sprite->transform();
  TweenSystem& tweens = Tweens();
  // A turn already under way is dropped and the width restored, so quick changes of direction do
  // not stack tweens.
  tweens.KillTarget(t);
  t.SetLocalScale(Vector3::One());
  Ref<GameUnitView> self = Self();
  tweens.ScaleX(t, 0, 0.1f).OnComplete([self] {
    GameUnitView* view = self.Get();
    SpriteRenderer* s = view ? view->Sprite() : nullptr;
    if (!s) return;
    // The facing is read when the picture is at its narrowest, not when the turn began, so the
    // latest direction wins.
    GameUnitModel* model = view->UnitModel();
    s->SetFlipX(model && model->IsFlipX);
    Tweens().ScaleX(s->transform(), 1, 0.1f);
  });
}

void GameUnitView::OnSortOrder(int order) {
  GameActorView::OnSortOrder(order);
  if (SpriteRenderer* sprite = FindSprite()) sprite->SetSortingOrder(order + addSortOrder);
}

void GameUnitView::SetSortLayer(std::string_view layerName) {
  battle::InstallSortingLayers();
  if (SpriteRenderer* sprite = FindSprite()) sprite->SetSortingLayerName(std::string(layerName));
}

// --- health and numbers ----------------------------------------------------

void GameUnitView::OnDamage(float atk, eDamageFlags flags) {
  shownDamage = atk;
  shownFlags = flags;
  OnDamageEffect(atk, flags);
  GameUnitModel* model = UnitModel();
  // A killing blow still shows its number but leaves the bar alone.
  if (!model || !model->IsDead()) OnRefreshHP();
}

void GameUnitView::OnHeal(float hp) {
  OnHealEffect(hp);
  OnRefreshHP();
}

void GameUnitView::OnRefreshHP() {
  GameUnitModel* model = UnitModel();
  GameActorHP* bar = HP();
  if (!model || !bar) return;
  bar->SetValue(HealthShare(model->HP(), model->HPMAX()));
}

void GameUnitView::OnHPBar(bool on) {
  // This call can hide the bar, but asking to show it does nothing.
  if (on) return;
  if (GameActorHP* bar = HP()) bar->SetDisable();
}

void GameUnitView::OnDamageEffect(float atk, eDamageFlags flags) {
  // No number appears when the pool cannot supply the effect; the cast also turns away an effect
  // of another type.
  auto* number = dynamic_cast<EffectAnimationDamage*>(TakeEffect(Effect_Damage, &transform()));
  if (!number) return;
  number->SetDamage(atk).SetScale(flags == eDamageFlags::ArenaSpecial ? 1.3f : 1.f);
  PlayNumber(*number);
}

void GameUnitView::PlayNumber(EffectAnimationDamage& number) {
  // Each number takes the lowest place no other number on this unit holds,
  // so hits landing together spread instead of piling on one point.
  int place = 0;
  // References to numbers that are gone do not hold a place. If all places are taken, the search
  // stops at kPlaces and the number takes that value.
  auto taken = [this](int at) {
    return std::any_of(EffectList.begin(), EffectList.end(), [at](const Ref<EffectAnimationDamage>& n) {
      const EffectAnimationDamage* shown = n.Get();
      return shown && shown->place == at;
    });
  };
  while (place < EffectAnimationDamage::kPlaces && taken(place)) ++place;
  number.place = place;
  const Vector2 head = HeadPoint() + EffectAnimationDamage::PlaceOffset(place);
  number.transform().SetLocalPosition({head.x, head.y, 0});
  Ref<GameUnitView> self = Self();
  Ref<EffectAnimationDamage> tracked(&number);
  // The completion takes this number off the list, which frees its place for the next hit.
  number.SetComplete([self, tracked] {
    if (GameUnitView* view = self.Get()) std::erase(view->EffectList, tracked);
  });
  number.Play();
  EffectList.push_back(tracked);
  // The list runs oldest first: the newest number draws on top.
  int rank = 0;
  for (const Ref<EffectAnimationDamage>& shown : EffectList)
    if (EffectAnimationDamage* n = shown.Get()) n->SetDrawOrder(rank++);
}

void GameUnitView::OnHealEffect(float heal) {
  // Healing uses the same pooled effect and the same places as damage, so numbers of both kinds
  // spread out around each other.
  auto* number = dynamic_cast<EffectAnimationDamage*>(TakeEffect(Effect_Damage, &transform()));
  if (!number) return;
  number->SetHeal(heal);
  PlayNumber(*number);
}

// --- effects ---------------------------------------------------------------

BaseEffect* GameUnitView::TakeEffect(std::string_view name, Transform* parent) {
  if (name.empty()) return nullptr;
  Pool* pool = PoolManager::EffectPool();
  if (!pool) return nullptr;
  if (!pool->IsContains(name)) {
    Log::WarnOnce("unit effect " + std::string(name), "effect pool has no \"" + std::string(name) + "\"; nothing shown");
    return nullptr;
  }
  // With a parent the effect moves with it, and OnExitView_Effect finds it among the children;
  // without one it stays in the world on its own.
  if (parent) return EffectManager::Instance().ShowEffect<BaseEffect>(name, *parent);
  return EffectManager::Instance().ShowEffect<BaseEffect>(name);
}

void GameUnitView::OnActionFx(BaseAction& action) {
  GameActorView::OnActionFx(action);
  AffectData* affect = action.affectData.get();
  const TableActionData* row = affect ? affect->TableActionData() : nullptr;
  if (!row) return;
  std::string name = row->effect_name;
  // In PvP each side may have its own look; an empty side name falls back to the shared effect.
  if (Data::Game().DungeonType == eDungeonType::PvP) {
    if (affect->teamType == eTeamType::Mine && !row->mine_effect_name.empty()) name = row->mine_effect_name;
    if (affect->teamType == eTeamType::Enemy && !row->enemy_effect_name.empty()) name = row->enemy_effect_name;
  }
  ShowActionEffect(name, row->effect_root_type, row->effect_point_type, action.GetDuration());
}

void GameUnitView::OnEnterActionFx(const TableActionData* row) {
  // A negative duration means that the effect keeps its own.
  if (row) ShowActionEffect(row->start_effect_name, row->start_effect_root_type, row->start_effect_point_type, -1);
}

void GameUnitView::ShowActionEffect(const std::string& name, eActionRootType root, eActorPointType point, float duration) {
  // A name that is already tracked is not shown a second time. Effects left in the world are not
  // tracked, so those may repeat.
  if (name.empty() || EffectDic.count(name)) return;
  bool parented = root == eActionRootType::Parent;
  BaseEffect* effect = TakeEffect(name, parented ? &transform() : nullptr);
  if (!effect) return;
  if (parented) EffectDic[name] = effect;
  Vector2 at = GetBoneWorldPosition(point);
  effect->transform().SetPosition({at.x, at.y, effect->transform().position().z});
  if (duration >= 0) effect->SetDuration(duration);
  // Set before OnPlay, so that an effect that ends at once still removes its entry.
  UntrackOnEnd(*this, *effect, name);
  effect->OnPlay();
}

void GameUnitView::OnAffectHitFx(AffectData& affect) {
  GameActorView::OnAffectHitFx(affect);
  const TableActionData* row = affect.TableActionData();
  if (!row || row->hit_effect_name.empty()) return;
  if (BaseEffect* effect = TakeEffect(row->hit_effect_name, nullptr)) {
    Vector2 at = GetBoneWorldPosition(row->effect_point_type);
    // The spark shows where the blow lands: on the side facing the attacker.
    GameActor* attacker = affect.master.Get();
    GameUnitModel* model = UnitModel();
    // A hit the unit deals to itself has no direction, so its spark stays on the point.
    if (attacker && model && attacker != unit.Get()) {
      const Vector3 from = attacker->transform().position();
      const Vector2 toward{from.x - at.x, from.y - at.y};
      const float d = toward.Magnitude();
      // The shift is 0.8 of the radius, but at most half the way to the attacker: with radius 0.5,
      // an attacker 2 away gives 0.4 and one 0.6 away gives 0.3. The limit on d avoids dividing by
      // almost zero.
      if (d > 1e-3f) at = at + toward * (std::min(model->Radius() * 0.8f, d * 0.5f) / d);
    }
    effect->transform().SetPosition({at.x, at.y, effect->transform().position().z});
    effect->OnPlay();
  }
  // A flash still running is stopped first; its delayed restore would otherwise cut the new flash
  // short.
  Tasks().StopOwnerTag(gameObject(), kTagHitFlash);
  CorColorEffect();
}

void GameUnitView::CorColorEffect() {
  GameUnitModel* model = UnitModel();
  // A dead unit gets neither flash nor recoil, so the knock does not disturb its fall.
  if (!model || model->IsDead()) return;
  recoil = 1;
  materialPropertyBlock.SetFloat(shader::kHitEffectBlend, 1);
  materialPropertyBlock.SetColor(shader::kHitEffectColor, kHitFlashColor);
  ApplyBlock();
  TaskOptions options;
  options.owner = &gameObject();
  options.tag = std::string(kTagHitFlash);
  Tasks().After(0.05, [this] {
    // Goes back to the status colour instead of to none, so a tinted unit has its tint again after
    // 0.05 s.
    materialPropertyBlock.SetFloat(shader::kHitEffectBlend, AbnormalPhase);
    materialPropertyBlock.SetColor(shader::kHitEffectColor, AbnormalColor);
    ApplyBlock();
  }, options);
}

// --- status effects --------------------------------------------------------

void GameUnitView::OnPlayAbnormal(std::string_view key) {
  GameUnitModel* model = UnitModel();
  if (AbnormalData* abnormal = model ? model->FindAbnormal(key) : nullptr) OnPlayAbnormalEffect(*abnormal);
}

void GameUnitView::OnStopAbnormal(std::string_view key) {
  // Works from the table row, so it does not need the unit to still hold the status.
  if (const TableAbnormalData* row = TableData::GetTableAbnormalData(key)) OnStopAbnormalEffect(*row);
}

void GameUnitView::OnPlayAbnormalEffect(const AbnormalData& abnormal) {
  const TableAbnormalData* row = abnormal.TableAbnormalData();
  if (!row) return;
  if (!row->effect_name.empty()) {
    if (BaseEffect* effect = TakeEffect(row->effect_name, &transform())) {
      bool endless = row->actuation_type == eAbnormalActuationType::Permanent;
      // A permanent status gets the longest time a float can hold, so the effect does not run out
      // by itself.
      effect->SetDuration(endless ? std::numeric_limits<float>::max() : abnormal.duration);
      std::string name = row->effect_name;
      UntrackOnEnd(*this, *effect, name);
      effect->OnPlay();
      Vector2 at = GetBoneWorldPosition(row->effect_point_type);
      effect->transform().SetPosition({at.x, at.y, effect->transform().position().z});
      // A live effect under this name keeps the entry. The extra copy's end does not remove it,
      // because UntrackOnEnd compares the effect as well as the key.
      auto it = EffectDic.find(name);
      if (it == EffectDic.end() || !it->second) EffectDic[name] = effect;
    }
  }
  OnPlayColorEffect(abnormal);
}

void GameUnitView::OnPlayColorEffect(const AbnormalData& abnormal) {
  const TableAbnormalData* row = abnormal.TableAbnormalData();
  if (!row || !(row->effect_color_phase > 0)) return;
  // The strength is taken just when there is none, while the newest colour wins: under a status of
  // 0.5, a second one of 0.3 changes the colour and leaves the strength at 0.5.
  if (AbnormalPhase == 0) AbnormalPhase = row->effect_color_phase;
  AbnormalColor = row->effect_color;
  materialPropertyBlock.SetFloat(shader::kHitEffectBlend, AbnormalPhase);
  materialPropertyBlock.SetColor(shader::kHitEffectColor, AbnormalColor);
  ApplyBlock();
  if (row->is_effect_color_pingpong) {
    // Stops a running pulse first, since two of them would both move the same strength.
    Tasks().StopOwnerTag(gameObject(), kTagPingPong);
    CorAbnormalPingPongEffect(row->effect_color_phase);
  }
}

void GameUnitView::OnStopAbnormalEffect(const TableAbnormalData& row) { OnStopColorEffect(row); }

void GameUnitView::OnStopColorEffect(const TableAbnormalData& row) {
  if (row.is_effect_color_pingpong) Tasks().StopOwnerTag(gameObject(), kTagPingPong);
  AbnormalPhase = 0;
  AbnormalColor = Color::White();
  // The first status left in AbnormalDic that has a colour takes over. The ended one must already
  // be out of that list, or its own colour would come straight back.
  if (GameUnitModel* model = UnitModel()) {
    for (const auto& entry : model->AbnormalDic) {
      const TableAbnormalData* other = entry ? entry->TableAbnormalData() : nullptr;
      if (other && other->effect_color_phase > 0) {
        AbnormalPhase = other->effect_color_phase;
        AbnormalColor = other->effect_color;
        break;
      }
    }
  }
  materialPropertyBlock.SetFloat(shader::kHitEffectBlend, AbnormalPhase);
  materialPropertyBlock.SetColor(shader::kHitEffectColor, AbnormalColor);
  ApplyBlock();
}

// Swings the tint between 0.145 and maxPhase, half a second each way. With maxPhase 0.6 the middle
// of a swing gives 0.145 + 0.455 * 0.5, about 0.37.
void GameUnitView::CorAbnormalPingPongEffect(float maxPhase) {
  if (!(maxPhase > 0)) return;
  struct Pulse {
    float t = 0;
    bool first = true;
  };
  auto pulse = std::make_shared<Pulse>();
  // Starts from the place in the swing that matches the present strength, and the first pass waits
  // a frame before moving it.
  pulse->t = AbnormalPhase / maxPhase * 0.5f;
  constexpr float d = 0.5f;
  TaskOptions options;
  options.owner = &gameObject();
  options.tag = std::string(kTagPingPong);
  Tasks().StartLoop([this, pulse, maxPhase] {
    if (pulse->first) {
      pulse->first = false;
      return Wait::Frame();
    }
    float dt = float(Engine::Get().time().deltaTime);
    pulse->t += isPingpongUp ? dt : -dt;
    if (pulse->t >= d) isPingpongUp = false;
    else if (pulse->t <= 0) isPingpongUp = true;
    // The clock can run past either end by part of a frame before it turns, so the share is
    // clamped.
    float k = std::clamp(pulse->t / d, 0.f, 1.f);
    AbnormalPhase = 0.145f + (maxPhase - 0.145f) * k;
    materialPropertyBlock.SetFloat(shader::kHitEffectBlend, AbnormalPhase);
    ApplyBlock();
    return Wait::Frame();
  }, options);
}

// --- runes -----------------------------------------------------------------

void GameUnitView::OnAddRuneEffect(std::string_view key) {
  const TableRuneData* row = TableData::GetTableRuneData(key);
  if (!row || row->effect_name.empty()) return;
  // Rune effects are stored under the rune's key, while action and status effects use the effect's
  // name, so OnRemoveRuneEffect needs nothing but the key.
  auto found = EffectDic.find(key);
  bool tracked = found != EffectDic.end() && found->second;
  // A rune that may not overlap is shown once and loops until it is removed. One that may overlap
  // gets a fresh copy on each call, and while a tracked copy lives the further ones are not
  // tracked.
  if (!row->effect_overlap && tracked) return;
  BaseEffect* effect = TakeEffect(row->effect_name, &transform());
  if (!effect) return;
  effect->SetLoop(!row->effect_overlap);
  Vector2 at = GetBoneLocalPosition(row->effect_bone);
  effect->transform().SetLocalPosition({at.x, at.y, 0});
  UntrackOnEnd(*this, *effect, std::string(key));
  effect->OnPlay();
  if (!tracked) EffectDic[std::string(key)] = effect;
}

void GameUnitView::OnRemoveRuneEffect(std::string_view key) {
  auto it = EffectDic.find(key);
  if (it == EffectDic.end()) return;
  Ref<BaseEffect> effect = it->second;
  // The entry goes before End is called, because ending may run the completion that looks into the
  // same map; the copied reference still reaches the effect.
  EffectDic.erase(it);
  if (BaseEffect* e = effect.Get()) e->End();
}

// --- count-down glow -------------------------------------------------------

const AnimationCurve& GameUnitView::BoomCurve() {
  // The glow stays dark for the first 70 percent and then rises smoothly to 0.6; at 85 percent it
  // is at 0.3.
  static const AnimationCurve curve({{0, 0, 0, 0}, {0.7f, 0, 0, 0}, {1, 0.6f, 0, 0}});
  return curve;
}

void GameUnitView::OnBoomColorEffect() {
  // Each call starts the count again from the present health, so the glow keeps in step when
  // OnRefreshHP calls it repeatedly.
  Tasks().StopOwnerTag(gameObject(), kTagBoom);
  GameUnitModel* model = UnitModel();
  if (!model) return;
  struct Boom {
    float r = 1;
    float k = 0;
    bool first = true;
  };
  auto boom = std::make_shared<Boom>();
  TaskOptions options;
  options.owner = &gameObject();
  options.tag = std::string(kTagBoom);
  Tasks().StartLoop([this, boom] {
    if (boom->first) {
      boom->first = false;
      GameUnitModel* m = UnitModel();
      if (!m) return Wait::Done();
      boom->r = HealthShare(m->HP(), m->HPMAX());
      float life = m->LifeTime();
      // The share drains by one whole life time: with a life time of 10 s and half the health
      // left, the glow starts to show after 2 s. A life time of zero leaves the share where it is.
      boom->k = life > 0 ? 1 / life : 0;
      return Wait::Frame();
    }
    boom->r -= boom->k * float(Engine::Get().time().deltaTime);
    AbnormalPhase = BoomCurve().Evaluate(1 - boom->r);
    materialPropertyBlock.SetColor(shader::kHitEffectColor, Color::Red());
    materialPropertyBlock.SetFloat(shader::kHitEffectBlend, AbnormalPhase);
    ApplyBlock();
    if (1 - boom->r <= 0) return Wait::Done();
    return Wait::Frame();
  }, options);
}

// --- dust, ghost, outline, grey, fill, flash, fade -------------------------

void GameUnitView::SetDustEffect(bool play) {
  GameUnitModel* model = UnitModel();
  if (!model || !model->IsSlingDustEffect()) return;
  if (!play) {
    if (EffectParticle* dust = ParticleDust.Get()) ReturnQuietly(dust);
    ParticleDust.Reset();
    return;
  }
  // A dust effect already riding on the unit is kept, so repeated calls during a slide do not add
  // more.
  if (ParticleDust) return;
  std::string_view name = model->Key() == "Character_10024" ? Effect_SamuraiSlingTrail : Effect_SlingTrailDust;
  auto* dust = dynamic_cast<EffectParticle*>(TakeEffect(name, &transform()));
  if (!dust) return;
  ParticleDust = dust;
  // A short streak behind the slide in its sling type's colour, begun here
  // so a pooled trail never draws from where it last was.
  if (Transform* streak = dust->transform().Find("Streak"))
    if (auto* trail = streak->gameObject().GetComponent<TrailRenderer>()) {
      const Color c = SlingStreakColor(*model);
      trail->SetColors(Color{c.r, c.g, c.b, 0.75f}, Color{c.r, c.g, c.b, 0});
      trail->Clear();
      trail->SetEmitting(true);
    }
  Ref<GameUnitView> self = Self();
  Ref<EffectParticle> ref(dust);
  // The particles start a frame later, by which time the view or the effect may be gone; both are
  // checked again.
  Tasks().Start(Routine{}.WaitFrames(1).Do([self, ref] {
    EffectParticle* d = ref.Get();
    if (!self || !d) return;
    if (ParticleSystem* particles = d->Particle()) particles->Play();
  }));
}

void GameUnitView::OnGhostEffect(bool on) {
  ghost = on;
  GhostAlpha = on ? 0.4f : 1.f;
  materialPropertyBlock.SetFloat(shader::kAlpha, GhostAlpha);
  ApplyBlock();
}

void GameUnitView::OnOutline(bool on) {
  if (!on) {
    materialPropertyBlock.SetFloat(shader::kOutlineAlpha, 0);
    return;
  }
  GameUnitModel* model = UnitModel();
  eTeamType team = model ? model->TeamType() : eTeamType::None;
  // Other teams have no colour of their own here and keep the one the block already holds.
  if (team == eTeamType::Mine) materialPropertyBlock.SetColor(shader::kOutlineColor, Reference::MineColorHP);
  if (team == eTeamType::Enemy) materialPropertyBlock.SetColor(shader::kOutlineColor, Reference::EnemyColorHP);
  materialPropertyBlock.SetFloat(shader::kOutlineAlpha, 1);
  ApplyBlock();
}

void GameUnitView::OnGrayScale(bool grey) {
  // The grey look is a keyword on the material, not a value in the block, so ApplyBlock is not
  // needed.
  if (SpriteRenderer* sprite = FindSprite()) sprite->material().SetKeyword(shader::kGreyscaleOn, grey);
}

void GameUnitView::OnFillAmount(float amount) {
  if (amount >= 1) {
    materialPropertyBlock.SetFloat(shader::kClipUvDown, 1);
    return;
  }
  materialPropertyBlock.SetFloat(shader::kClipUvDown, amount);
  ApplyBlock();
}

void GameUnitView::OnHitEffect(float duration) {
  Ref<GameUnitView> self = Self();
  Tweens()
      .Number(1.f, 0.f, duration,
              [self](float v) {
                if (GameUnitView* view = self.Get()) {
                  view->materialPropertyBlock.SetFloat(shader::kHitEffectBlend, v);
                  view->ApplyBlock();
                }
              })
      .SetEase(kDefaultEase)
      .SetTarget(*this);
}

// Fades the unit out and lets it fall over at the same time. The fade runs from 0.1 to 1 and the
// fall ends at 0.7: at 0.4 the unit is half way down, and for the last third of the time it lies
// flat while it vanishes.
void GameUnitView::OnFadeEffect(float duration, std::function<void()> done) {
  fading = true;
  Ref<GameUnitView> self = Self();
  auto step = [self](float v) {
    if (GameUnitView* view = self.Get()) {
      // The unit falls over while it fades.
      view->fall = std::min(1.f, (v - 0.1f) / 0.6f);
      view->materialPropertyBlock.SetFloat(shader::kFadeAmount, v);
      view->ApplyBlock();
    }
  };
  // With no duration the last step is shown at once and `done` runs before this call returns.
  if (!(duration > 0)) {
    step(1);
    fading = false;
    if (done) done();
    return;
  }
  Tweens()
      .Number(0.1f, 1.f, duration, step)
      .SetEase(Ease::Linear)
      .SetTarget(*this)
      .OnComplete([self, done = std::move(done)] {
        // The flag is cleared before `done`, so the callback sees a finished fade; `done` is
        // called even if the view can no longer be found.
        if (GameUnitView* view = self.Get()) view->fading = false;
        if (done) done();
      });
}

// --- character view --------------------------------------------------------

UnitCharacterModel* UnitCharacterView::Model() const { return dynamic_cast<UnitCharacterModel*>(UnitModel()); }

SpriteRenderer* UnitCharacterView::SpriteGreyScale() const {
  return spriteGreyScale_.Get(SpriteGreyScalePath, [this]() -> SpriteRenderer* {
    Transform* t = transform().Find(SpriteGreyScalePath);
    return t ? t->gameObject().GetComponent<SpriteRenderer>() : nullptr;
  });
}

GameObject* UnitCharacterView::GoGlow() const {
  // Looked up afresh on each call; a view without this child gives null, and the callers skip the
  // glow.
  Transform* t = transform().Find(GlowPath);
  return t ? &t->gameObject() : nullptr;
}

// The order matters: the figure is chosen and copied to the grey picture, then EnterView resets
// the state and links the unit, and the glow follows because its size is read through that link.
void UnitCharacterView::OnEnter(GameActorModel& model) {
  auto* character = dynamic_cast<UnitCharacterModel*>(&model);
  if (!QM_ASSERT(character, "a character view entered with a model that is not a character model")) return;
  const qm::Sprite* picture = nullptr;
  ResourceManager* resources = ResourceManager::Instance();
  if (resources) {
    // The worn skin's picture comes first; if any step of that look-up fails, the character's own
    // picture is used.
    if (qm::PCStatus* status = character->PCStatus())
      if (const qm::SkinData* skin = status->SkinData())
        if (const TableSkinData* row = skin->TableSkinData())
          if (const ResourceSkinData* entry = resources->GetResourceSkin(row->resource_key)) picture = entry->Sprite();
    if (!picture)
      if (const ResourceCharacterData* entry = resources->GetResourceCharacter(character->ResourceKey()))
        picture = entry->Sprite();
  }
  // A look-up that finds nothing draws the default figure.
  ShowFigure(picture, character->Key(), kDefaultCharacterFigure);
  // The copy takes whatever ShowFigure settled on, the default figure included, so the two
  // pictures match.
  if (SpriteRenderer* grey = SpriteGreyScale())
    if (SpriteRenderer* sprite = FindSprite()) grey->SetSprite(sprite->sprite());
  EnterView(*character);
  if (SpriteRenderer* grey = SpriteGreyScale()) {
    float s = character->ResourceScale();
    grey->transform().SetLocalScale({s, s, s});
    const qm::Sprite* shown = grey->sprite();
    materialPropertyBlockGreyScale.SetTexture(shader::kMainTex, shown ? shown->texture : nullptr);
    grey->SetPropertyBlock(materialPropertyBlockGreyScale);
  }
  OnGlow(false);
  ReflashGlowSize();
  SetSortLayer(character->TeamType() == eTeamType::Enemy ? "ChracterOnBase_Opponent" : "CharacterOnBase");
}

void UnitCharacterView::ReflashGlowSize() {
  GameObject* glow = GoGlow();
  UnitCharacterModel* model = Model();
  if (!glow || !model) return;
  float r = model->Radius();
  // The bounds are inclusive: a radius equal to the small value still gets 0.8, one equal to the
  // medium value 0.9.
  float s = r <= battle::Define("DefineValue_RADIUS_SMALL") ? 0.8f : r <= battle::Define("DefineValue_RADIUS_MEDIUM") ? 0.9f : 1.f;
  glow->transform().SetLocalScale({s, s, 1});
}

void UnitCharacterView::OnGlow(bool on) {
  if (GameObject* glow = GoGlow()) glow->SetActive(on);
}

// A character keeps its coloured picture and shows or hides a grey copy laid over it, so the grey
// can cover part of the figure.
void UnitCharacterView::OnGrayScale(bool grey) {
  SpriteRenderer* copy = SpriteGreyScale();
  if (!copy) return;
  copy->material().SetKeyword(shader::kGreyscaleOn, grey);
  copy->gameObject().SetActive(grey);
}

void UnitCharacterView::OnFillAmount(float amount) {
  SpriteRenderer* copy = SpriteGreyScale();
  if (!copy) return;
  // From 1 upwards clipping is switched off and the whole copy shows; below that the keyword must
  // be on for the clip value in the block to have an effect.
  if (amount >= 1) {
    copy->material().DisableKeyword(shader::kClippingOn);
    amount = 1;
  } else {
    copy->material().EnableKeyword(shader::kClippingOn);
  }
  materialPropertyBlockGreyScale.SetFloat(shader::kClipUvDown, amount);
  copy->SetPropertyBlock(materialPropertyBlockGreyScale);
}

void UnitCharacterView::OnRefreshHP() {
  GameUnitView::OnRefreshHP();
  UnitCharacterModel* model = Model();
  if (!model) return;
  AbilityData* ability = model->Ability();
  // Checked again on each health refresh, so the rune effect comes or goes with the next refresh
  // after the bonus changes. A character without ability data loses it.
  if (ability && ability->IsStatBonusRate("Rune_CharacterHPToAtk")) OnAddRuneEffect("Rune_CharacterHPToAtk");
  else OnRemoveRuneEffect("Rune_CharacterHPToAtk");
  if (model->Key() == "Character_110002") OnBoomColorEffect();
}

void UnitCharacterView::OnSortOrder(int order) {
  GameUnitView::OnSortOrder(order);
  // The grey copy draws over the picture, the glow under it.
  if (SpriteRenderer* grey = SpriteGreyScale()) grey->SetSortingOrder(order + addSortOrder + 1);
  if (GameObject* glow = GoGlow())
    if (auto* r = glow->GetComponent<SpriteRenderer>()) r->SetSortingOrder(order + addSortOrder - 1);
}

void UnitCharacterView::SetSortLayer(std::string_view layerName) {
  GameUnitView::SetSortLayer(layerName);
  if (SpriteRenderer* grey = SpriteGreyScale()) grey->SetSortingLayerName(std::string(layerName));
  if (GameObject* glow = GoGlow())
    if (auto* r = glow->GetComponent<SpriteRenderer>()) r->SetSortingLayerName(std::string(layerName));
}

bool UnitCharacterView::LoadFields(const Fields& fields) {
  SpriteGreyScalePath = fields.String("SpriteGreyScale", SpriteGreyScalePath);
  GlowPath = fields.String("Glow", GlowPath);
  return GameUnitView::LoadFields(fields);
}

// --- monster view ----------------------------------------------------------

UnitMonsterModel* UnitMonsterView::Model() const { return dynamic_cast<UnitMonsterModel*>(UnitModel()); }

void UnitMonsterView::OnEnter(GameActorModel& model) {
  auto* monster = dynamic_cast<UnitMonsterModel*>(&model);
  // A unit model that is no monster still enters the view, but no figure is chosen for it.
  if (monster) {
    const qm::Sprite* picture = nullptr;
    if (ResourceManager* resources = ResourceManager::Instance())
      if (const ResourceMonsterData* entry = resources->GetResourceMonster(monster->ResourceKey())) picture = entry->Sprite();
    ShowFigure(picture, monster->Key(), kDefaultMonsterFigure);
  }
  if (auto* unitModel = dynamic_cast<GameUnitModel*>(&model)) EnterView(*unitModel);
  // Has to come after EnterView, which clears the clip and its clock.
  SetAnimation("Move");
}

}  // namespace qm
