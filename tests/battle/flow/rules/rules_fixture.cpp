/*
 * Builds the arena battle that the rules and wave tests run in and records what comes out of it.
 * SetUp loads the tables, enters the arena, hooks a listener into the game hub and wires a view to
 * a castle, a wave box and a portal offset. The rules themselves start only when a test calls
 * EnterRules, which leaves room to change data first. Messages then collect in heardGame and in
 * the UI recorder, where the count and search helpers read them.
 */
#include "rules_fixture.h"

#include "app/game_state_base.h"
#include "app/game_state_manager.h"
#include "battle/flow/battle_records.h"
#include "battle_records_fixture.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "engine/physics/collider_2d.h"
#include "foundation/global_data.h"
#include "foundation/util_wait.h"

namespace qm::testing {
namespace {

// A game sub-state that writes down every message the hub hands it.
class HubListener : public GameSubState_Base {
 public:
  // Points at the test's own list, which the listener does not own; messages that arrive before it
  // is set are dropped.
  std::vector<Heard>* sink = nullptr;
  void OnEvent(EventMessage& msg) override {
    if (!sink) return;
    const Time& t = Engine::Get().time();
    DungeonData* dungeon = Data::Game().GetDungeonData();
    // The play time is read at the moment of arrival, so a test can tell whether a message was
    // sent before or after the timer changed it. Without a battle it reads 0.
    sink->push_back({msg.Msg, t.time, t.unscaledTime, dungeon ? dungeon->PlayRemainTime : 0});
  }
};

// Our rows first: the first row of a key wins over the shared fixtures'.
std::string RuleRows() {
  TableAsset asset;
  // The text goes in as raw JSON, so "30" becomes a number and not a string.
  auto value = [&](const std::string& name, const std::string& v) {
    asset.Row("DefineValue_" + name, "DefineValue", "\"value\": " + v);
  };
  value("DUNGEON_SUDDEN_DEATH_SECOND", "30");
  value("SUDDEN_DEATH_SUMMON_TIME_RATE", "0.5");
  value("DUNGEON_FAIL_TROPHY", "10");
  value("CARD_TROPHY_BONUS_LIMIT", "5");
  asset.Row("DefineValueList_MONSTER_SLING_DISTANCE_RANGE", "DefineValueList", "\"list\": [4]");
  // A wave is worth 8, and Grunts cost 1 each, so eight are drawn; the 3 x 2 grid has six cells,
  // so only six of them come.
  asset.Row("Arena_1", "Arena",
            R"("arena_num": 1, "open_trophy": 0, "group": 0, "summon_cooltime_max": 10, "init_summon_cooltime": 4,)"
            R"( "width": 3, "height": 2, "apper_cost_min": 8, "apper_cost_max": 8, "apper_interval": 0.5,)"
            R"( "stupid_apper_cost_min": 1, "stupid_apper_cost_max": 1)");
  asset.Row("ArenaLevel_1", "ArenaLevel", R"("arena": 1, "trophy": 0, "monster_level": 1, "portal_hp": 300)");
  // The portal's kinds: Grunts costing 1 each; the record fixture's
  // arena-1 kinds are moved to an arena no battle plays.
  asset.Row("Monster_80001", "Monster",
            R"("name_key": "Grunt", "sling_type": "Stop", "attack_motion_type": "Melee", "monster_type": "Melee",)"
            R"( "stat_key": "Stat_80001", "action_key": "Action_Grunt_Attack", "sling_attack_action_key1": "Action_Grunt_Sling",)"
            R"( "apper_arena": 1, "cost": 1, "appear_type": "Normal")");
  for (const char* key : {"Monster_1", "Monster_2", "Monster_3", "Monster_4"})
    asset.Row(key, "Monster", R"("apper_arena": 99, "cost": 2, "appear_type": "Normal", "stat_key": "Stat_Monster")");
  asset.Row("Rune_SlingShotCostLucky", "Rune",
            R"("default_value": 1, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 23)");
  return asset.Text();
}

// Joins table texts, each "{\n...\n}", into one.
std::string Join(const std::vector<std::string>& texts) {
  std::string out = "{\n";
  for (size_t i = 0; i < texts.size(); ++i) {
    // Cuts two characters from each end, the brace and its line break, so a text needs at least
    // four: "{\nA\n}" has five and leaves "A". A table without rows leaves nothing and is skipped,
    // which avoids a stray comma.
    std::string body = texts[i].substr(2, texts[i].size() - 4);
    if (body.empty()) continue;
    // More than two characters in the output means a body already follows the opening brace, so a
    // comma is due.
    out += (out.size() > 2 ? ",\n" : "") + body;
  }
  return out + "\n}";
}

}  // namespace

// Takes the cards the record holds for this castle's team, or null in each slot when there is no
// battle.
void RecordingCastle::OnEnter(PlayerUserData&) {
  ++entered;
  DungeonData* dungeon = Data::Game().GetDungeonData();
  for (int i = 0; i < SlotCount; ++i) cards[i] = dungeon ? dungeon->GetDungeonCard(team, i) : nullptr;
}

// The rule rows must stay first in the join, because the first row of a key wins; moved later,
// they would lose to the shared fixtures' rows.
void RulesTest::LoadBattleTables() {
  TableLoadResult result =
      Data::Tables().LoadText(Join({RuleRows(), RecordTablesText(), BattleTables().Text()}), "fixture");
  ASSERT_TRUE(result.ok) << result.message;
}

void RulesTest::SetUp() {
  BattleTest::SetUp();
  // A fixed seed makes the random draws repeat from run to run.
  engine.randoms().SetSeed(20);
  InstallBattleMakers(game());
  GlobalData::Data().IsShowTutorial = true;
  game().TutorialCompletes.insert(int(eTutorialType::Battle));
  game().OnEnter_Arena();
  ASSERT_NE(game().GetDungeonData(), nullptr);

  ui = &RecordingUIHub::Instance();
  GameStateManager& hub = GameStateManager::Instance();
  // The listener joins the hub before the rules do, so it also hears what they send while
  // entering.
  auto* listener = hub.AddSubStateImmediately<HubListener>();
  ASSERT_NE(listener, nullptr);
  listener->sink = &heardGame;

  GameObject& root = engine.world().CreateObject("ArenaView");
  GameObject& units = engine.world().CreateObject("UnitRoot");
  GameObject& castleObject = engine.world().CreateObject("Castle");
  castle = &castleObject.AddComponent<RecordingCastle>();
  GameObject& spawnerObject = engine.world().CreateObject("WaveBox");
  spawnerObject.transform().SetPosition({0, 3, 0});
  // Centred at (0, 3), the box spans x from -3 to 3 and y from 1 to 5, which the 3 x 2 grid splits
  // into cells of 2 x 2.
  spawnerObject.AddComponent<BoxCollider2D>().SetSize({6, 4});
  spawner = &spawnerObject.AddComponent<DungeonStageSectionMonster>();
  GameObject& portalOffset = engine.world().CreateObject("PortalOffset");
  portalOffset.transform().SetPosition({1, 5, 0});

  view = &root.AddComponent<GameDungeonArenaView>();
  view->GoUnitRoot = Ref<Transform>(&units.transform());
  view->DungeonCastles.push_back(Ref<IDungeonCastle>(castle));
  view->DungeonStageSectionMonster = Ref<DungeonStageSectionMonster>(spawner);
  view->GoPortalOffset = Ref<Transform>(&portalOffset.transform());
}

// Waiting tasks are stopped before the base fixture goes down, so none resumes on objects that are
// gone. The time scale is put back because an ended battle leaves it at 0.
void RulesTest::TearDown() {
  engine.tasks().StopAll();
  Util::SetTimeScale(1);
  BattleTest::TearDown();
}

GameDungeonArenaState& RulesTest::EnterRules() {
  rules = GameStateManager::Instance().AddSubStateImmediately<GameDungeonArenaState>();
  // A fatal assertion needs a function that returns void, so this one only records the failure.
  EXPECT_NE(rules, nullptr);
  return *rules;
}

// Stands at the same (1, 5) as the portal offset and is registered as the portal actor; without it
// the spawner brings no monsters.
StandInBoss& RulesTest::PlacePortal() {
  StandInBoss& portal = MakeStandInBoss(engine, "EnemyBoss", {1, 5}, {2, 1}, dungeon().GetPortalHP());
  actors().PortalActor = Ref<GameActor>(&portal);
  return portal;
}

std::vector<std::string> RulesTest::GameNames() const {
  std::vector<std::string> names;
  for (const Heard& h : heardGame) names.push_back(h.msg);
  return names;
}

std::vector<std::string> RulesTest::UINames() const { return ui->Names(); }

int RulesTest::CountGame(const std::string& msg) const {
  int n = 0;
  for (const Heard& h : heardGame) n += h.msg == msg;
  return n;
}

int RulesTest::CountUI(const std::string& msg) const {
  int n = 0;
  for (const std::string& name : UINames()) n += name == msg;
  return n;
}

// The pointer leads into heardGame and goes stale when the list grows or is cleared, so copy the
// entry before running more frames.
const Heard* RulesTest::FirstGame(const std::string& msg) const {
  for (const Heard& h : heardGame)
    if (h.msg == msg) return &h;
  return nullptr;
}

// The limit is in real time, so the loop still ends when the time scale is 0. A message already in
// the list counts at once, without a frame being run.
bool RulesTest::RunUntilGame(const std::string& msg, double seconds) {
  double end = engine.time().unscaledTime + seconds;
  while (!FirstGame(msg) && engine.time().unscaledTime < end) engine.Step();
  return FirstGame(msg) != nullptr;
}

}  // namespace qm::testing
