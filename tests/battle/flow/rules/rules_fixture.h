// The fixture of the battle-rules tests: the battle-unit fixture's running
// engine, pool and field with an arena battle entered (tuning, one arena of
// a 3 x 2 wave grid and cheap Grunts), the game-state hub with a recorder
// of everything it hands out, the UI hub as a recorder, and an arena view
// in the scene with a castle that records what the rules ask of it.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "battle/flow/rules/dungeon_castle_link.h"
#include "battle/flow/rules/game_dungeon_arena_state.h"
#include "battle_fixture.h"
#include "data/dungeon_data.h"
#include "foundation/message_recorder.h"
#include "stand_in_boss.h"

namespace qm::testing {

// A castle that keeps its slots' cards and switches and counts the calls.
class RecordingCastle : public IDungeonCastle {
 public:
  eTeamType team = eTeamType::Mine;
  CardData* cards[SlotCount] = {};
  bool enabled[SlotCount] = {};
  int exits[SlotCount] = {};
  int entered = 0, left = 0, hpRefreshes = 0, mpRefreshes = 0;

  eTeamType Team() const override { return team; }
  void OnEnter(PlayerUserData&) override;
  void OnExit() override { ++left; }
  void OnRefreshHP() override { ++hpRefreshes; }
  void SlotExit(int i) override {
    ++exits[i];
    enabled[i] = false;
  }
  void SlotSetColliderEnable(int i, bool on) override { enabled[i] = on; }
  void SlotRefreshMp(int) override { ++mpRefreshes; }
  bool SlotIsEmpty(int i) const override { return cards[i] == nullptr; }
  void SlotEnter(int i, CardData* card) override { cards[i] = card; }
};

// One message as a hub handed it out, with the battle time and real time of
// its arrival.
struct Heard {
  std::string msg;
  double time = 0, realTime = 0;
  float remain = 0;  // the play time left then
};

class RulesTest : public BattleTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void LoadBattleTables() override;

  // Adds the arena rules to the hub (entered at once).
  GameDungeonArenaState& EnterRules();
  // The portal as a stand-in actor with the record's health.
  StandInBoss& PlacePortal();

  DungeonData& dungeon() { return *game().GetDungeonData(); }
  // Names heard by the game hub / the UI hub, in order.
  std::vector<std::string> GameNames() const;
  std::vector<std::string> UINames() const;
  int CountGame(const std::string& msg) const;
  int CountUI(const std::string& msg) const;
  // The first game-hub arrival of `msg`; null when none.
  const Heard* FirstGame(const std::string& msg) const;
  // Runs frames until `msg` reached the game hub (at most `seconds` of real time).
  bool RunUntilGame(const std::string& msg, double seconds);
  void ClearHeard() { heardGame.clear(); ui->received.clear(); }

  GameDungeonArenaState* rules = nullptr;
  GameDungeonArenaView* view = nullptr;
  RecordingCastle* castle = nullptr;
  DungeonStageSectionMonster* spawner = nullptr;
  RecordingUIHub* ui = nullptr;
  std::vector<Heard> heardGame;
};

}  // namespace qm::testing
