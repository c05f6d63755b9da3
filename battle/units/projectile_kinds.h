// The bullet kinds: a straight bullet, a boomerang out and back, a howitzer
// shell on a pseudo-3D arc (and the same shell showing a skill card), a
// laser that holds its unit's target and grows stronger, and one segment of
// a chain lightning.
#pragma once

#include "battle/units/projectile.h"
#include "engine/render/material.h"
#include "engine/tween/ease.h"

namespace qm {

class GameUnit;
class LaserEffect;
class LightningEffect;
class Sprite;
class SpriteRenderer;

class ProjectileStraight : public Projectile {
 public:
  float velocity = 1;
  float duration = 5;
  bool isFowardRotate = true;

  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  // Projectile's fields and {"velocity", "duration", "isFowardRotate"}
  bool LoadFields(const Fields& fields) override;
};

class ProjectileBoomerang : public Projectile {
 public:
  eStatType distanceStatType = eStatType::None;
  Ease pushEaseType = Ease::OutQuad;
  Ease pullEaseType = Ease::InQuad;
  float duration = 1;
  float distance = 0;
  Vector2 destPosition;
  bool isDestination = false;

  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  // Projectile's fields and {"distanceStatType", "pushEaseType", "pullEaseType", "duration"}
  bool LoadFields(const Fields& fields) override;
};

class ProjectileHowitzer : public Projectile {
 public:
  float startTime = 0;
  float duration = 0.5f;
  float height = 0;
  float addDuration = 0;

  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  // Projectile's fields and {"addDuration"}
  bool LoadFields(const Fields& fields) override;
};

// The shell of a skill card: the card flies in it, and its landing takes the
// card off the field.
class ProjectileHowitzerSkill : public ProjectileHowitzer {
 public:
  MaterialPropertyBlock materialPropertyBlock;

  // The renderer of the card (the object's own or the first below it).
  SpriteRenderer* spriteRendere() const;
  void SetSprite(const Sprite* sprite);
  void OnComplete() override;
};

class ProjectileLaser : public Projectile {
 public:
  static constexpr std::string_view BonusStatKey = "DamageIncreaseRatePerSec";

  Ref<GameUnit> unit;
  float duration = 5;
  float attackDelay = 0;
  float curAttackTime = 0;

  LaserEffect* effect() const;
  bool CanSpawn(GameActor& actor) override;
  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  void OnComplete() override;
  // Projectile's fields and {"duration"}
  bool LoadFields(const Fields& fields) override;

 private:
  void Ramp();
};

class ProjectileChainLightning : public Projectile {
 public:
  static constexpr std::string_view Effect_ElectricHit = "Effect_ElectricHit";

  float duration = 0.1f;
  float completeDelay = 0.3f;

  LightningEffect* effect() const;
  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  // Completes at once but lingers, still drawn, for completeDelay seconds.
  void OnComplete() override;
  // Projectile's fields and {"duration", "completeDelay"}
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
