// The castle AI through the castle's real sling slots: launches leave by the
// slots' own road ("CharacterShot" with the pull), on the AI's clock.
#include "aiming_fixture.h"
#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "battle/flow/ai/castle_ai_components.h"
#include "battle/flow/ai/castle_ai_slot.h"
#include "battle/flow/ai/castle_ai_states.h"
#include "battle/flow/ai/dungeon_castle_ai.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/units/sling_data.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/resources.h"
#include "engine/render/sprite_renderer.h"

#include <cmath>
#include <optional>

namespace qm::testing {
namespace {

constexpr eTeamType kAI = eTeamType::Enemy;

// One AI castle with two real slots at (-2, 4) and (2, 4), assembled by hand; one test builds the
// castle from its template instead. Launches are read from the recorded game messages, so a shot
// counts once a slot has really sent "CharacterShot".
class CastleAISlotsTest : public AimingTest {
 protected:
  // The three rows differ in one point each: AIStraight adds 0.2 to the pull, AIBank may bounce
  // off a wall, and AINear takes the unit nearest the castle. The base rows must be added too,
  // because the tests also use Card_70001.
  void ExtraRows(TableAsset& asset) override {
    AimingTest::ExtraRows(asset);
    asset.Row("PvPAction_AIStraight", "PvPAction",
              R"("pvp_shot_addforce_rate": 0.2, "EnemyUnit_Exist": ["EnemyUnit_Random"])");
    asset.Row("PvPAction_AIBank", "PvPAction", R"("is_cushion": true, "EnemyUnit_Exist": ["EnemyUnit_Random"])");
    asset.Row("Card_AIBank", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "deck_type": "Melee", "name": "Knight",)"
              R"( "card_key": "Character_70001", "stat_key": "Stat_70001", "sprite_name": "Img_Knight",)"
              R"( "pvp_action_key": "PvPAction_AIBank")");
    asset.Row("PvPAction_AINear", "PvPAction", R"("EnemyUnit_Exist": ["EnemyUnit_CastleNear"])");
    asset.Row("Card_AINear", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "deck_type": "Melee", "name": "Knight",)"
              R"( "card_key": "Character_70001", "stat_key": "Stat_70001", "sprite_name": "Img_Knight",)"
              R"( "pvp_action_key": "PvPAction_AINear")");
    asset.Row("Card_AIStraight", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "deck_type": "Melee", "name": "Knight",)"
              R"( "card_key": "Character_70001", "stat_key": "Stat_70001", "sprite_name": "Img_Knight",)"
              R"( "pvp_action_key": "PvPAction_AIStraight")");
  }

  void SetUp() override {
    AimingTest::SetUp();
    game().DungeonType = eDungeonType::PvP;
    GameObject& object = engine.world().CreateObject("CastleAI");
    object.transform().SetPosition({0, 5.5f, 0});
    // The castle picks up this child by itself: nothing here assigns SpriteCastle, yet the picture
    // test reads it. The child therefore exists before the castle component is added.
    GameObject& picture = engine.world().CreateObject("Sprite");
    picture.transform().SetParent(&object.transform(), false);
    picture.AddComponent<SpriteRenderer>();
    castle = &object.AddComponent<DungeonCastleAI>();
    for (Vector2 at : {Vector2{-2, 4}, Vector2{2, 4}}) slots.push_back(&MakeSlot(kAI, at));
    // The list is emptied and filled before OnEnter, so the castle enters with exactly these two
    // slots.
    castle->ShotControllers.clear();
    for (DungeonShotController* slot : slots) castle->ShotControllers.emplace_back(slot);
    castle->OnEnter(SideOf(kAI));
    // Switched on last, so it does not matter in which state OnEnter leaves the colliders.
    for (DungeonShotController* slot : slots) slot->SetColliderEnable(true);
  }

  // Places a unit that has finished its launch slide. Passing kAI instead of the default team
  // gives the AI a unit of its own, which the bank test uses as a blocker.
  UnitCharacter* PlayerUnit(Vector2 at, eTeamType team = eTeamType::Mine) {
    UnitCharacter* unit = Character("Card_70001", at, team);
    unit->OnShot();
    unit->SetLayer(unit->UnitModel()->MyLayer());
    unit->UnitModel()->slingData->IsShot = false;
    return unit;
  }
  // The count runs over the whole test and is never reset here, so a caller that wants one cycle's
  // launches compares it with an earlier count.
  int Shots() const {
    int n = 0;
    for (const Heard& h : game_) n += h.msg == "CharacterShot";
    return n;
  }
  // Steps whole frames of 0.02 s, so 6 s is 300 frames; adding 0.5 keeps a quotient just under 300
  // from being cut to 299. `done` is called once more for the result, so it must bear being asked
  // twice in the same frame.
  template <class F>
  bool RunUntil(F done, float seconds) {
    for (int i = 0; i < int(seconds / 0.02f + 0.5f) && !done(); ++i) Frames(1);
    return done();
  }

  DungeonCastleAI* castle = nullptr;
  std::vector<DungeonShotController*> slots;
};

