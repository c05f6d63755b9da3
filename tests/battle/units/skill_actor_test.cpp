// Skill cards: the launch through the shell and the card's exit, the
// preview circle, kills, and the card's look in its slot and in flight.
#include "battle/units/skill_actor.h"

#include <gtest/gtest.h>

#include "app/resource_manager.h"
#include "app/reference.h"
#include "battle/units/projectile_kinds.h"
#include "battle/units/skill_view.h"
#include "data/card_data.h"
#include "data/skin_data.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_shading.h"
#include "shots_fixture.h"
#include "stand_in_boss.h"

namespace qm::testing {
namespace {

// Adds three skill cards that share stats, kill row and picture and differ only in the row they
// launch, so a difference between them in a test comes from that row.
class SkillActorTest : public ShotsTest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    ShotsTest::ExtraRows(asset);
    // Writes a Card row and the Skill row it points to under the same number, so one call makes a
    // complete card.
    auto card = [&](const std::string& n, const std::string& action) {
      asset.Row("Card_" + n, "Card",
                R"("card_type": "Skill", "grade_type": "Rare", "cost": 4, "name": "Spell", "card_key": "Skill_)" + n +
                    R"(", "stat_key": "Stat_70101", "sprite_name": "Img_Spell")");
      asset.Row("Skill_" + n, "Skill",
                R"("action_key": ")" + action + R"(", "kill_action_key": "Action_SkillKill", "resource_key": "Skill_20001")");
    };
    card("70101", "Action_SkillLaunch");  // flies in its shell
    card("70102", "Action_ShotBlast");    // acts where it stands
    card("70103", "Action_SkillLost");    // names a bullet nobody has
    // The two radii differ on purpose of the tests: the landing blast uses SplashEffectRange 2,
    // the kill row uses Radius 1, and the preview adds them up to 3.
    asset.Row("Stat_70101", "Stat", R"("Atk": 40, "SplashEffectRange": 2, "Radius": 1)");
    const std::string range = R"("action_type": "Range", "invoke_type": "Instant", "hit_type": "Area", "target_mask": 4, )";
    asset.Row("Action_SkillLaunch", "Action",
              range + R"("projectile_name": "Projectile_SkillShell", "projectile_action_key": "Action_ShotBlast")");
    asset.Row("Action_SkillLost", "Action",
              range + R"("projectile_name": "Projectile_Lost", "projectile_action_key": "Action_ShotBlast")");
    // Around the card's own spot, where the kill reaction starts from.
    asset.Row("Action_SkillKill", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Area", "area_type": "Circle",)"
              R"( "radius_stat_type": "Radius", "target_mask": 4, "target_apply_type": "All")");
    // Its picture is Skill_20002 where the card has Skill_20001, so the sprite shown tells whether
    // the skin is worn. The bonus is 0.
    asset.Row("Skin_70101", "Skin",
              R"("card_key": "Card_70101", "unlock_skin_level": 1, "price_type": "Gem", "resource_key": "Skill_20002",)"
              R"( "stat_bonus_type": "Atk", "stat_default_value": 0, "sprite_name": "Img_Spell_Gold")");
  }
  // Uses EXPECT because ASSERT cannot be used in a function that returns a value. A missing card
  // therefore comes back as null with the failure already recorded.
  SkillActor* Skill(const std::string& card, Vector2 at = {0, -4}, eTeamType team = eTeamType::Mine) {
    CardData* data = game().GetCardData(card);
    EXPECT_NE(data, nullptr) << card;
    SkillActor* skill = data ? actors().CloneSkill(*data, team) : nullptr;
    EXPECT_NE(skill, nullptr);
    if (skill) skill->SetPosition({at.x, at.y, 0});
    return skill;
  }
  // The battle rules' release of a skill card.
  void Release(SkillActor& skill, Vector3 aim) {
    // The shot has to come before the card goes inactive. A card with a shell is still spawned
    // afterwards and leaves at the landing; one without a shell has left by the time this returns.
    skill.OnShot(aim);
    skill.OnInactive();
  }
  // Cards and their views live in the actor pool, unlike bullets, for which the base fixture has
  // InPool.
  bool Spawned(const Component& c) const { return PoolManager::ActorPool()->IsSpawned(c); }
};

