// The field's stage sections: scene components that own a rectangle of the
// field (a box collider) and divide it into a grid of cells. The monster
// section is the arena's wave spawner; the turret section places a castle's
// two turrets; the obstacle section only builds its grid.
#pragma once

#include <string>
#include <vector>

#include "battle/units/monster_data.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"

namespace qm {

class BoxCollider2D;
class GameActor;
class PlayerUserData;
class UnitMonster;
struct ArenaData;

class BaseDungeonStageSection : public Component {
 public:
  Ref<BoxCollider2D> ColliderSection;  // the section's rectangle; the object's own box when unset
  float width = 0, height = 0;
  float halfWidth = 0, halfHeight = 0;
  float unitWidth = 0, unitHeight = 0;
  int widthCount = 0, heightCount = 0;
  // Cell centres, row by row from the top, each row from the right.
  std::vector<Vector2> PositionList;

  // Builds the grid from the box and the counts; a count of 0 or less gives
  // no cells.
  virtual void OnEnter();
  virtual void OnExit() {}
  void InitPositionList();
  // A point of the box's local space in world space (the box's offset is
  // not applied).
  Vector2 GetPosition(Vector2 local) const;
};

class DungeonStageSectionObstacle : public BaseDungeonStageSection {
 public:
  int _widthCount = 0, _heightCount = 0;

  void OnEnter() override;
  void SpawnObstacle() {}
  bool LoadFields(const Fields& fields) override;
};

// One wave per OnEnter: a budget drawn from the arena row buys the wave's
// monsters, which enter one after another at the top of the field and are
// flung down at angles that alternate sides from monster to monster.
class DungeonStageSectionMonster : public BaseDungeonStageSection {
 public:
  static constexpr std::string_view TutorialMonsterKey = "Monster_10001";
  static constexpr std::string_view MonsterSlingDistanceRange = "DefineValueList_MONSTER_SLING_DISTANCE_RANGE";
  static constexpr float EnterY = 9;

  qm::ArenaData* ArenaData = nullptr;
  std::vector<Ref<UnitMonster>> monsterList;  // this wave's monsters
  int rewardWaveGold = 0;
  TaskHandle spawnRoutine;
  bool isLeftDir = false;  // the side of the next fly-in, kept across waves

  // Starts one wave; an earlier wave still coming keeps coming.
  void OnEnter() override;
  void OnExit() override { StopSpawn(); }
  void StopSpawn();
  // Starts a spawn routine on the grid as it is.
  void SpawnMonster();

 private:
  // The wave's own list: the record reuses its list for the next draw.
  struct WaveEntry {
    std::string key;
    int level = 1;
  };
  std::vector<WaveEntry> DrawWave();
  void SpawnOne(const WaveEntry& entry);
  void CorEnter(UnitMonster& unit);
};

// The two turrets of a castle at their places, each with its search area.
class DungeonStageSectionTurret : public Component {
 public:
  static constexpr std::string_view TurretName = "Turret";

  Ref<Transform> OffsetLeft, OffsetRight;
  Ref<Transform> OffsetLeftSearchArea, OffsetRightSearchArea;

  void OnEnter(PlayerUserData& userData);
  void OnExit() {}
  bool LoadFields(const Fields& fields) override;
  void Awake() override;

 private:
  GameActor* CreateTurret(PlayerUserData& userData, Transform* place, Transform* area);
  std::string paths_[4];
};

}  // namespace qm