TEST_F(CastleAISlotsTest, TheAIPressesDragsAndLaunchesThroughTheSlotWithThePullItAimedFor) {
  Bring(*slots[0], "Card_AIStraight");
  // The only player unit, so the random rule has one possible choice. It shares x -2 with the
  // slot, which makes the sideways pull 0, and stands 4 - 1 = 3 below it, which makes the pull 3 *
  // 1.2 = 3.6.
  PlayerUnit({-2, 1});
  SetMana(kAI, 10);
  ASSERT_TRUE(slots[0]->shotController && slots[0]->shotController->IsShotActor());
  const float start = CastleAITime();
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Shots() > 0; }, 6));
  EXPECT_GE(CastleAITime() - start, 3.f) << "2 s delay, at least 0.5 s ready, 0.5 s drag";
  const Heard* shot = LastGame("CharacterShot");
  ASSERT_TRUE((IsType<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params)));
  const ShotParam& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params);
  EXPECT_EQ(record.item1, game().GetCardData("Card_AIStraight"));
  EXPECT_NEAR(record.item5.x, 0, 1e-3);
  EXPECT_NEAR(record.item5.y, 3.6f, 1e-3) << "3 units to the target x (1 + 0.2), pulled back up the field";
  EXPECT_TRUE(slots[0]->IsEmpty());
  EXPECT_TRUE(castle->CtrlFSM->IsCurrentState<CastleAIState_Ready>());
  castle->OnStopDungeon();
}

TEST_F(CastleAISlotsTest, ACardWithoutABehaviourRowFiresThroughTheFallbackAndAStopMidDragLaunchesNothing) {
  Bring(*slots[1], "Card_70001");
  SetMana(kAI, 5);
  castle->OnStartDungeon();
  // CtrlFSM is null until the start delay has passed, so it is tested before the state is asked
  // for.
  ASSERT_TRUE(RunUntil([&] { return castle->CtrlFSM && castle->CtrlFSM->IsCurrentState<CastleAIState_Shot>(); }, 6));
  Run(0.3f);
  // The stop comes 0.3 s into a drag of 0.5 s. Checking the pull first shows that the missing
  // launch is due to the stop and not to a pull too short to fire.
  ASSERT_GT(slots[1]->shotController->direction.Magnitude(), 0.2f);
  castle->OnStopDungeon();
  EXPECT_EQ(Shots(), 0);
  EXPECT_FALSE(slots[1]->IsEmpty()) << "the card stays in its slot";

  // The same card is used again, which shows that a stop leaves both the castle and the slot ready
  // for another start.
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Shots() > 0; }, 6)) << "no target but the opposing castle's: still fires";
}

