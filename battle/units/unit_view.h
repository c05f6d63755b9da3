// The view of a moving unit: its sprite drawn through the sprite shading's
// properties (hit flash, status colours and their pulse, ghost, outline,
// dissolve, clipping), the health bar, the damage and heal numbers, the
// pooled effects attached to the unit (actions, hits, status effects, runes,
// the slide's dust), the facing flip, the draw order, and the animation state
// the simulation reads (clip, clip length and speed, clip events). The
// character view adds the grey copy and glow of a unit waiting in a sling slot.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "battle/units/component_cache.h"
#include "battle/units/game_actor.h"
#include "data/table_enums.h"
#include "engine/animation/clip.h"
#include "engine/animation/property_binding.h"
#include "engine/core/scheduler.h"
#include "engine/render/material.h"
#include "engine/tween/curve.h"

namespace qm {

class AbnormalData;
class BaseEffect;
class EffectAnimationDamage;
class EffectParticle;
class GameActorHP;
class GameUnit;
class GameUnitModel;
class Sprite;
class SpriteRenderer;
class UnitCharacterModel;
class UnitMonsterModel;
struct TableAbnormalData;

class GameUnitView : public GameActorView {
 public:
  static constexpr std::string_view Effect_Damage = "Effect_Damage";
  static constexpr std::string_view Effect_SlingTrailDust = "Effect_SlingTrailDust";
  static constexpr std::string_view Effect_SamuraiSlingTrail = "Effect_SamuraiSlingTrail";
  static constexpr std::string_view kTagPingPong = "AbnormalPingPong";
  static constexpr std::string_view kTagBoom = "Boom";
  static constexpr std::string_view kTagHitFlash = "HitFlash";
  // The flash of a hit: an over-range white, so it reads over any tint.
  static constexpr Color kHitFlashColor{255, 255, 255, 0.7f};

  // What a unit whose row has no figure draws, by kind.
  static constexpr std::string_view kDefaultCharacterFigure = "Unit_Default";
  static constexpr std::string_view kDefaultMonsterFigure = "Monster_Default";

  // The pieces, by path under the view's object (set in the template).
  std::string SpritePath = "Sprite";
  std::string HPPath = "HP";

  Ref<GameUnit> unit;
  float spriteAngle = 0;
  bool fading = false;
  float animatorSpeed = 1;
  // The hit's recoil, 1 at the hit and easing to 0, and how far a dying unit
  // has fallen (0 standing, 1 down): both pose the picture over its clip.
  float recoil = 0;
  float fall = 0;
  // The last damage number shown and how it was drawn.
  float shownDamage = 0;
  eDamageFlags shownFlags = eDamageFlags::Normal;

  float AbnormalPhase = 0;
  Color AbnormalColor = Color::White();
  float GhostAlpha = 1;
  bool ghost = false;  // whether the ghost look is on
  Color GhostColor = Color::White();
  bool isPingpongUp = true;
  MaterialPropertyBlock materialPropertyBlock;
  // Effects attached to the unit by effect name or rune key, and the numbers
  // still playing.
  std::map<std::string, Ref<BaseEffect>, std::less<>> EffectDic;
  std::vector<Ref<EffectAnimationDamage>> EffectList;
  Ref<EffectParticle> ParticleDust;

  // The picture as the last frame posed it (an owed pose is applied first).
  SpriteRenderer* Sprite() const;
  GameActorHP* HP() const;

  GameActorModel* ActorModel() const override;
  GameUnitModel* UnitModel() const;
  // The model's points for the way the unit faces.
  Vector2 ConvertBonePoint(Vector2 point) const;
  Vector2 ShotPoint() const override;
  Vector2 HeadPoint() const;
  Vector2 FloorPoint() const override;
  Vector2 GetBoneLocalPosition(eActorPointType type) const;
  Vector2 GetBoneWorldPosition(eActorPointType type) const;

  // Sets the view up for a new spawn of the unit whose model this is.
  void OnEnter(GameActorModel& model) override;
  // Clip events of this view go to `owner`.
  virtual void OnEnter(GameUnit& owner);
  void OnExit() override;
  // Takes the frame's pose (the recoil eases on); the picture is posed when
  // the frame is drawn or the picture read.
  void LateUpdate() override;
  // Applies the pose the last frame owes (the renderer calls it before drawing).
  void PrepareToDraw() const;

  // The clip a state plays: the attack state follows the attack motion
  // ("UnitAttackMelee", "UnitAttackRange", "UnitAttackJump"), the others are
  // "Unit" + the state's name; a special state plays the special row's
  // catalogue clip when there is one.
  std::string ClipNameFor(std::string_view state) const;
  void SetAnimation(std::string_view name) override;
  bool HasAnimator() const override { return true; }
  float AnimatorSpeed() const override { return animatorSpeed; }
  void SetAnimatorSpeed(float speed) override { animatorSpeed = speed; }
  float GetCurrentAnimationLength() const override;
  // Advances the clip by scaled seconds and sends its events to the unit.
  void StepAnimation(float deltaTime);
  void ReflashAnimationTimeScale();

  // Drawing order and facing.
  void ReflashFlip() override;
  void OnSortOrder(int order) override;
  void SetSortLayer(std::string_view layerName) override;

  // Health and numbers.
  void OnDamage(float atk, eDamageFlags flags) override;
  virtual void OnHeal(float hp);
  virtual void OnRefreshHP();
  virtual void OnDamageEffect(float atk, eDamageFlags flags);
  virtual void OnHealEffect(float heal);
  // Hides the bar for good (death).
  void OnHPBar(bool on);

