// Bullets that launch other bullets instead of hitting anything: a group
// spawner fires a fixed pattern (by angle about the aim or in fixed
// directions) with a delay after each entry; a chain spawner fires one
// segment at the aimed point and then jumps to the nearest target no segment
// hit yet, up to a count. Each fired bullet carries its own copy of the
// application.
#pragma once

#include <string>
#include <vector>

#include "battle/units/projectile.h"

namespace qm {

struct BaseProjectileSpawnData {
  std::string templateName;
  float distance = 0;
  float shotDelay = 0;
};

struct ProjectileSpawnData_Angle : BaseProjectileSpawnData {
  float angle = 0;  // degrees, counter-clockwise from the aim
};

struct ProjectileSpawnData_Direction : BaseProjectileSpawnData {
  Vector2 direction;  // a fixed world direction, used as given
};

// The spawners' launch: the launching row is kept as it is (each fired
// bullet switches its own copy), and the wall layers count only when they
// count from the start.
class ProjectileSpawner : public Projectile {
 public:
  void Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
};

template <class T>
class BaseProjectileGroupSpawner : public ProjectileSpawner {
 public:
  std::vector<T> spawnDataList;

  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  virtual Vector3 GetTargetPosition(const T& data) = 0;

 protected:
  // Entries with a delay of 0 fire in the same step as the one before.
  void StartSpawnRoutine();
  bool LoadEntries(const Fields& fields);
  virtual void LoadEntry(const Fields& entry, T& data) = 0;
};

class ProjectileGroupSpawner_Angle : public BaseProjectileGroupSpawner<ProjectileSpawnData_Angle> {
 public:
  Vector3 GetTargetPosition(const ProjectileSpawnData_Angle& data) override;
  // {"spawnDataList": [{"templateName", "distance", "shotDelay", "angle"}, ...]}
  bool LoadFields(const Fields& fields) override;

 protected:
  void LoadEntry(const Fields& entry, ProjectileSpawnData_Angle& data) override;
};

class ProjectileGroupSpawner_Direction : public BaseProjectileGroupSpawner<ProjectileSpawnData_Direction> {
 public:
  Vector3 GetTargetPosition(const ProjectileSpawnData_Direction& data) override;
  // {"spawnDataList": [{"templateName", "distance", "shotDelay", "direction": [x, y]}, ...]}
  bool LoadFields(const Fields& fields) override;

 protected:
  void LoadEntry(const Fields& entry, ProjectileSpawnData_Direction& data) override;
};

class ProjectileChainSpawner : public ProjectileSpawner {
 public:
  std::string chainTemplateName;
  float duration = 3;
  float shotDelay = 0.1f;
  int shotMaxCount = 3;
  int shotCount = 0;

  void Init(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void Shot(std::shared_ptr<AffectData> affectData, Transform* shooter, Vector3 target, Callback done) override;
  void OnMove() override;
  void OnSpawn(Vector3 start, Vector3 target);
  // The nearest collider in the search circle about `position` that no
  // segment hit yet; of equally near ones, the first the query gives.
  Collider2D* FindTarget(Vector3 position);
  // Projectile's fields and {"chainTemplateName", "duration", "shotDelay", "shotMaxCount"}
  bool LoadFields(const Fields& fields) override;

 private:
  void StartChainStep(std::vector<int> hit, Vector3 from);
};

}  // namespace qm