TEST_F(SkillActorTest, TheCardFliesInItsShellLandsItsRowAndThenLeavesTheField) {
  // The two monsters stand 0 and 1.5 units from the aim, both within the landing's radius of 2.
  UnitMonster* a = Target({0, 0});
  UnitMonster* b = Target({0, 1.5f});
  SkillActor* skill = Skill("Card_70101");
  ASSERT_NE(skill, nullptr);
  // Kept in a local because the card gives up its view on landing, and the view is still checked
  // after that.
  SkillActorView* view = skill->View();
  ASSERT_NE(view, nullptr);
  // The card's stat row has no Hp, so zero health is normal for a card on the field and must not
  // be taken for a dead one.
  EXPECT_FLOAT_EQ(skill->Model()->HP(), 0);
  Release(*skill, {0, 0, 0});
  EXPECT_FALSE(view->gameObject().activeSelf()) << "the slot's card hides while its shell flies";
  ASSERT_EQ(actors().ProjectileList.size(), 1u);
  auto* shell = dynamic_cast<ProjectileHowitzerSkill*>(actors().ProjectileList.front().Get());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->spriteRendere()->sprite(), view->CardSprite()) << "the shell shows the card";
  EXPECT_TRUE(Spawned(*skill));
  // No frame has run up to here, so the checks above see the shell just as it was launched. This
  // gives it time to land.
  Run(1.5f);
  EXPECT_GT(Lost(a), 0);
  EXPECT_GT(Lost(b), 0);
  EXPECT_FALSE(Spawned(*skill)) << "the landing took the card off the field";
  EXPECT_FALSE(Spawned(*view));
  EXPECT_EQ(skill->View(), nullptr);
  EXPECT_TRUE(actors().ProjectileList.empty());
}

TEST_F(SkillActorTest, ACardWithoutAShellLeavesOnceItsActionRan) {
  // The monster is 1 unit from the card but 3 from the aim, and the blast reaches 2. A hit
  // therefore shows that the row acted around the card and not around the aim.
  struct Case {
    const char* card;
    bool hits;
  } cases[] = {{"Card_70102", true}, {"Card_70103", false}};
  for (const Case& c : cases) {
    UnitMonster* m = Target({0, -3});
    SkillActor* skill = Skill(c.card);
    Release(*skill, {0, 0, 0});
    // Checked without running a frame: both cards must be gone as soon as the release returns.
    EXPECT_FALSE(Spawned(*skill)) << c.card;
    EXPECT_EQ(Lost(m) > 0, c.hits) << c.card << ": the instant row acts where the card stands";
    // Clears the spot, so that the next case meets only its own monster.
    m->OnExit();
  }
  int mentions = 0;
  // Each problem adds 1 if it names the bullet and 0 if not. More than one would mean that the
  // same missing bullet was reported repeatedly.
  for (const std::string& p : problems) mentions += p.find("Projectile_Lost") != std::string::npos;
  EXPECT_EQ(mentions, 1) << "the missing bullet is named once";
}

