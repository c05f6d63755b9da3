// Action events: the skill mirror's choice and copies, the zombie's delayed
// copy of itself, and the summoned swordsman and scarecrow.
#include "battle/units/action_event.h"

#include <gtest/gtest.h>

#include "battle/units/combat.h"
#include "battle/units/monster_data.h"
#include "battle/units/skill_actor.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_view.h"
#include "data/card_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/physics/collider_2d.h"
#include "engine/physics/physics_2d.h"
#include "shots_fixture.h"

namespace qm::testing {
namespace {

// Adds the cards, stats and actions of the mirror events to the shooting fixture. Most tests take
// a snapshot of the characters, trigger an action and then look at who is new.
class ActionEventTest : public ShotsTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // The inherited rows come first, since the tests also use units and cards that are not defined
    // below.
    ShotsTest::ExtraRows(asset);
    // The cards share one character row and one stat row, so just the key, cost and type set them
    // apart. Equal costs of 5 produce the tie the mirror test needs.
    auto card = [&](const std::string& key, int cost, const std::string& type) {
      asset.Row(key, "Card",
                R"("card_type": ")" + type + R"(", "grade_type": "Normal", "cost": )" + std::to_string(cost) +
                    R"(, "name": "Knight", "card_key": "Character_70001", "stat_key": "Stat_70001", "sprite_name": "Img_Knight")");
    };
    card("Card_70011", 5, "Character");
    card("Card_70012", 5, "Character");
    card("Card_110001", 2, "SideCharacter");
    card("Card_110002", 1, "SideCharacter");
    asset.Row("Card_70201", "Card",
              R"("card_type": "Skill", "grade_type": "Rare", "cost": 6, "name": "Mirror", "card_key": "Skill_70201",)"
              R"( "stat_key": "Stat_70201", "sprite_name": "Img_Mirror")");
    asset.Row("Skill_70201", "Skill", R"("action_key": "Action_Mirror")");
    // The level is fractional to show how it is rounded. A pulse of 1 s within 2.5 s leaves room
    // for ticks at 0, 1 and 2 s.
    asset.Row("Stat_70201", "Stat", R"("SplashEffectRange": 3, "ClonedUnitLv": 4.7, "DotDuration": 1, "EffectDuration": 2.5)");
    const std::string area = R"("action_type": "Melee", "hit_type": "Area", "area_type": "Circle", "radius_stat_type": "SplashEffectRange", )";
    asset.Row("Action_Mirror", "Action",
              area + R"("invoke_type": "Instant", "target_mask": 1, "target_apply_type": "None", "action_event_key": "ActionEvent_SkillMirror")");
    asset.Row("Action_MirrorPulse", "Action",
              area + R"("invoke_type": "Durability", "interval_stat_type": "DotDuration", "duration_type": "Stat",)"
                     R"( "duration_stat_type_value": "EffectDuration", "target_mask": 1, "target_apply_type": "None",)"
                     R"( "action_event_key": "ActionEvent_SkillMirror")");
    // With no target to apply to, these actions do nothing to the units they touch; what a test
    // sees comes from the event named at the end of the row.
    const std::string event = area + R"("invoke_type": "Instant", "target_mask": 4, "target_apply_type": "None", "action_event_key": )";
    asset.Row("Action_Zombie", "Action", event + R"("ActionEvent_ZombieMirror")");
    asset.Row("Action_Sword", "Action", event + R"("ActionEvent_ZombieSwordManMirror")");
    asset.Row("Action_Scarecrow", "Action", event + R"("ActionEvent_ScarecrowMirror")");
    asset.Row("Action_Nothing", "Action", event + R"("ActionEvent_Nobody")");
    // Unlike the other rows added here, this one applies to its targets, so it can cause the
    // damage seen in the scarecrow test.
    asset.Row("Action_1010002", "Action",
              area + R"("invoke_type": "Instant", "target_mask": 4, "target_apply_type": "All")");
  }
  // The unit needs its team layer so that area queries can find it, and it has to be registered so
  // that it appears in the dictionary the snapshots read.
  UnitCharacter* Ally(const std::string& card, Vector2 at) {
    UnitCharacter* unit = Character(card, at);
    unit->SetLayer(unit->UnitModel()->MyLayer());
    actors().AddCharacter(eTeamType::Mine, *unit);
    return unit;
  }
  SkillActor* MirrorCard(Vector2 at) {
    SkillActor* skill = actors().CloneSkill(*game().GetCardData("Card_70201"), eTeamType::Mine);
    skill->SetPosition({at.x, at.y, 0});
    return skill;
  }
  // The characters registered since `before` (a snapshot of the dictionary).
  std::vector<UnitCharacter*> NewCharacters(const std::vector<UnitCharacter*>& before) {
    // Units are compared by address, and the result keeps the order of the dictionary.
    std::vector<UnitCharacter*> out;
    for (UnitCharacter* u : actors().MineCharacterDict.Snapshot())
      if (std::find(before.begin(), before.end(), u) == before.end()) out.push_back(u);
    return out;
  }
  static std::string CardOf(UnitCharacter* u) { return u->Model()->CharacterData()->cardKey; }
};

