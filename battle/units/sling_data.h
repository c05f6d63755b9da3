// The slide of a launched (or thrown, or pushed) unit: six kinds that
// bounce, stop, pierce or hop back, the per-step cast that finds what the
// unit meets, the crashes that run its sling attack, and the end of the
// slide. The slide task of the unit's graph runs it once per fixed step.
#pragma once

#include <map>
#include <memory>

#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/physics/physics_2d.h"

namespace qm {

class GameUnit;

class SlingData {
 public:
  explicit SlingData(GameUnit& unit);
  virtual ~SlingData() = default;

  Ref<GameUnit> unit;
  bool IsShot = false;
  int _rayCheckLayerMask = 0;
  int _rayCheckFixedLayerMask = 0;
  int _crashCheckLayerMask = 0;
  int crashCount = 0;
  int maxCrashCount = 100;

  // The stored mask only grows: reading folds the fixed layers in.
  int rayCheckLayerMask();
  void SetRayCheckLayerMask(int mask) { _rayCheckLayerMask = mask; }
  int crashCheckLayerMask() const { return _crashCheckLayerMask; }

  virtual int refectLayerMask() = 0;
  virtual bool IsRotate() const { return true; }
  virtual const char* SoundKey() const = 0;
  virtual void OnEnter();
  virtual void OnEnd();
  virtual void OnMove(float deltaTime);
  virtual bool OnCrash(const RaycastHit2D& hit, int hitLayer);
  virtual void OnNotCrash();
  virtual void OnReflact(const RaycastHit2D& hit);
  virtual bool IsReflact(const RaycastHit2D& hit, int hitLayer);
  virtual std::vector<RaycastHit2D> GetHits(float deltaTime);
  virtual bool IsCrash(const RaycastHit2D& hit);
  virtual void SeCheckLayer();
  // The unit's fixed step, after its graph: what a kind moves on its own.
  virtual void FixedStep(float deltaTime) {}
  void Rotate(float angle);

  // The slide task's steps: start, one step (true once the slide time fell
  // below 0; the step still runs then), stop.
  void TaskStart();
  bool TaskStep(float deltaTime);
  void TaskStop();

 protected:
  // The hit of a sling attack on an object with no actor: a castle's hit zone.
  bool CrashReceiver(const RaycastHit2D& hit);
  void TurnBack();
  // The extra end of the monster kinds: own tag and priority back, and the
  // far base and top wall join the cast.
  void MonsterSlideEnd();
};

class SlingNormal : public SlingData {
 public:
  using SlingData::SlingData;
  int refectLayerMask() override { return rayCheckLayerMask(); }
  const char* SoundKey() const override { return "Sound_SFX_Action_12"; }
};

class SlingStop : public SlingData {
 public:
  using SlingData::SlingData;
  int refectLayerMask() override { return rayCheckLayerMask(); }
  const char* SoundKey() const override { return "Sound_SFX_Action_10"; }
  bool OnCrash(const RaycastHit2D& hit, int hitLayer) override;
};

class SlingPenetrate : public SlingData {
 public:
  using SlingData::SlingData;
  // Object id -> scaled time of its last accepted hit.
  std::map<int, float> targetDict;
  int refectLayerMask() override;
  const char* SoundKey() const override { return "Sound_SFX_Action_11"; }
  void OnEnter() override;
  void OnEnd() override;
  bool OnCrash(const RaycastHit2D& hit, int hitLayer) override;
  virtual bool OnPenetrateCrash(const RaycastHit2D& hit);
};

class SlingKiting : public SlingData {
 public:
  using SlingData::SlingData;
  bool isKiting = false;
  int refectLayerMask() override { return rayCheckLayerMask(); }
  const char* SoundKey() const override { return "Sound_SFX_Action_10"; }
  bool OnCrash(const RaycastHit2D& hit, int hitLayer) override;
  bool IsCrash(const RaycastHit2D& hit) override { return !isKiting && SlingData::IsCrash(hit); }
  void OnMove(float deltaTime) override {
    if (!isKiting) SlingData::OnMove(deltaTime);
  }
  // Hops back towards its own side over 1 s; untouchable meanwhile.
  void OnKiting();
  void FixedStep(float deltaTime) override;

 private:
  struct Hop {
    bool setUp = false;
    Vector3 start, curve, arrive;
    float elapsed = 0;
    float duration = 1;
  };
  Hop hop_;
};

class SlingStop_Monster : public SlingStop {
 public:
  explicit SlingStop_Monster(GameUnit& unit);
  bool IsRotate() const override { return false; }
  void OnEnter() override;
  void OnEnd() override;
};

class SlingPenetrate_Monster : public SlingPenetrate {
 public:
  explicit SlingPenetrate_Monster(GameUnit& unit);
  int refectLayerMask() override;
  bool IsRotate() const override { return false; }
  void OnEnd() override;
};

}  // namespace qm
