// The castle: its rates by kind of attacker, the number at the zone hit, the
// messages of damage and death (once), the PvP cheer, the camera shake and
// the drain after time over.
#include <gtest/gtest.h>

#include "app/camera_manager.h"
#include "battle/units/monster_data.h"
#include "battle/units/skill_data.h"
#include "bases_fixture.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"

namespace qm::testing {
namespace {

// Hits reach the castle in two ways here: through HitZone, as a blow on one of its zones, or by
// calling the castle's OnAffect directly, which names no zone. The difference decides whether a
// damage number has a place to appear.
class CastleActorTest : public BasesTest {
 protected:
  // Reads the health from the battle's record and not from the castle's model, so a check sees
  // what the battle itself has stored.
  float HP(eTeamType team) { return record().GetCastleHP(team); }
  // The source transform is the shooter's whoever the affect's master is; the attacker is read
  // from the affect. at() throws on a zone index the castle lacks, so a castle with too few zones
  // fails the test instead of reading past the end.
  bool HitZone(CastleActor& castle, AffectData& affect, size_t zone = 0) {
    return Zones(castle).at(zone)->OnAffect(shooter->transform(), affect);
  }
};

// Two castles stand at once, so each must find its own slot in the actor manager, its own layer
// and its own health.
TEST_F(CastleActorTest, EntersAsItsTeamsCastleOnItsTeamsLayerWithItsZones) {
  CastleActor& mine = MakeCastle(eTeamType::Mine, 1000);
  CastleActor& enemy = MakeCastle(eTeamType::Enemy, 800, {0, 5});
  EXPECT_EQ(actors().CastleActor.Get(), &mine);
  EXPECT_EQ(actors().EnemyCastleActor.Get(), &enemy);
  EXPECT_EQ(mine.layer(), Reference::LAYER_MINE_BOSS());
  EXPECT_EQ(enemy.layer(), Reference::LAYER_ENEMY_BOSS());
  ASSERT_EQ(Zones(enemy).size(), 2u);
  for (CastleActorDamageReceiver* zone : Zones(enemy)) {
    EXPECT_EQ(zone->layer(), Reference::LAYER_ENEMY_BOSS()) << "a zone is hit on its castle's layer";
    EXPECT_EQ(zone->ID(), enemy.ID()) << "all zones are one target";
  }
  // The castle's ID is the number of its layer, and its zones answer with the same ID, so a hit
  // that overlaps both zones can be recognised as one target.
  EXPECT_EQ(enemy.ID(), Reference::LAYER_ENEMY_BOSS());
  EXPECT_FLOAT_EQ(mine.Model()->HP(), 1000);
  EXPECT_FLOAT_EQ(enemy.Model()->HPMAX(), 800);
  EXPECT_EQ(mine.Model()->Radius(), 2);
}

// A slide hit counts at half: 100 slide attack takes 50, leaving 950 of 1000. Zone 1 is struck and
// not the default zone 0, so a number shown at the wrong zone would be noticed.
TEST_F(CastleActorTest, ASlideHitTakesItsRateShowsTheNumberAtTheZoneAndTellsTheSlideInfo) {
  CastleActor& castle = MakeCastle(eTeamType::Enemy, 1000, {0, 5});
  UnitCharacter* knight = Character("Card_70001", {0, 2});
  ASSERT_NE(knight, nullptr);
  auto affect = Affect(*knight, eStatType::SlingAtk, 100);
  EXPECT_TRUE(HitZone(castle, *affect, 1));
  EXPECT_FLOAT_EQ(HP(eTeamType::Enemy), 950);
  EXPECT_FLOAT_EQ(Zones(castle)[1]->shownDamage, 50);
  EXPECT_FLOAT_EQ(Zones(castle)[0]->shownDamage, 0) << "only the zone that was hit";
  Vector3 zoneAt = Zones(castle)[1]->transform().position();
  EXPECT_EQ(EffectsShown("Effect_Damage"), std::vector<Vector3>{zoneAt}) << "the number where the hit landed";
  EXPECT_EQ(EffectsShown("Effect_HitBase"), std::vector<Vector3>{zoneAt});
  ParamSet info = LastParams(EventName::OnSlingInfoShow);
  // The extra parentheses keep the comma between the template arguments from splitting the macro's
  // argument in two. The check comes before the casts, which need the parameters to be of this
  // type.
  ASSERT_TRUE((IsType<std::string, float>(info)));
  EXPECT_EQ((Cast<std::string, float>(info)->item1), knight->UnitModel()->Guid());
  EXPECT_FLOAT_EQ((Cast<std::string, float>(info)->item2), 50);
  EXPECT_EQ(castle.Receiver.Get(), nullptr) << "forgotten after the hit";
}

// Runs one attack for each kind of attacker. The skill and the bomb unit take a quarter of their
// stat, 80 x 0.25 = 20, while the monster's 80 lands whole.
TEST_F(CastleActorTest, SkillsAndTheBombUnitHitAtTheSkillRateOthersAtTheirStat) {
  struct Case {
    const char* what;
    std::unique_ptr<ActorData> record;
    eStatType stat;
    float value;
    float lost;
  };
  std::vector<Case> cases;
  cases.push_back({"a skill", std::make_unique<SkillData>("Skill_60002", eTeamType::Mine, "Card_60002", 1),
                   eStatType::Atk, 80, 20});
  cases.push_back({"a monster", std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy), eStatType::Atk, 80, 80});
  cases.push_back({"the bomb unit", std::make_unique<ActorData>("Character_110002", eTeamType::Mine), eStatType::Atk,
                   80, 20});
  // A special attack's stat is a rate of Atk: 2 x 50, not a bare 2.
  cases.push_back({"a special attack", std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy),
                   eStatType::SpecialAtkDamageRate, 2, 100});
  // Each round makes a new castle of 1000 health, so the losses do not add up from one case to the
  // next. The record is moved into its attacker, which is why the loop takes the cases by
  // reference.
  for (Case& c : cases) {
    SCOPED_TRACE(c.what);
    CastleActor& castle = MakeCastle(eTeamType::Mine, 1000);
    StandInBoss& master = Attacker(std::move(c.record));
    // Atk is 50 for all the masters, yet the first three cases do not use it: their affect brings
    // its own value of 80. The special attack multiplies it, 2 x 50 = 100.
    master.ActorModel()->Ability()->SetStat(eStatType::Atk, 50, true);
    auto affect = Affect(master, c.stat, c.value);
    EXPECT_TRUE(HitZone(castle, *affect));
    EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 1000 - c.lost);
    EXPECT_FLOAT_EQ(Zones(castle)[0]->shownDamage, c.lost);
    EXPECT_EQ(LastParams(EventName::OnSlingInfoShow), nullptr) << "no slide, no slide info";
  }
}

