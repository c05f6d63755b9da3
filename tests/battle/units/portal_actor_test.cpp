// The portal: its rates, its picture by the health left, the summon gauge,
// its hurt animation, the messages of its destruction by damage, by the
// drain and by "OnUnitDie", and its leaving.
#include <gtest/gtest.h>

#include "battle/units/battle_state_hash.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/skill_data.h"
#include "bases_fixture.h"
#include "foundation/event_message.h"

namespace qm::testing {
namespace {

// Tests strike the portal through its child damage receiver, not through the actor, so the
// receiver's link to the actor is under test in every hit made with HitZone.
class PortalActorTest : public BasesTest {
 protected:
  // The shooter's transform is passed as the source even when another unit built the affect. A
  // portal without a receiver gives false, so a lost child shows up as a failed expectation, not a
  // crash.
  bool HitZone(PortalActor& portal, AffectData& affect) {
    auto* zone = portal.gameObject().GetComponentInChildren<PortalActorDamageReceiver>();
    return zone && zone->OnAffect(shooter->transform(), affect);
  }
  const Sprite* Picture(PortalActor& portal) { return portal.View->SpriteRenderer->sprite(); }
  // An Atk affect from this attacker is taken at face value: 150, 150 and 200 bring a portal of
  // 1000 down to 500.
  StandInBoss& Monster80() { return Attacker(std::make_unique<ActorData>("Monster_80001", eTeamType::Enemy)); }
};

TEST_F(PortalActorTest, EntersWithItsViewOnTheBossLayerAndTellsTheDisplay) {
  PortalActor& portal = MakePortal(1000);
  ASSERT_NE(portal.View.Get(), nullptr);
  EXPECT_EQ(actors().PortalActor.Get(), &portal);
  EXPECT_EQ(portal.layer(), Reference::LAYER_ENEMY_BOSS());
  EXPECT_EQ(portal.gameObject().GetComponentInChildren<PortalActorDamageReceiver>()->layer(),
            Reference::LAYER_ENEMY_BOSS());
  EXPECT_EQ(portal.ID(), Reference::LAYER_ENEMY_BOSS());
  // The entry alone already sends this message, before any hit. Tests that compare the full
  // message list therefore empty ui->received after MakePortal.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OnBossMonsterDamage"}));
  EXPECT_EQ(portal.View->animationName, "Init_Portal");
  EXPECT_EQ(Picture(portal), CatalogueSprite("Portal_Open"));
  EXPECT_NE(portal.AIPath()->agent(), nullptr) << "its agent stands on the field's mesh";
}

TEST_F(PortalActorTest, HitsTakeThePortalsRates) {
  struct Case {
    const char* what;
    eStatType stat;
    float value;
    float lost;
  };
  // The loss is value times rate. A slide counts double, 100 x 2 = 200; an ordinary attack stays
  // 40; a special attack multiplies the attacker's own Atk, 2 x 50 = 100.
  const Case cases[] = {
      {"a slide", eStatType::SlingAtk, 100, 200},
      {"an ordinary attack", eStatType::Atk, 40, 40},
      {"a special attack, a rate of Atk 50", eStatType::SpecialAtkDamageRate, 2, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PortalActor& portal = MakePortal(1000);
    UnitCharacter* knight = Character("Card_70001", {0, 2});
    ASSERT_NE(knight, nullptr);
    // Only the special attack reads this Atk. The other two cases lose amounts that follow from
    // the affect's value alone.
    knight->UnitModel()->Ability()->SetStat(eStatType::Atk, 50, true);
    auto affect = Affect(*knight, c.stat, c.value);
    EXPECT_TRUE(HitZone(portal, *affect));
    EXPECT_FLOAT_EQ(portal.Model()->HP(), 1000 - c.lost);
    EXPECT_FLOAT_EQ(portal.View->shownDamage, c.lost);
    ParamSet info = LastParams(EventName::OnSlingInfoShow);
    EXPECT_EQ(info != nullptr, c.stat == eStatType::SlingAtk);
    if (info) {
      // The message carries the damage after the portal's rate, 200, and not the affect's 100.
      EXPECT_FLOAT_EQ((Cast<std::string, float>(info)->item2), 200);
    }
    portal.OnExit();
    // The slide comes first and sends OnSlingInfoShow. Left in the list, its message would be
    // found again by LastParams in the next two cases, which expect none.
    ui->received.clear();
  }
  PortalActor& portal = MakePortal(1000);
  // The same Atk of 40 cost the portal 40 when a character dealt it. Here the attacker's record is
  // a SkillData, and the loss is 40 x 0.5 = 20.
  StandInBoss& skill = Attacker(std::make_unique<SkillData>("Skill_60002", eTeamType::Mine, "Card_60002", 1));
  auto affect = Affect(skill, eStatType::Atk, 40);
  HitZone(portal, *affect);
  EXPECT_FLOAT_EQ(portal.Model()->HP(), 980) << "a skill at the skill rate 0.5";
}

TEST_F(PortalActorTest, ThePictureFollowsTheHealthLeftAndEachSurvivedHitPlaysTheHurtState) {
  PortalActor& portal = MakePortal(1000);
  StandInBoss& monster = Monster80();
  // The losses add up on one portal, leaving 850, 700 and 500 of 1000: 850 still shows the open
  // picture, 700 the cracked one and exactly 500 already the breaking one.
  struct Step {
    float lose;
    const char* picture;
  } steps[] = {{150, "Portal_Open"}, {150, "Portal_Cracked"}, {200, "Portal_Breaking"}};
  for (const Step& s : steps) {
    // Each hit sets the same animation name. Without emptying it, the second and third hits would
    // pass on the name left by the first.
    portal.View->animationName.clear();
    auto affect = Affect(monster, eStatType::Atk, s.lose);
    HitZone(portal, *affect);
    EXPECT_EQ(Picture(portal), CatalogueSprite(s.picture)) << "at " << portal.Model()->HP();
    EXPECT_EQ(portal.View->animationName, "damaged_Portal");
  }
  EXPECT_FLOAT_EQ(portal.Model()->HP(), 500) << "half is not above half";
}

// The swirl turns one way at a steady pace, a hurt shake or not.
TEST_F(PortalActorTest, TheSwirlKeepsTurningThroughTheHurtShake) {
  PortalActor& portal = MakePortal(1000);
  Transform& picture = portal.View->SpriteRenderer->transform();
  // This reads the view's own turn value, which can be subtracted across the whole run, whereas
  // the angle read back from the transform wraps round at 360.
  auto angle = [&] { return portal.View->turn; };
  Run(0.5f);
  // Keeping the turn from before the hit lets the second half second be measured by itself, so a
  // pause or a jump during the hurt state can't hide in the total.
  const float before = angle();
  EXPECT_NEAR(before, 0.5f * PortalActorView::kTurnDegreesPerSecond, 3.f);
  auto affect = Affect(Monster80(), eStatType::Atk, 100);
  HitZone(portal, *affect);
  Run(0.5f);
  EXPECT_NEAR(angle() - before, 0.5f * PortalActorView::kTurnDegreesPerSecond, 3.f) << "after the hurt state";
  float z = picture.localEulerAngles().z;
  // Angles above 180 are brought to their negative form, so 330 reads as -30 and can be compared
  // with the negated turn. This holds as long as the whole turn stays within 180 degrees.
  EXPECT_NEAR(z > 180 ? z - 360 : z, -angle(), 0.5f) << "turned clockwise";
}

TEST_F(PortalActorTest, TheEmptyingHitClearsTheStageByDamageOnce) {
  PortalActor& portal = MakePortal(100);
  StandInBoss& monster = Monster80();
  ui->received.clear();
  // The hit is three times the health left. The check at the end shows that health stops at 0 and
  // doesn't go to -200.
  auto affect = Affect(monster, eStatType::Atk, 300);
  HitZone(portal, *affect);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OnBossMonsterDamage", "OnClearStageDeal"}));
  EXPECT_EQ(EffectsShown("Effect_PortalDestroy"), std::vector<Vector3>{portal.position()});
  EXPECT_EQ(EffectsShown("Effect_HitPortal").size(), 1u);
  // The damage number appears at the view's position, while the destruction effect above is placed
  // at the portal's own position.
  EXPECT_EQ(EffectsShown("Effect_Damage"), std::vector<Vector3>{portal.View->transform().position()});
  // The name is still the one set on entry, because nothing cleared it and the emptying hit skips
  // the hurt state.
  EXPECT_EQ(portal.View->animationName, "Init_Portal") << "no hurt state on the last hit";
  EXPECT_FALSE(portal.IsAlive());
  // A second hit on the dead portal must not clear the stage again, nor move its health from 0.
  HitZone(portal, *affect);
  EXPECT_EQ(Count(EventName::OnClearStageDeal), 1);
  EXPECT_EQ(Count(EventName::OnPortalHP), 2);
  EXPECT_FLOAT_EQ(portal.Model()->HP(), 0);
}

TEST_F(PortalActorTest, TheDrainClearsTheStageWithoutTheEndPhaseOrANumber) {
  PortalActor& portal = MakePortal(100);
  ui->received.clear();
  // The first drain leaves 40 of 100 and the second empties it. Each one sends a damage message,
  // and the last adds OnClearStage, where a hit would end with OnClearStageDeal.
  portal.OnDamageTimeOver(60);
  EXPECT_TRUE(portal.IsAlive());
  portal.OnDamageTimeOver(60);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"OnBossMonsterDamage", "OnBossMonsterDamage", "OnClearStage"}));
  EXPECT_EQ(portal.View->shownDamage, 0);
  EXPECT_TRUE(EffectsShown("Effect_Damage").empty());
  EXPECT_EQ(EffectsShown("Effect_PortalDestroy").size(), 1u);
  EXPECT_EQ(portal.View->animationName, "Init_Portal");
  // The first drain had already left 40 of 100. A hit that leaves half the health shows
  // Portal_Breaking, so the unchanged picture belongs to the drain and not to the amount.
  EXPECT_EQ(Picture(portal), CatalogueSprite("Portal_Open")) << "the drain changes no picture";
}

