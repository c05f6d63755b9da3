/*
 * Supplies the table rows, the setup and the measuring helpers with which tests shoot at monsters
 * and see what was hit. SetUp builds the battle first and then the shooter, which Fire in the
 * header uses as the master of its shots, so Fire works only after SetUp. Affect ties a row key to
 * the master's own stats, and those stats size the blast when it lands. Results are read from the
 * monsters' health, frame by frame in Hits or as a difference in Lost.
 */
#include "shots_fixture.h"

#include "app/pool_manager.h"

namespace qm::testing {

void AddShotRows(TableAsset& asset) {
  auto action = [&](const std::string& key, const std::string& columns) { asset.Row(key, "Action", columns); };
  // The columns shared by the launching rows. The text ends in a comma because each row appends
  // its own columns to it.
  const std::string range = R"("action_type": "Range", "invoke_type": "Instant", "hit_type": "Target", "target_mask": 4, )";
  action("Action_Shot", range + R"("projectile_name": "Projectile_Arrow", "projectile_action_key": "Action_ShotHit")");
  action("Action_ShotArea", range + R"("projectile_name": "Projectile_Arrow", "projectile_action_key": "Action_ShotBlast")");
  // The two literals join into one column list, so the comma that closes the first must stay.
  action("Action_ShotTwo", range + R"("projectile_name": "Projectile_Arrow", "projectile_action_key": "Action_ShotBlast",)"
                                   R"( "projectile_action_key2": "Action_ShotHit")");
  action("Action_ShotPlainTwo", range + R"("projectile_name": "Projectile_Arrow", "projectile_action_key": "Action_ShotHit",)"
                                        R"( "projectile_action_key2": "Action_ShotBlast")");
  action("Action_ShotMissing", range + R"("projectile_name": "Projectile_Missing", "projectile_action_key": "Action_ShotHit")");
  action("Action_ShotHit", R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "None",)"
                           R"( "target_mask": 4, "target_apply_type": "All")");
  action("Action_ShotBlast", R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Area", "area_type": "Circle",)"
                             R"( "radius_stat_type": "SplashEffectRange", "target_mask": 4, "target_apply_type": "All")");
  asset.Row("Abnormal_Paralysis", "Abnormal",
            R"("duration_stat_type": "EffectDuration", "abnormal_type": "CrowdControl", "crowd_control_type": "Paralysis",)"
            R"( "actuation_type": "Duration")");
}

void ShotsTest::SetUp() {
  BattleTest::SetUp();
  PoolManager::Instance()->InitializePool("EffectPool");
  shooter = Archer();
}

UnitCharacter* ShotsTest::Archer(Vector2 at) {
  UnitCharacter* unit = Character("Card_70005", at);
  if (unit) {
    unit->SetLayer(unit->UnitModel()->MyLayer());
    // Action_ShotBlast takes its radius from this stat, so the archer's blasts reach 1 unit.
    unit->UnitModel()->GetActorData()->Ability->SetStat(eStatType::SplashEffectRange, 1, true);
  }
  return unit;
}

std::shared_ptr<AffectData> ShotsTest::Affect(GameActor& master, const std::string& key) {
  GameActorModel* model = master.ActorModel();
  return std::make_shared<AffectData>(&master, key, model->GetActorData()->Ability, eStatType::Atk);
}

UnitMonster* ShotsTest::Target(Vector2 at, float hp) {
  UnitMonster* m = Monster("Monster_80001", at);
  if (m) {
    m->SetLayer(m->UnitModel()->MyLayer());
    // Lost assumes 100 unless told otherwise, so a test that passes another value here must pass
    // the same one there.
    m->UnitModel()->GetActorData()->Ability->SetStat(eStatType::Hp, hp, true);
  }
  return m;
}

bool ShotsTest::Flying(const Projectile* p) const {
  // Compares addresses only and does not dereference p, so it can also be asked about a bullet
  // that has already landed.
  for (const Ref<Projectile>& r : ActorManager::Instance().ProjectileList)
    if (r.Get() == p) return true;
  return false;
}

std::vector<int> ShotsTest::Hits(const std::vector<UnitMonster*>& monsters, float seconds) {
  std::vector<int> hits(monsters.size());
  std::vector<float> last;
  for (UnitMonster* m : monsters) last.push_back(m->UnitModel()->HP());
  // Adding 0.5 rounds to the nearest frame instead of cutting off: 1.5 s gives 75 frames.
  for (int frame = 0; frame < int(seconds / 0.02f + 0.5f); ++frame) {
    Frames(1);
    for (size_t i = 0; i < monsters.size(); ++i) {
      float hp = monsters[i]->UnitModel()->HP();
      // Two strikes within one frame count once. The last value follows the health up as well as
      // down, so a loss after healing is still seen. The monsters are read every frame and must
      // outlast the run.
      if (hp < last[i]) ++hits[i];
      last[i] = hp;
    }
  }
  return hits;
}

}  // namespace qm::testing