  // Effects of actions and hits.
  void OnActionFx(BaseAction& action) override;
  virtual void OnEnterActionFx(const TableActionData* row);
  void OnAffectHitFx(AffectData& affect) override;
  void OnEnterSpecialAttack(const TableActionData* row) { OnEnterActionFx(row); }

  // Status effects and their colours.
  virtual void OnPlayAbnormalEffect(const AbnormalData& abnormal);
  virtual void OnStopAbnormalEffect(const TableAbnormalData& row);
  virtual void OnPlayColorEffect(const AbnormalData& abnormal);
  virtual void OnStopColorEffect(const TableAbnormalData& row);
  // By key, as the unit's status bookkeeping calls them.
  void OnPlayAbnormal(std::string_view key);
  void OnStopAbnormal(std::string_view key);

  // Rune effects: one lasting effect per key, or one per call for runes that overlap.
  virtual void OnAddRuneEffect(std::string_view key);
  virtual void OnRemoveRuneEffect(std::string_view key);

  // The red glow of a unit counting down to its end.
  virtual void OnBoomColorEffect();
  static const AnimationCurve& BoomCurve();

  virtual void SetDustEffect(bool play);
  void OnGhostEffect(bool ghost);
  void OnGhost(bool ghost) { OnGhostEffect(ghost); }
  void OnOutline(bool on) override;
  void OnGrayScale(bool grey) override;
  void OnFillAmount(float amount) override;
  void OnAnimationTimeScale(float scale) { animatorSpeed = scale; }
  // White flash fading out over `duration`.
  void OnHitEffect(float duration);
  // Dissolves the unit over `duration` scaled seconds, then calls `done`.
  void OnFadeEffect(float duration, std::function<void()> done);

  // Writes the property block to the sprite.
  void ApplyBlock();

  // {"Sprite", "HP"} paths.
  bool LoadFields(const Fields& fields) override;

 protected:
  // The picture without its owed pose: for what a pose leaves alone (sorting,
  // material, the pose itself).
  SpriteRenderer* FindSprite() const;
  // Puts `picture` on the sprite, drawn by its moving parts when it is a
  // figure; a row without a picture (or only the checker) draws
  // `kindDefault`'s figure, logged once per row.
  void ShowFigure(const qm::Sprite* picture, std::string_view row, std::string_view kindDefault);
  // What the entry shows once the subclass has put its picture on the sprite.
  void EnterView(GameUnitModel& model);
  virtual void OnEnterView_Effect();
  void OnEnterView_Abnormal();
  void OnExitView_Effect();
  void CorColorEffect();
  void CorAbnormalPingPongEffect(float maxPhase);
  // A pooled effect by name, logged once when the effect pool lacks it.
  BaseEffect* TakeEffect(std::string_view name, Transform* parent);
  // An action's effect, attached (and tracked by name) when rooted on the
  // unit; a negative duration keeps the template's.
  void ShowActionEffect(const std::string& name, eActionRootType root, eActorPointType point, float duration);
  // At the head point, tracked until it ends.
  void PlayNumber(EffectAnimationDamage& number);
  // The entry of this view's object, for callbacks that must not outlive it.
  Ref<GameUnitView> Self() { return Ref<GameUnitView>(this); }

 private:
  // What a frame's pose is made of, as its LateUpdate left it: the clip's
  // time, the recoil, the fall, a slide's spin and the facing.
  struct FramePose {
    float at = 0;
    bool clip = false;
    float recoil = 0, fall = 0, spin = 0;
    bool flipX = false;
  };
  // Writes the clip's pose mirrored to the way the unit faces, then the
  // recoil, the fall and a slide's spin over it. A pose reads nothing of the
  // one before, so only the last frame's is ever written.
  void PosePicture(SpriteRenderer& sprite, const FramePose& pose) const;

  // The picture and the bar, read several times a step by every unit.
  ChildCache<SpriteRenderer> sprite_;
  ChildCache<GameActorHP> hp_;

  mutable bool poseOwed_ = false;
  FramePose owedPose_;
  // The life of this object whose pose the engine's BeforeDraw list holds.
  mutable ObjectHandle listedAs_;

  ClipRef clip_;
  std::vector<ChannelBinding> bindings_;
  // Which of the picture's position.x, position.y and rotation.z the clip moves.
  bool posesX_ = false, posesY_ = false, posesTurn_ = false;
  double clipTime_ = 0;
  size_t nextEvent_ = 0;
};

class UnitCharacterView : public GameUnitView {
 public:
  std::string SpriteGreyScalePath = "SpriteGreyScale";
  std::string GlowPath = "Glow";
  MaterialPropertyBlock materialPropertyBlockGreyScale;

  UnitCharacterModel* Model() const;
  SpriteRenderer* SpriteGreyScale() const;
  GameObject* GoGlow() const;

  void OnEnter(GameActorModel& model) override;
  using GameUnitView::OnEnter;
  void OnGrayScale(bool grey) override;
  void OnFillAmount(float amount) override;
  void OnRefreshHP() override;
  void OnSortOrder(int order) override;
  void SetSortLayer(std::string_view layerName) override;
  void OnGlow(bool on);
  void ReflashGlowSize();

  bool LoadFields(const Fields& fields) override;

 private:
  ChildCache<SpriteRenderer> spriteGreyScale_;
};

class UnitMonsterView : public GameUnitView {
 public:
  UnitMonsterModel* Model() const;
  void OnEnter(GameActorModel& model) override;
  using GameUnitView::OnEnter;
};

}  // namespace qm