TEST_F(ActionEventTest, TheSkillMirrorCopiesTheFirstCostliestCharacterAsAGhostAtTheSkillsLevel) {
  UnitCharacter* cheap = Ally("Card_70001", {0, 0});
  UnitCharacter* a = Ally("Card_70011", {1, 0});
  UnitCharacter* b = Ally("Card_70012", {-1, 0});
  SkillActor* skill = MirrorCard({0, -1});
  auto affect = Affect(*skill, "Action_Mirror");
  std::string expected;
  // Runs the same target query as the action and takes the first unit at cost 5. The order of the
  // colliders decides between equals, so the expected card is worked out here instead of being
  // fixed to a or b.
  for (Collider2D* col : Combat::GetTargets(*affect, {}))
    if (UnitCharacter* u = col->gameObject().GetComponent<UnitCharacter>(); expected.empty() && (u == a || u == b))
      expected = CardOf(u);
  ASSERT_FALSE(expected.empty());
  std::vector<UnitCharacter*> before = actors().MineCharacterDict.Snapshot();
  // The aim is the origin while the skill stands at (0, -1), so the clone's position tells which
  // of the two the event uses.
  Combat::Offense(*affect, {});
  std::vector<UnitCharacter*> clones = NewCharacters(before);
  ASSERT_EQ(clones.size(), 1u);
  UnitCharacter* clone = clones[0];
  EXPECT_EQ(CardOf(clone), expected) << "the first of the two at cost 5 in query order";
  EXPECT_EQ(clone->Model()->CharacterData()->level, 4) << "ClonedUnitLv 4.7, truncated";
  EXPECT_LT(clone->UnitView()->GhostAlpha, 1) << "drawn as a ghost";
  EXPECT_FALSE(clone->UnitModel()->IsGhost()) << "only the look is a ghost's";
  EXPECT_NEAR(clone->position().x, 0, 1e-4);
  EXPECT_NEAR(clone->position().y, -1, 1e-4) << "at the skill's origin";
  EXPECT_EQ(clone->layer(), clone->UnitModel()->MyLayer());
  EXPECT_FALSE(clone->UnitModel()->slingData && clone->UnitModel()->slingData->IsShot) << "it never slides";
  (void)cheap;
}

TEST_F(ActionEventTest, ADurableMirrorClonesAtEveryTickAndAUnitMasterGivesLevelOne) {
  Ally("Card_70012", {1, 0});  // the caster itself is never its own target
  UnitCharacter* knight = Ally("Card_70011", {0, 0});
  // The master here is a unit, so the action takes its radius, interval and duration from this
  // block, and they must be set before the action is created.
  AbilityData* stats = knight->UnitModel()->GetActorData()->Ability.get();
  stats->SetStat(eStatType::SplashEffectRange, 3, true);
  stats->SetStat(eStatType::DotDuration, 1, true);
  stats->SetStat(eStatType::EffectDuration, 2.5f, true);
  std::vector<UnitCharacter*> before = actors().MineCharacterDict.Snapshot();
  BaseAction::CreateAction(Affect(*knight, "Action_MirrorPulse"), knight->transform(), knight->position());
  // The first tick falls within the creation call itself, before any frame has run.
  EXPECT_EQ(NewCharacters(before).size(), 1u);
  // 3.2 s reaches past a possible fourth tick at 3 s, which must not come because the action ends
  // at 2.5 s.
  Run(3.2f);
  std::vector<UnitCharacter*> clones = NewCharacters(before);
  EXPECT_EQ(clones.size(), 3u) << "ticks at 0, 1 and 2 s";
  for (UnitCharacter* c : clones) EXPECT_EQ(c->Model()->CharacterData()->level, 1);
}