TEST_F(CastleAISlotsTest, ABlockedShotFindsItsBankPointPastTheCardWaitingInTheSlot) {
  Bring(*slots[0], "Card_AIBank");
  PlayerUnit({-2, -2});
  // The AI's own unit at y 1 stands on the straight line from the slot at y 4 to the target at y
  // -2, so a direct shot is blocked and a bank point is needed.
  PlayerUnit({-2, 1}, kAI);
  SetMana(kAI, 10);
  castle->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return castle->CtrlFSM && castle->CtrlFSM->IsCurrentState<CastleAIState_Shot>(); }, 6));
  // The state has just been entered; two frames let it choose its aim before the fields are read.
  Frames(2);
  auto* shot = dynamic_cast<CastleAIState_Shot*>(castle->CtrlFSM->CurrentStatePtr());
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(shot->isCushion);
  EXPECT_NEAR(shot->_targetPosition.x, -4, 0.01) << "the left wall's face";
  ASSERT_TRUE(RunUntil([&] { return Shots() > 0; }, 1));
  const ShotParam& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(LastGame("CharacterShot")->params);
  EXPECT_GT(record.item5.x, 0) << "pulled back away from the wall";
  castle->OnStopDungeon();
}

TEST_F(CastleAISlotsTest, TheTemplateCastleFillsItsSlotsFromTheHandAndItsLaunchesKeepTheAngleLimit) {
  // Shots() counts launches from any castle, so the hand-built one is told to stop and the
  // template's castle is left to fire.
  castle->OnStopDungeon();
  // The template names the castle's components, so their types have to be registered before it is
  // instantiated.
  RegisterCastleAIComponents(engine.Service<ComponentRegistry>());
  // The hand is dealt before OnEnter, and the 0.6 s run below gives the castle time to move the
  // card into its slot. Entry 1 is not dealt here, so slot 1 is expected to stay empty.
  dungeon().SetDungeonCard(kAI, 0, game().GetCardData("Card_AIStraight"));
  GameObject* object = engine.FindService<Resources>()->Instantiate("Prefab/Castle/DungeonCastleAI");
  ASSERT_NE(object, nullptr);
  object->transform().SetPosition({0, 5.5f, 0});
  auto* fromTemplate = object->GetComponent<DungeonCastleAI>();
  ASSERT_NE(fromTemplate, nullptr);
  fromTemplate->OnEnter(SideOf(kAI));
  Run(0.6f);
  ASSERT_EQ(fromTemplate->AISlots().size(), 2u);
  DungeonShotController* left = fromTemplate->ShotControllers[0].Get();
  ASSERT_NE(left, nullptr);
  left->SetColliderEnable(true);
  ASSERT_TRUE(fromTemplate->AISlots()[0]->IsShotActor()) << "hand entry 0 in slot 0";
  EXPECT_FALSE(fromTemplate->AISlots()[1]->IsShotActor());
  EXPECT_NEAR(left->transform().up().y, -1, 1e-4) << "the opponent's slots face down the field";

  // A target far to the side: the launch line is held to 45 degrees off straight down.
  Vector3 slot = left->transform().position();
  // 3 to the side and 1 down is atan(3 / 1) = 71.57 degrees off straight down, well past the 45
  // degree limit.
  PlayerUnit({slot.x + 3, slot.y - 1});
  SetMana(kAI, 10);
  fromTemplate->OnStartDungeon();
  ASSERT_TRUE(RunUntil([&] { return Shots() > 0; }, 6));
  const ShotParam& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(LastGame("CharacterShot")->params);
  // item6 less the slot's position is the launch line. Negating y measures its angle from straight
  // down, positive to the right. The line is held to 45 degrees while the pull in item5, which
  // points the opposite way, keeps the full 71.57, so the limit acts on the line and not on the
  // pull.
  Vector2 line = record.item6 - Vector2{slot.x, slot.y};
  EXPECT_NEAR(std::atan2(line.x, -line.y) * 57.29578f, 45, 0.1f);
  EXPECT_NEAR(std::atan2(-record.item5.x, record.item5.y) * 57.29578f, 71.57f, 0.1f) << "the pull aimed at the target";
  fromTemplate->OnStopDungeon();
}