TEST_F(PortalActorTest, OnUnitDieDestroysItWhateverItsHealth) {
  PortalActor& portal = MakePortal(1000);
  MessageHandle msg = EventMessageManager::CreateMessage(EventName::OnUnitDie);
  // The event is handed straight to the portal. It ends the stage with the same message as an
  // emptying hit, yet takes no health, which is why all 1000 remain.
  portal.OnEvent(*msg, false);
  EXPECT_EQ(Count(EventName::OnClearStageDeal), 1);
  EXPECT_FLOAT_EQ(portal.Model()->HP(), 1000);
}

TEST_F(PortalActorTest, TheGaugeFollowsTheSummonProgress) {
  // The progress is set before the portal is made, so the first check covers the value read on
  // entry. The later change is checked after an explicit ReflashCool.
  record().summonProgress = 0.25f;
  PortalActor& portal = MakePortal(1000);
  EXPECT_FLOAT_EQ(portal.View->SpriteGauge->fillAmount, 0.25f);
  record().summonProgress = 0.75f;
  portal.ReflashCool();
  EXPECT_FLOAT_EQ(portal.View->SpriteGauge->fillAmount, 0.75f);
}

TEST_F(PortalActorTest, LeavingReturnsPortalAndViewToThePoolAndClearsTheRegistry) {
  PortalActor& portal = MakePortal(1000);
  EXPECT_EQ(Spawned("Portal"), 1);
  EXPECT_EQ(Spawned("PortalView"), 1);
  portal.OnExit();
  EXPECT_EQ(Spawned("Portal"), 0);
  EXPECT_EQ(Spawned("PortalView"), 0);
  EXPECT_EQ(actors().PortalActor.Get(), nullptr);
  // The portal object outlives its exit because the pool keeps it, so the reference can still be
  // read. Its link to the view must be gone, or a reused portal would hold a view that the pool
  // may hand to another.
  EXPECT_EQ(portal.View.Get(), nullptr);
  // The next battle's portal is a clean one.
  PortalActor& next = MakePortal(500);
  EXPECT_FLOAT_EQ(next.Model()->HP(), 500);
  EXPECT_EQ(Picture(next), CatalogueSprite("Portal_Open"));
}