TEST_F(ActionEventTest, AZombieCopiesWhatItWasWhenItActedEvenAfterItLeft) {
  UnitMonster* zombie = Target({0, 2});
  // Sending this monster off first gives the pool an object that the level 3 zombie may reuse, so
  // data left over from an earlier life would show up in the checks.
  zombie->OnExit();
  zombie = actors().CloneMonster("Monster_80002", 3);
  zombie->SetPosition({0, 2, 0});
  // The aim differs from the zombie's own place at (0, 2), so the copy's position shows that it
  // was the aim that was kept.
  Combat::Offense(*Affect(*zombie, "Action_Zombie"), {1.5f, 1, 0});
  // The master leaves during the delay, and its object may soon belong to another monster. Key,
  // level and position must therefore be captured when the event fires; reading them from the
  // master later could copy the wrong unit.
  zombie->OnExit();
  Monster("Monster_80001", {-2, 2});  // may take the pooled object
  // Picks living monsters by key, which leaves out the departed master and the newcomer.
  auto copies = [&] {
    std::vector<UnitMonster*> out;
    for (UnitMonster* m : actors().MonsterDict.Snapshot())
      if (m->IsAlive() && m->Model()->MonsterData()->Key == "Monster_80002") out.push_back(m);
    return out;
  };
  // The two runs lie on either side of the delay, at 0.9 s and at 1.1 s in total.
  Run(0.9f);
  EXPECT_TRUE(copies().empty()) << "the copy waits a second";
  Run(0.2f);
  ASSERT_EQ(copies().size(), 1u);
  UnitMonster* copy = copies()[0];
  EXPECT_EQ(copy->Model()->MonsterData()->level, 3);
  EXPECT_NEAR(copy->position().x, 1.5f, 0.1) << "placed at the aim, walking since";
  EXPECT_NEAR(copy->position().y, 1, 0.1);
  const size_t monsters = actors().MonsterDict.size();

  // A master that is no monster makes nothing.
  Combat::Offense(*Affect(*shooter, "Action_Zombie"), {0, 0, 0});
  // The wait goes beyond the one second delay, so a copy that was merely late would still be
  // counted.
  Run(1.2f);
  EXPECT_EQ(actors().MonsterDict.size(), monsters);
}

TEST_F(ActionEventTest, TheSwordsmanAndTheScarecrowJoinTheMastersSideWhereItAimedAndTheScarecrowStrikesOnce) {
  // The monster stands half a unit from the aim, close enough for the scarecrow's strike to reach
  // it.
  UnitMonster* m = Target({2.5f, 1});
  std::vector<UnitCharacter*> before = actors().MineCharacterDict.Snapshot();
  Combat::Offense(*Affect(*shooter, "Action_Sword"), {2, 1, 0});
  std::vector<UnitCharacter*> sword = NewCharacters(before);
  ASSERT_EQ(sword.size(), 1u);
  EXPECT_EQ(CardOf(sword[0]), "Card_110001");
  EXPECT_EQ(sword[0]->Model()->TeamType(), eTeamType::Mine);
  EXPECT_NEAR(sword[0]->position().x, 2, 1e-4);
  // The swordsman's arrival does no harm by itself, so damage measured later belongs to the
  // scarecrow.
  EXPECT_FLOAT_EQ(Lost(m), 0);
  // A new snapshot is needed, or the swordsman would be counted as new again.
  before = actors().MineCharacterDict.Snapshot();
  Combat::Offense(*Affect(*shooter, "Action_Scarecrow"), {2, 1, 0});
  std::vector<UnitCharacter*> crow = NewCharacters(before);
  ASSERT_EQ(crow.size(), 1u);
  EXPECT_EQ(CardOf(crow[0]), "Card_110002");
  float once = Lost(m);
  EXPECT_GT(once, 0) << "its own row, once";
  // More frames must not add to the loss, which would happen if the strike repeated.
  Frames(2);
  EXPECT_FLOAT_EQ(Lost(m), once);
  before = actors().MineCharacterDict.Snapshot();
  Combat::Offense(*Affect(*shooter, "Action_Nothing"), {2, 1, 0});
  EXPECT_TRUE(NewCharacters(before).empty()) << "a key that names no event";
}

}  // namespace
}  // namespace qm::testing