// The player's units at the AI's castle stand level with or above its slots,
// where no pull of the opponent's (which points up the field) can send a
// card. The AI passes over them to the next target its rule allows, or to
// its fallbacks, and launches on every cycle while it can pay.
class CastleAIUnreachableTest : public CastleAISlotsTest {
 protected:
  // Three cycles with a card of the nearest-to-the-castle rule and mana to
  // spare; each must launch. `aimAt`, when given, is the unit each launch
  // must fly at.
  void ExpectEveryCycleLaunches(const std::vector<Vector2>& units, std::optional<size_t> aimAt) {
    std::vector<UnitCharacter*> placed;
    for (Vector2 at : units) placed.push_back(PlayerUnit(at));
    const Vector3 from = slots[0]->transform().position();
    int cycles = 0;
    bool inShot = false;
    castle->OnStartDungeon();
    for (int round = 0; round < 3; ++round) {
      // A launch empties the slot and spends mana, so both are refilled each round; otherwise a
      // later round could fail for lack of a card or mana.
      Bring(*slots[0], "Card_AINear");
      SetMana(kAI, 10);
      const int before = Shots();
      ASSERT_TRUE(RunUntil(
          [&] {
            const bool shot = castle->CtrlFSM && castle->CtrlFSM->IsCurrentState<CastleAIState_Shot>();
            // Counts the change from in Shot to out of it. Since inShot is updated in the same
            // call, the extra call RunUntil makes for its result cannot count the cycle twice.
            if (inShot && !shot) ++cycles;
            inShot = shot;
            return cycles > round;
          },
          8));
      Frames(2);
      ASSERT_EQ(Shots(), before + 1) << "cycle " << round << " released without a launch";
      if (!aimAt) continue;
      const ShotParam& record =
          *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(LastGame("CharacterShot")->params);
      Vector3 target = placed[*aimAt]->position();
      // The pull points from the target back to the slot: for slot (-2, 4) and unit (1, -1) that
      // is (-3, 5) before normalizing. A dot product above 0.99 allows about 8 degrees of error.
      Vector2 wanted = Vector2{from.x - target.x, from.y - target.y}.Normalized();
      EXPECT_GT(Vector2::Dot(record.item5.Normalized(), wanted), 0.99f) << "pulled straight back from the unit down the field";
    }
    castle->OnStopDungeon();
  }
};

TEST_F(CastleAIUnreachableTest, TheNearestUnitAboveTheSlotsLineGivesWayToTheNextOneDownTheField) {
  // The slot is at y 4, so the units at 4.6 and 5 are out of reach although nearer the castle.
  // Index 2, the unit at (1, -1), is the one left to aim at.
  ExpectEveryCycleLaunches({{-2.5f, 4.6f}, {-1.f, 5.f}, {1, -1}}, 2);
}

TEST_F(CastleAIUnreachableTest, WithEveryUnitAtTheAICastleItStillLaunches) {
  // The third unit stands on the slot's own position, the case of level height and no distance.
  // With no reachable unit the aim is up to the fallbacks, so the launches are counted but their
  // direction is not checked.
  ExpectEveryCycleLaunches({{-2.5f, 4.6f}, {-1.f, 5.f}, {-2.f, 4.f}}, std::nullopt);
}

TEST_F(CastleAISlotsTest, TheCastlePictureFollowsItsHealthFromTheOpponentsCatalogue) {
  struct Case {
    float hp;
    const char* name;
  };
  // The pairs sit on both sides of each limit: with a maximum of 1000, exactly 80 percent already
  // shows the second picture and exactly 50 percent the third.
  const Case cases[] = {{801, "Castle_1"}, {800, "Castle_2"}, {501, "Castle_2"}, {500, "Castle_3"}};
  DungeonCastleData& record = *dungeon().GetCastle(kAI);
  record.StageHPMAX = 1000;
  SpriteRenderer* picture = castle->SpriteCastle.Get();
  ASSERT_NE(picture, nullptr);
  for (const Case& c : cases) {
    // The health is written straight into the record, so the castle has to be told to refresh
    // before its picture is compared.
    record.StageHP = c.hp;
    castle->OnRefreshHP();
    const ResourceEnemyCastleData* expected = ResourceManager::Instance()->GetResourceEnemyCastle(c.name);
    ASSERT_NE(expected, nullptr) << c.name;
    EXPECT_EQ(picture->sprite(), expected->Sprite()) << c.hp;
  }
}

}  // namespace
}  // namespace qm::testing
