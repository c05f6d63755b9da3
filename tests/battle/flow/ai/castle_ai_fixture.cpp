/*
 * Sets up the PvP battle in which the castle AI is tested. Cards are stamped from one template and
 * differ in key, deck type, cost and action row, so a test can put a change in the AI's choice
 * down to those. SetUp enters PvP, then puts a castle at each end of the field and writes their
 * health into the battle record. Tests afterwards place settled units through Unit and adjust
 * their health or stats on the unit model.
 */
#include "castle_ai_fixture.h"

#include "battle/flow/battle_records.h"
#include "battle/units/sling_data.h"
#include "data/table_data.h"
#include "engine/physics/collider_2d.h"

namespace qm::testing {

namespace {
// The strings go into the JSON text unescaped, so a quote in one would break the row. `row` is not
// checked against the table, which is how Card_NoRow can name a missing action row.
void Card(TableAsset& asset, const std::string& key, const std::string& deck, int cost, const std::string& row) {
  asset.Row(key, "Card",
            R"("card_type": "Character", "grade_type": "Normal", "cost": )" + std::to_string(cost) +
                R"(, "deck_type": ")" + deck + R"(", "name": "Knight", "card_key": "Character_70001",)"
                R"( "stat_key": "Stat_70001", "sprite_name": "Img_Knight", "pvp_action_key": ")" + row + "\"");
}
}  // namespace

void CastleAITest::ExtraRows(TableAsset& asset) {
  asset.Row("PvPAction_Plain", "PvPAction", "");
  for (const char* deck : {"Melee", "Long", "Defence", "Support", "Skill"})
    Card(asset, std::string("Card_") + deck, deck, 3, "PvPAction_Plain");
  Card(asset, "Card_Free", "Melee", 0, "PvPAction_Plain");
  Card(asset, "Card_Dear", "Long", 5, "PvPAction_Plain");
  Card(asset, "Card_Dear2", "Defence", 5, "PvPAction_Plain");
  Card(asset, "Card_NoRow", "Melee", 3, "PvPAction_Missing");
  for (const auto& [key, columns] : Rows()) {
    asset.Row(key, "PvPAction", columns);
    Card(asset, "Card_" + key, "Melee", 3, key);
  }
  // Tests set the castle's mana themselves, so the battle start contributes none.
  asset.Row("DefineValue_PVP_DUNGEON_START_MANA", "DefineValue", R"("value": 0)");
}

void CastleAITest::SetUp() {
  BattleTest::SetUp();
  EnterPvP();
  game().DungeonDataFactory = MakeDungeonData;
  // battle() dereferences this pointer unchecked, so a missing record has to stop the setup here.
  ASSERT_NE(game().GetDungeonData(), nullptr);
  playerCastle = &MakeStandInBoss(engine, "MineBoss", {0, -5.5f}, {8, 1}, 1000);
  aiCastle = &MakeStandInBoss(engine, "EnemyBoss", {0, 5.5f}, {8, 1}, 1000);
  actors().SetCastleActor(playerCastle, kPlayer);
  actors().SetCastleActor(aiCastle, kAI);
  for (float x : {-2.f, 0.f, 2.f}) {
    GameObject& area = engine.world().CreateObject("HitArea");
    area.transform().SetParent(&playerCastle->transform(), false);
    area.transform().SetPosition({x, -5.5f, 0});
    area.SetLayer(playerCastle->layer());
    area.AddComponent<BoxCollider2D>().SetSize({1.5f, 1});
    auto& receiver = area.AddComponent<GameActorDamageReceiver>();
    receiver.Owner = playerCastle;
    playerCastleAreas.push_back(&receiver);
  }
  for (eTeamType team : {kPlayer, kAI}) {
    // The maximum goes in first, so that 1000 already counts as full health when the current value
    // is written.
    battle().GetCastle(team)->StageHPMAX = 1000;
    battle().SetCastleHP(team, 1000);
  }
  battle().PlayRemainTime = 180;
}

// Returns null when the card gives no unit. The slide flag is cleared after OnShot, so the unit
// ends up settled whatever OnShot set. `share` is a fraction of maximum health: 0.5 of 200 leaves
// 100.
UnitCharacter* CastleAITest::Unit(const std::string& cardKey, Vector2 at, eTeamType team, float share) {
  UnitCharacter* unit = Character(cardKey, at, team);
  if (!unit) return nullptr;
  unit->OnShot();
  unit->SetLayer(unit->UnitModel()->MyLayer());
  SetSliding(*unit, false);
  SetShare(*unit, share);
  return unit;
}

void CastleAITest::SetShare(UnitCharacter& unit, float share) {
  unit.UnitModel()->SetHP(unit.UnitModel()->HPMAX() * share);
}

void CastleAITest::SetInvincible(UnitCharacter& unit) {
  unit.UnitModel()->Ability()->SetStat(eStatType::Invincible, 1, true);
}

void CastleAITest::SetGhost(UnitCharacter& unit) { unit.UnitModel()->Ability()->SetStat(eStatType::Ghost, 1, true); }

void CastleAITest::SetSliding(UnitCharacter& unit, bool sliding) { unit.UnitModel()->slingData->IsShot = sliding; }

const TablePvPActionData* CastleAITest::Row(const std::string& key) { return TableData::GetTablePvPActionData(key); }

}  // namespace qm::testing