TEST_F(SkillActorTest, ThePreviewCircleIsTheLandingRadiusPlusTheRadiusStat) {
  UnitMonster* inside = Target({0, 1.9f});
  UnitMonster* preview = Target({0, 2.8f});  // within 2 + 1, beyond the landing's 2
  Target({0, 4.2f});
  SkillActor* skill = Skill("Card_70101");
  // SplashEffectRange 2 plus Radius 1.
  EXPECT_FLOAT_EQ(skill->PreviewRadius(), 3);
  // The monsters at 1.9 and 2.8 fall within the 3 units and the one at 4.2 does not, hence two
  // marks.
  std::vector<Collider2D*> marked = skill->GetTargets({0, 0, 0});
  EXPECT_EQ(marked.size(), 2u);
  Release(*skill, {0, 0, 0});
  Run(1.5f);
  EXPECT_GT(Lost(inside), 0);
  EXPECT_FLOAT_EQ(Lost(preview), 0) << "the landing adds Radius only to a radius of 0 or less";
  // This card's row is a blast with a radius of its own, but it has no projectile_action_key, and
  // the preview is drawn for a landing only.
  SkillActor* flat = Skill("Card_70102");
  EXPECT_TRUE(flat->GetTargets({0, 0, 0}).empty()) << "a row without a landing row previews nothing";
}

TEST_F(SkillActorTest, EachKillRunsTheKillRowFromTheCardOnceAndABaseRunsNone) {
  SkillActor* skill = Skill("Card_70101");
  // Half a unit from the card, but about 4 from the aim, so the landing's 2 units cannot reach it.
  // Whatever it loses comes from the kill row.
  UnitMonster* near = Target({0.5f, -4});  // inside the kill row's circle about the card
  // With 1 health it is sure to die from the landing, which strikes with Atk 40.
  UnitMonster* victim = Target({0, 0}, 1);
  StandInBoss& base = MakeStandInBoss(engine, "EnemyBoss", {0, 5}, {2, 1}, 100);
  skill->OnKill(base);
  EXPECT_FLOAT_EQ(Lost(near), 0) << "no kill row for a base";
  // Calling the reaction directly does no harm to the victim, which stays on the field for the
  // real kill below.
  skill->OnKill(*victim);
  // The loss from one kill row is measured rather than written as a number, so the last check
  // holds whatever the damage formula gives.
  float one = Lost(near);
  EXPECT_GT(one, 0);
  // A real kill by the landing: once more, and only once.
  Release(*skill, {0, 0, 0});
  Run(1.5f);
  EXPECT_FALSE(victim->IsAlive());
  // One share from the direct call and one from the landing's kill. A reaction that ran twice for
  // the same kill would give three.
  EXPECT_NEAR(Lost(near), 2 * one, 0.01f);
}

TEST_F(SkillActorTest, TheGreyCopyClipsBelowAFullCardAndTheFlashFades) {
  SkillActor* skill = Skill("Card_70101");
  SkillActorView* view = skill->View();
  SpriteRenderer* grey = view->GreyScaleRenderer();
  ASSERT_NE(grey, nullptr);
  EXPECT_FALSE(grey->enabled()) << "no grey copy after entering";
  EXPECT_FALSE(view->Glow()->activeSelf());
  view->OnGrayScale(true);
  EXPECT_TRUE(grey->enabled());
  EXPECT_TRUE(grey->material().IsKeywordEnabled(shader::kGreyscaleOn));
  struct Case {
    float amount, clip;
    bool clipping;
  } cases[] = {{0.4f, 0.4f, true}, {1.5f, 1, false}, {1, 1, false}, {0, 0, true}};
  // The amount is capped at 1, so 1.5 clips like 1. At a full card there is nothing to cut and the
  // clipping keyword goes off; at 0 it stays on.
  for (const Case& c : cases) {
    view->OnFillAmount(c.amount);
    EXPECT_FLOAT_EQ(grey->material().GetFloat("_ClipUvDown"), c.clip) << c.amount;
    EXPECT_EQ(grey->material().IsKeywordEnabled(shader::kClippingOn), c.clipping) << c.amount;
  }
  view->OnHitEffect(0.2f);
  // Halfway through a fade of 0.2 s the blend should be near one half; the wide bounds leave room
  // for whole frames.
  Run(0.1f);
  float mid = view->Renderer()->propertyBlock().GetFloat(shader::kHitEffectBlend);
  EXPECT_GT(mid, 0.2f);
  EXPECT_LT(mid, 0.8f);
  // Now 0.3 s in, past the end of the fade, so the blend must be exactly 0 and not merely small.
  Run(0.2f);
  EXPECT_FLOAT_EQ(view->Renderer()->propertyBlock().GetFloat(shader::kHitEffectBlend), 0);
}

