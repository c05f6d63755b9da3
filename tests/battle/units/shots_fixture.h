// The fixture of the bullet, spawner, skill and action-event tests: the
// battle fixture with the effect pool, rows that launch and land bullets,
// an archer (Mine) that shoots and monsters (Enemy) that stand and take it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/pool_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/projectile.h"
#include "battle_fixture.h"

namespace qm::testing {

// BattleTables' extra rows for shots:
// - Action_Shot: Range at opposing units, landing Action_ShotHit (a plain
//   single-target strike); Action_ShotArea: landing Action_ShotBlast (a
//   circle of SplashEffectRange); Action_ShotTwo: the blast, then the strike
//   as its second row; Action_ShotPlainTwo: the strike, then the blast;
// - Action_ShotMissing names the bullet "Projectile_Missing";
// - Abnormal_Paralysis: a timed paralysis.
void AddShotRows(TableAsset& asset);

class ShotsTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override { AddShotRows(asset); }
  void SetUp() override;

  // A Mine archer at `at`; its stats carry SplashEffectRange 1.
  UnitCharacter* Archer(Vector2 at = {0, -4});
  std::shared_ptr<AffectData> Affect(GameActor& master, const std::string& key);
  // Spawns the bullet at `at` and shoots it from the archer with `key`.
  template <class T = Projectile>
  T* Fire(const std::string& bullet, Vector2 at, Vector3 aim, const std::string& key = "Action_Shot") {
    Projectile* p = battle::SpawnProjectile(bullet, nullptr, {at.x, at.y, 0});
    EXPECT_NE(p, nullptr) << bullet;
    if (!p) return nullptr;
    p->Shot(Affect(*shooter, key), &shooter->transform(), aim, {});
    return dynamic_cast<T*>(p);
  }
  // A standing monster with `hp` hit points.
  UnitMonster* Target(Vector2 at, float hp = 100);
  static float Lost(UnitMonster* m, float hp = 100) { return hp - m->UnitModel()->HP(); }
  bool Flying(const Projectile* p) const;
  // Runs `seconds` of frames and counts, per monster, the frames in which it lost health.
  std::vector<int> Hits(const std::vector<UnitMonster*>& monsters, float seconds);
  bool InPool(const Component& c) const { return !PoolManager::BulletPool()->IsSpawned(c); }

  UnitCharacter* shooter = nullptr;
};

}  // namespace qm::testing