// A blow of 500 on 300 health stops at 0, but the number shown is the full 500 and not the 300
// that were left.
TEST_F(CastleActorTest, TheBreakingHitShowsTheRequestedNumberAndTheDeathComesOnce) {
  CastleActor& castle = MakeCastle(eTeamType::Mine, 300);
  StandInBoss& monster = Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy));
  auto affect = Affect(monster, eStatType::Atk, 500);
  EXPECT_TRUE(HitZone(castle, *affect));
  EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 0);
  EXPECT_FLOAT_EQ(Zones(castle)[0]->shownDamage, 500);
  // The order matters: the damage message comes before the death message, so a listener hears of
  // the blow first.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OnCastleDamage", "OnCastleDealDie"}));
  EXPECT_EQ(EffectsShown("Effect_BaseDestroy"), std::vector<Vector3>{castle.position()});
  ASSERT_TRUE(IsType<eTeamType>(LastParams(EventName::OnCastleDealDie)));
  EXPECT_EQ(Cast<eTeamType>(LastParams(EventName::OnCastleDealDie))->item1, eTeamType::Mine);
  EXPECT_FALSE(castle.IsAlive());
  // Hits still land on a fallen castle: the number and the damage message, no second death.
  auto again = Affect(monster, eStatType::Atk, 10);
  EXPECT_TRUE(HitZone(castle, *again));
  EXPECT_EQ(Count(EventName::OnCastleDamage), 2);
  EXPECT_EQ(Count(EventName::OnCastleDealDie), 1);
  EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 0);
}

// The cheer needs a crossing: the share must be above 30 % before the hit and at or below it
// after. The cheers column is the running total for the battle, so 300 to 200 leaves it at 1.
TEST_F(CastleActorTest, ThePvPCheerPlaysOnceWhenTheOpponentsShareFirstFallsTo30Percent) {
  EnterPvP();
  CastleActor& castle = MakeCastle(eTeamType::Enemy, 1000, {0, 5});
  StandInBoss& knight = Attacker(std::make_unique<ActorData>("Character_70001", eTeamType::Mine));
  struct Step {
    float from, to;
    int cheers;
  } steps[] = {
      {400, 250, 1},  // 40 % to 25 %
      {300, 200, 1},  // 30 % is not above the line
      {400, 300, 2},  // exactly 30 % counts
      {400, 100, 3},
      {400, 100, 3},  // three a battle
  };
  for (const Step& s : steps) {
    // The health is written back into the record before each step, so the same castle can cross
    // the line again. The attack is the difference, as in 400 - 250 = 150.
    record().SetCastleHP(eTeamType::Enemy, s.from);
    auto affect = Affect(knight, eStatType::Atk, s.from - s.to);
    castle.OnAffect(shooter->transform(), *affect);
    EXPECT_FLOAT_EQ(HP(eTeamType::Enemy), s.to);
    EXPECT_EQ(game().PvPWowSoundCount, s.cheers) << s.from << " to " << s.to;
  }
}