TEST_F(PortalActorTest, AMissingCatalogueEntryKeepsThePicture) {
  // Both the list and the lookup are emptied, and before the portal is made, so neither its entry
  // nor the later hit finds a picture.
  resources->PortalData()->list.clear();
  resources->PortalData()->dic.clear();
  PortalActor& portal = MakePortal(1000);
  const Sprite* before = Picture(portal);
  EXPECT_EQ(before, CatalogueSprite("Portal_Open")) << "the template's own";
  StandInBoss& monster = Monster80();
  // This leaves 400 of 1000, below the half at which the picture normally changes to
  // Portal_Breaking. With a filled catalogue this hit would have changed it.
  auto affect = Affect(monster, eStatType::Atk, 600);
  HitZone(portal, *affect);
  EXPECT_EQ(Picture(portal), before);
}

TEST_F(PortalActorTest, ThePortalsHealthCountsInTheBattlesStateHash) {
  PortalActor& portal = MakePortal(1000);
  ASSERT_NE(Monster("Monster_80001", {0, 2}), nullptr);
  uint64_t before = BattleStateHash();
  // Two calls with no frame between them must agree. Otherwise a hash that differs on every call
  // would pass the check below without looking at the portal's health.
  EXPECT_EQ(BattleStateHash(), before);
  portal.OnDamageTimeOver(10);
  EXPECT_NE(BattleStateHash(), before);
}

}  // namespace
}  // namespace qm::testing
