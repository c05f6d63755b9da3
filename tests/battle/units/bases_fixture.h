// The fixture of the field's bases: the battle fixture plus the bases' rates
// and rows, a battle record holding both castles and the summon progress,
// the shipped base templates and effect pool, the bases' sprite catalogue
// with the resource catalogues, a recorder of every message the UI hub gets, and attackers of
// any record kind to hit the bases with.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/reference.h"
#include "app/resource_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/castle_actor.h"
#include "battle/units/obstacle_actor.h"
#include "battle/units/portal_actor.h"
#include "battle/units/turret_actor.h"
#include "battle_fixture.h"
#include "data/dungeon_castle_data.h"
#include "data/dungeon_data.h"
#include "foundation/event_name.h"
#include "foundation/message_recorder.h"
#include "stand_in_boss.h"

namespace qm::testing {

// Both castles of a battle and the portal's summon progress, as the battle
// flow's records hold them.
class TestBattleRecord : public DungeonData {
 public:
  explicit TestBattleRecord(GameData& game);
  DungeonCastleData* GetCastle(eTeamType team) override;
  float GetPortalSummonTimeProgress() const override { return summonProgress; }

  TestSide side;
  std::unique_ptr<DungeonCastleData> mine, enemy;
  float summonProgress = 0;
};

// Rows of BasesTest, on top of BattleTables:
// - rates: castle slide 0.5, castle skill 0.25, portal slide 2, portal skill
//   0.5; turret attack speed 1, range 6, its action "Action_Turret";
// - "Action_Hit" (Attack only, every opposing layer), "Action_Buff"
//   (Abnormal only), "Action_Turret" (an instant hit of opposing units);
// - obstacles "Obstacle_Rock" (hp 3), "Obstacle_Half" (hp 2.5),
//   "Obstacle_Never" (reward chance 0), "Obstacle_Always" (chance 1),
//   "Obstacle_Empty" (hp 0),
//   pictured "Img_Obstacle_Rock".
class BasesTest : public BattleTest {
 protected:
  void ExtraRows(TableAsset& asset) override;
  void SetUp() override;
  void TearDown() override;

  TestBattleRecord& record() { return *record_; }
  // A castle from the shipped template, entered with `hp` of `hp`.
  CastleActor& MakeCastle(eTeamType team, float hp, Vector2 at = {0, -5});
  // The portal from the pool, entered with `hp`.
  PortalActor& MakePortal(float hp, Vector2 at = {0, 5});
  TurretActor& MakeTurret(eTeamType team, Vector2 at, float atk = 10);
  ObstacleActor& MakeObstacle(const std::string& key, Vector2 at);

  // An attacker whose record is `data` (any kind), tagged `tag`.
  StandInBoss& Attacker(std::unique_ptr<ActorData> data, const std::string& tag = "Untagged");
  // An affect of `master` with one stat set.
  std::shared_ptr<AffectData> Affect(GameActor& master, eStatType stat, float value,
                                     const std::string& action = "Action_Hit");
  // The zones of a castle, in template order.
  std::vector<CastleActorDamageReceiver*> Zones(CastleActor& castle);

  std::vector<std::string> Messages() const { return ui->Names(); }
  // The params of the last message of that name; null when none came.
  ParamSet LastParams(std::string_view msg) const;
  int Count(std::string_view msg) const;
  // Copies of that template out of the actor pool now.
  int Spawned(std::string_view name) const;
  // Where the copies of that effect now playing stand.
  std::vector<Vector3> EffectsShown(std::string_view name) const;
  const Sprite* CatalogueSprite(std::string_view spriteName) const;

  RecordingUIHub* ui = nullptr;
  ResourceManager* resources = nullptr;
  GameObject* shooter = nullptr;

 private:
  TestBattleRecord* record_ = nullptr;
  // The arena rules own the portal's record for the battle; here the fixture does.
  std::vector<std::unique_ptr<PortalData>> portalRecords_;
};

}  // namespace qm::testing