// The shake is seen through the tween system: one running tween means the camera shakes. The waits
// and the checks for 0 between steps keep an old shake from passing for a new one.
TEST_F(CastleActorTest, ThePlayersCastleShakesTheCameraOnEveryDamageButNotOnTheDrain) {
  GameObject& cameraObject = engine.world().CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.AddComponent<Camera>();
  cameraObject.AddComponent<CameraManager>();
  TweenSystem& tweens = engine.Service<TweenSystem>();
  CastleActor& castle = MakeCastle(eTeamType::Mine, 1000);
  castle.OnDamage(0, eDamageFlags::Normal);
  EXPECT_EQ(tweens.activeCount(), 1u) << "a zero-damage hit shakes too";
  // Long enough for the shake to end by itself, so the drain below starts from no running tweens.
  Run(0.6f);
  EXPECT_EQ(tweens.activeCount(), 0u);
  castle.OnDamageTimeOver(10);
  EXPECT_EQ(tweens.activeCount(), 0u);
  CastleActor& enemy = MakeCastle(eTeamType::Enemy, 1000, {0, 5});
  enemy.OnDamage(10, eDamageFlags::Normal);
  EXPECT_EQ(tweens.activeCount(), 0u) << "only the player's castle shakes";
}

// Three drains of 60 take 100 health to 40, then 0, then 0 again. The second sends its health
// message and then the death; the third still sends a health message but no second death.
TEST_F(CastleActorTest, TheDrainThatEmptiesTheCastleSendsHPThenDieWithoutANumber) {
  CastleActor& castle = MakeCastle(eTeamType::Enemy, 100, {0, 5});
  castle.OnDamageTimeOver(60);
  castle.OnDamageTimeOver(60);
  castle.OnDamageTimeOver(60);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OnCastleHP", "OnCastleHP", "OnCastleDie", "OnCastleHP"}));
  EXPECT_FLOAT_EQ(HP(eTeamType::Enemy), 0);
  for (CastleActorDamageReceiver* zone : Zones(castle)) EXPECT_EQ(zone->shownDamage, 0);
  EXPECT_TRUE(EffectsShown("Effect_Damage").empty());
  EXPECT_EQ(EffectsShown("Effect_BaseDestroy").size(), 1u);
}

// Three affects that must do no harm go through zone 0: a buff, a zero attack from an ally, and
// one whose attacker is gone.
TEST_F(CastleActorTest, IgnoredAffectsChangeNothingAndLeaveNoZoneForTheNextNumber) {
  CastleActor& castle = MakeCastle(eTeamType::Mine, 1000);
  StandInBoss& monster = Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy));
  StandInBoss& ally = Attacker(std::make_unique<ActorData>("Character_70001", eTeamType::Mine));
  auto buff = Affect(monster, eStatType::Atk, 40, "Action_Buff");
  EXPECT_TRUE(HitZone(castle, *buff)) << "the gate passes it; the castle does nothing with it";
  auto nothing = Affect(ally, eStatType::Atk, 0);
  HitZone(castle, *nothing);
  StandInBoss& gone = Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy));
  auto orphan = Affect(gone, eStatType::Atk, 40);
  // The affect is made while its master still lives, and the frame that follows lets the
  // destruction take effect, so the castle meets an affect whose master has vanished.
  engine.world().Destroy(gone.gameObject());
  Frames(1);
  HitZone(castle, *orphan);
  EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 1000);
  EXPECT_EQ(Count(EventName::OnCastleDamage), 0);
  EXPECT_EQ(castle.Receiver.Get(), nullptr);

  // A hit that comes without a zone changes the health and shows no number
  // at a zone an ignored hit went through.
  auto direct = Affect(monster, eStatType::Atk, 30);
  // With no zone remembered from the ignored hits, these 30 points leave 970 health and no number
  // anywhere.
  castle.OnAffect(shooter->transform(), *direct);
  EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 970);
  EXPECT_EQ(Zones(castle)[0]->shownDamage, 0);
  EXPECT_TRUE(EffectsShown("Effect_Damage").empty());
}

// The attacker is given the castle's own tag. A shared tag does not shield the castle from a
// positive attack: 1000 - 25 = 975.
TEST_F(CastleActorTest, APositiveStatHitsEvenFromTheCastlesOwnTag) {
  CastleActor& castle = MakeCastle(eTeamType::Mine, 1000);
  StandInBoss& sameTag = Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy),
                                  castle.gameObject().tag());
  auto affect = Affect(sameTag, eStatType::Atk, 25);
  HitZone(castle, *affect);
  EXPECT_FLOAT_EQ(HP(eTeamType::Mine), 975);
}

// The battle's data is dropped after the castle has entered with 500 health, so a late hit arrives
// with no battle behind it. The model must answer 0 for both health and maximum instead of
// failing.
TEST_F(CastleActorTest, ACastleOutsideABattleReadsNoHealthAndTakesNoHarm) {
  CastleActor& castle = MakeCastle(eTeamType::Mine, 500);
  game().dungeonData.reset();
  game().DungeonType = eDungeonType::None;
  StandInBoss& monster = Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy));
  auto affect = Affect(monster, eStatType::Atk, 25);
  HitZone(castle, *affect);
  EXPECT_EQ(castle.Model()->HP(), 0);
  EXPECT_EQ(castle.Model()->HPMAX(), 0);
}

}  // namespace
}  // namespace qm::testing
