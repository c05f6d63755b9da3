/*
 * Divides rectangles of the battle field into cells, spawns monster waves and places castle
 * turrets. A section sets its cell counts first and then lets the base measure the box and fill
 * PositionList. The monster section goes on to draw a wave and start a routine that brings in one
 * monster per pass; each monster is placed at the top and flung a frame later. Random choices for
 * waves come from the Battle stream, so their order is part of the result.
 */
#include "battle/flow/rules/dungeon_stage_section.h"

#include <cmath>

#include "app/pool_manager.h"
#include "app/reference.h"
#include "app/sound_manager.h"
#include "battle/flow/rules/battle_steps.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_unit_model.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_monster.h"
#include "battle/units/unit_view.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/player_user_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_agent.h"
#include "engine/physics/collider_2d.h"
#include "engine/tween/tween_system.h"
#include "foundation/collection_extensions.h"
#include "ui/ui_path.h"

namespace qm {

void BaseDungeonStageSection::OnEnter() {
  if (!ColliderSection.Get()) ColliderSection = Ref<BoxCollider2D>(gameObject().GetComponent<BoxCollider2D>());
  Vector2 size = ColliderSection.Get() ? ColliderSection.Get()->size() : Vector2{};
  width = size.x;
  height = size.y;
  halfWidth = width * 0.5f;
  halfHeight = height * 0.5f;
  // A count of 0 would divide by zero here; the cell size becomes 0 instead and the loops of
  // InitPositionList do not run.
  unitWidth = widthCount > 0 ? width / float(widthCount) : 0;
  unitHeight = heightCount > 0 ? height / float(heightCount) : 0;
  InitPositionList();
}

// Works in the box's local space around its centre. With width 4 and two columns, halfWidth is 2
// and unitWidth 2, so the centres lie at x = 2 - 2 + 1 = 1 and then 2 - 4 + 1 = -1.
void BaseDungeonStageSection::InitPositionList() {
  PositionList.clear();
  for (int i = 1; i <= heightCount; ++i)
    for (int j = 1; j <= widthCount; ++j)
      PositionList.push_back(GetPosition({halfWidth - unitWidth * float(j) + unitWidth * 0.5f,
                                          halfHeight - unitHeight * float(i) + unitHeight * 0.5f}));
}

Vector2 BaseDungeonStageSection::GetPosition(Vector2 local) const {
  const Transform& box = ColliderSection.Get() ? ColliderSection.Get()->transform() : transform();
  Vector3 world = box.TransformPoint({local.x, local.y, 0});
  return {world.x, world.y};
}

bool DungeonStageSectionObstacle::LoadFields(const Fields& fields) {
  _widthCount = fields.Int("_widthCount");
  _heightCount = fields.Int("_heightCount");
  return fields.ok();
}

// The counts have to be copied before the base call, which builds the grid from them.
void DungeonStageSectionObstacle::OnEnter() {
  widthCount = _widthCount;
  heightCount = _heightCount;
  BaseDungeonStageSection::OnEnter();
}

// The grid must exist before SpawnMonster, which shuffles it and takes its size as the limit of
// the wave. Without an arena row both counts are 0 and no monster enters.
void DungeonStageSectionMonster::OnEnter() {
  GameData& game = Data::Game();
  ArenaData = game.GetCurrentArenaData();
  const TableArenaData* row = ArenaData ? ArenaData->TableArenaData() : nullptr;
  widthCount = row ? row->width : 0;
  heightCount = row ? row->height : 0;
  BaseDungeonStageSection::OnEnter();
  monsterList.clear();
  SpawnMonster();
}

// Clearing the handle makes a second call do nothing. TryGet allows for a call when there is no
// engine.
void DungeonStageSectionMonster::StopSpawn() {
  if (Engine* engine = Engine::TryGet(); engine && spawnRoutine.valid()) engine->tasks().Stop(spawnRoutine);
  spawnRoutine = {};
}

// Picks the monsters of one wave. The tutorial battle is decided first and gets a single monster
// of level 1, even without an arena row. Otherwise the row's cost range, or its easing variant,
// gives the budget that selects the portal's monster list.
std::vector<DungeonStageSectionMonster::WaveEntry> DungeonStageSectionMonster::DrawWave() {
  GameData& game = Data::Game();
  const TableArenaData* row = ArenaData ? ArenaData->TableArenaData() : nullptr;
  std::vector<WaveEntry> wave;
  if (game.IsTutorial(eTutorialType::Battle)) {
    wave.push_back({std::string(TutorialMonsterKey), 1});
    return wave;
  }
  if (!row) {
    Log::WarnOnce("DungeonStageSectionMonster.row", "Wave spawner: no arena row for the current arena, no monsters come");
    return wave;
  }
  bool easing = game.IsStupidArenaPlay();
  float low = easing ? row->stupid_apper_cost_min : row->apper_cost_min;
  float high = easing ? row->stupid_apper_cost_max : row->apper_cost_max;
  // Ordering the two bounds lets a row with minimum and maximum swapped still work.
  float budget = Engine::Get().random(RandomStream::Battle).Range(std::fmin(low, high), std::fmax(low, high));
  DungeonData* dungeon = game.GetDungeonData();
  // The fraction of the budget is cut off: a draw of 7.8 asks for the list of 7.
  const DungeonData::MonsterSpawnList* list = dungeon ? dungeon->GetPortalMonsterSpawnList(float(int(budget))) : nullptr;
  if (list)
    for (const MonsterData* monster : *list)
      if (monster) wave.push_back({monster->Key, monster->level});
  return wave;
}

void DungeonStageSectionMonster::SpawnMonster() {
  struct State {
    std::vector<WaveEntry> wave;
    size_t index = 0;
  };
  // Shared between passes, so the index reached in one pass is still there in the next.
  auto state = std::make_shared<State>();
  // The shuffle and the wave draw both use the Battle stream; swapping them can change the wave
  // that a given seed produces.
  ListExtensions::Shuffle(RandomStream::Battle, PositionList);
  state->wave = DrawWave();
  float interval = 0;
  if (ArenaData)
    if (const TableArenaData* row = ArenaData->TableArenaData()) interval = row->apper_interval;
  Routine routine;
  // The first monster comes without a wait. At an interval of 0.5 s and steps of 0.02 s, the next
  // ones follow 25 steps apart. The routine ends when the wave is used up or the portal actor is
  // gone.
  routine.Then([this, state, interval] {
    // A wave never brings more monsters than the grid has cells.
    if (state->index >= state->wave.size() || state->index >= PositionList.size() ||
        !ActorManager::Instance().PortalActor.Get())
      return Wait::Done();
    SpawnOne(state->wave[state->index]);
    ++state->index;
    return WaitBattleSeconds(interval).Again();
  });
  TaskOptions options;
  // The step captures this, so the routine is tied to this object.
  options.owner = &gameObject();
  spawnRoutine = Engine::Get().tasks().Start(std::move(routine), options);
}

// Places a new monster at the portal's x, or at 0 without a portal, with obstacle avoidance off
// and on the ignore-raycast layer until CorEnter runs. An entry that yields no unit is skipped and
// the wave goes on.
void DungeonStageSectionMonster::SpawnOne(const WaveEntry& entry) {
  UnitMonster* unit = ActorManager::Instance().CloneMonster(entry.key, entry.level);
  if (!unit) return;
  GameActor* portal = ActorManager::Instance().PortalActor.Get();
  float x = portal ? portal->position().x : 0;
  unit->SetLayer(Reference::LAYER_IGNORERAYCAST());
  unit->transform().SetParent(&transform(), true);
  unit->transform().SetPosition({x, EnterY, 0});
  unit->transform().SetLocalRotation(Quaternion::Identity());
  unit->transform().SetLocalScale(Vector3::One());
  unit->SetPosition({x, EnterY, 0});
  if (NavAgent2D* agent = unit->AIPath()) agent->SetObstacleAvoidanceType(int(NavAvoidance::None));

  // The unit may be gone by the next frame, so the task holds a reference and checks it instead of
  // keeping the raw pointer.
  Ref<UnitMonster> ref(unit);
  TaskOptions options;
  options.owner = &unit->gameObject();
  Engine::Get().tasks().Start(Routine{}.Do([this, ref] {
                                         if (UnitMonster* u = ref.Get()) CorEnter(*u);
                                       }).WaitFrames(1),
                              options);

  // The pop-in grows the view from half size to full in 0.3 s. It is skipped when the view sits on
  // the unit's own object, whose scale must stay at one.
  if (GameUnitView* view = unit->UnitView(); view && &view->gameObject() != &unit->gameObject()) {
    view->transform().SetLocalScale({0.5f, 0.5f, 0});
    Engine::Get().Service<TweenSystem>().Scale(view->transform(), 1.0f, 0.3f);
  }
  if (SoundManager* sound = SoundManager::Registered()) sound->OnPlay("Sound_SFX_Action_44");
  monsterList.push_back(ref);
}

// Flings the unit at an angle of 60 to 90 degrees or 90 to 120, depending on isLeftDir. At 60
// degrees and distance 10 the sling velocity is about (5, 8.7). The flag flips for a dead unit
// too, so the alternation goes on.
void DungeonStageSectionMonster::CorEnter(UnitMonster& unit) {
  Random& random = Engine::Get().random(RandomStream::Battle);
  float degrees = isLeftDir ? random.Range(60.0f, 90.0f) : random.Range(90.0f, 120.0f);
  float angle = degrees * 0.017453292f;
  GameUnitModel* model = unit.UnitModel();
  if (model) unit.SetLayer(model->MyLayer());
  if (NavAgent2D* agent = unit.AIPath()) agent->SetObstacleAvoidanceType(int(NavAvoidance::MediumQuality));
  if (unit.IsAlive()) {
    // Replaces the model's own layer set above, so a living unit is flung on the ignore-raycast
    // layer.
    unit.SetLayer(Reference::LAYER_IGNORERAYCAST());
    if (model && model->slingData) model->slingData->IsShot = true;
    unit.OnStartBehaviour();
    float distance = 0;
    // Without a filled range list the distance stays 0 and so does the sling velocity.
    if (const std::vector<float>* range = TableData::GetDefineValueList(MonsterSlingDistanceRange); range && !range->empty())
      distance = (*range)[size_t(random.Range(0, int(range->size())))];
    Vector2 dir = Vector2{std::cos(angle), std::sin(angle)}.Normalized();
    unit.SetSlingVelocity({dir.x * distance, dir.y * distance, 0});
  }
  isLeftDir = !isLeftDir;
}

// Keeps the paths only; Awake resolves them. The names must stand in the same order in both
// methods, because paths_ is matched to the slots by index.
bool DungeonStageSectionTurret::LoadFields(const Fields& fields) {
  const char* names[4] = {"OffsetLeft", "OffsetRight", "OffsetLeftSearchArea", "OffsetRightSearchArea"};
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(names[i]);
  return fields.ok();
}

void DungeonStageSectionTurret::Awake() {
  const char* names[4] = {"OffsetLeft", "OffsetRight", "OffsetLeftSearchArea", "OffsetRightSearchArea"};
  Ref<Transform>* slots[4] = {&OffsetLeft, &OffsetRight, &OffsetLeftSearchArea, &OffsetRightSearchArea};
  for (int i = 0; i < 4; ++i)
    if (!paths_[i].empty()) *slots[i] = BindPath<Transform>(*this, paths_[i], names[i]);
}

void DungeonStageSectionTurret::OnEnter(PlayerUserData& userData) {
  if (GameActor* left = CreateTurret(userData, OffsetLeft.Get(), OffsetLeftSearchArea.Get())) left->SetFlip({-1, 0, 0});
  if (GameActor* right = CreateTurret(userData, OffsetRight.Get(), OffsetRightSearchArea.Get())) right->SetFlip({1, 0, 0});
}

// Null when there is no pool, no place or no template; OnEnter then skips the flip for that side.
GameActor* DungeonStageSectionTurret::CreateTurret(PlayerUserData& userData, Transform* place, Transform* area) {
  Pool* pool = PoolManager::ActorPool();
  // The turret actor and its record come with the field's bases; until the
  // pool has the template the castle stands without turrets.
  GameActor* turret = pool && place ? pool->Spawn<GameActor>(TurretName) : nullptr;
  if (!turret) {
    Log::WarnOnce("DungeonStageSectionTurret.template", "Turret section: no \"Turret\" actor to place, the castle has no turrets");
    return nullptr;
  }
  // Parenting without keeping the world position, then resetting the local values, puts the turret
  // exactly on its place.
  turret->transform().SetParent(place, false);
  turret->transform().SetLocalPosition({0, 0, 0});
  turret->transform().SetLocalRotation(Quaternion::Identity());
  turret->transform().SetLocalScale(Vector3::One());
  (void)userData;
  (void)area;
  return turret;
}

}  // namespace qm