TEST_F(SkillActorTest, TheShellHasItsSidesOutlineInPvPAndNoneInTheArena) {
  struct Case {
    eDungeonType dungeon;
    eTeamType team;
    bool outline;
    Color colour;
  } cases[] = {{eDungeonType::Arena, eTeamType::Mine, false, {}},
               {eDungeonType::PvP, eTeamType::Mine, true, Reference::MineColorHP},
               {eDungeonType::PvP, eTeamType::Enemy, true, Reference::EnemyColorHP}};
  for (const Case& c : cases) {
    // Set before the shell is spawned and shot, so that the whole launch happens in this kind of
    // dungeon.
    game().DungeonType = c.dungeon;
    SkillActor* skill = Skill("Card_70101", {0, -4}, c.team);
    // Spawned and shot by hand instead of through Release, which keeps the shell at hand for the
    // direct SetSprite call.
    Projectile* p = battle::SpawnProjectile("Projectile_SkillShell", nullptr, {0, -4, 0});
    auto* shell = dynamic_cast<ProjectileHowitzerSkill*>(p);
    ASSERT_NE(shell, nullptr);
    // The team is given only to the card, so the outline colour has to come from the card that
    // shoots.
    shell->Shot(Affect(*skill, "Action_SkillLaunch"), &skill->transform(), {0, 0, 0}, {});
    shell->SetSprite(nullptr);
    SpriteRenderer* renderer = shell->spriteRendere();
    EXPECT_EQ(renderer->material().IsKeywordEnabled(shader::kOutlineOn), c.outline) << int(c.team);
    if (c.outline) {
      EXPECT_EQ(renderer->propertyBlock().GetColor(shader::kOutlineColor), c.colour) << int(c.team);
    }
    battle::ClearProjectiles();
    // This card was not released, so no landing takes it away and it has to leave by hand.
    skill->OnExit();
  }
}

TEST_F(SkillActorTest, ASkinShowsOnTheCardInItsSlotAndOnItsShell) {
  SpriteCatalogue& sprites = engine.AddService(std::make_unique<SpriteCatalogue>());
  ASSERT_TRUE(sprites.LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites"));
  ResourceManager& resources = engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
  // The skin's entry comes from the skill catalogue: its key is a skill picture.
  resources.SkinCatalogue = "catalogues/Skill";
  const Sprite* plain = resources.GetResourceSkill("Skill_20001")->Sprite();
  const Sprite* skinned = resources.GetResourceSkill("Skill_20002")->Sprite();
  // Both sprites must exist, because the comparisons below would also hold between two nulls.
  ASSERT_TRUE(plain && skinned);

  // The plain card is checked first, while no skin is on, to show that the later picture comes
  // from the skin.
  SkillActor* bare = Skill("Card_70101");
  EXPECT_EQ(bare->View()->CardSprite(), plain);
  bare->OnExit();
  CardData* card = game().GetCardData("Card_70101");
  SkinData skin("Skin_70101");
  // The skin goes onto the card's data and not onto an actor, so it must be equipped before the
  // clone that is to wear it.
  card->EquipSkin(skin);
  SkillActor* worn = Skill("Card_70101");
  ASSERT_NE(worn->Model()->PCStatus()->SkinData(), nullptr);
  EXPECT_EQ(worn->View()->CardSprite(), skinned);
  EXPECT_EQ(worn->View()->GreyScaleRenderer()->sprite(), skinned);
  Release(*worn, {0, 0, 0});
  auto* shell = dynamic_cast<ProjectileHowitzerSkill*>(actors().ProjectileList.front().Get());
  ASSERT_NE(shell, nullptr);
  EXPECT_EQ(shell->spriteRendere()->sprite(), skinned);
}

}  // namespace
}  // namespace qm::testing
