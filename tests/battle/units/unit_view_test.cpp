// The unit view's looks: points by facing, bar width, the hit flash over a
// status colour, status colours and their pulse, runes by their overlap rule,
// the count-down glow, dust, ghost, outline, the waiting grey copy, sorting
// layers by team, the death dissolve, and what a missing template shows.
#include <gtest/gtest.h>

#include "app/base_effect.h"
#include "engine/animation/animation_system.h"
#include "app/effect_kinds.h"
#include "app/pool_manager.h"
#include "battle/units/abnormal_data.h"
#include "battle/units/affect_data.h"
#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/trail_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "app/reference.h"
#include "view_fixture.h"

namespace qm::testing {
namespace {

using UnitViewTest = ViewTest;

// The head point is checked in the unit's own space: turning the unit swaps only the sign of x,
// from -0.4 to 0.4, while y stays at 1.2.
TEST_F(UnitViewTest, TheNumberSitsAtTheHeadPointMirroredByFacing) {
  UnitCharacter* unit = Character("Card_71001", {0, -2});
  ASSERT_NE(unit, nullptr);
  UnitCharacterView& view = *unit->View();
  for (bool flip : {false, true}) {
    // Only the model's flag is set and ReflashFlip is not called, so the mirrored point must hold
    // without that call.
    unit->UnitModel()->IsFlipX = flip;
    Run(1.0f);  // the last number has played out, so this one takes the first place
    view.OnDamage(10, eDamageFlags::Normal);
    ASSERT_FALSE(view.EffectList.empty());
    // The newest number is the last in the list. The assertion above must come first, because
    // back() on an empty container is undefined.
    EffectAnimationDamage* number = view.EffectList.back().Get();
    ASSERT_NE(number, nullptr);
    Vector3 at = number->transform().localPosition();
    EXPECT_FLOAT_EQ(at.x, flip ? 0.4f : -0.4f) << "flip " << flip;
    EXPECT_FLOAT_EQ(at.y, 1.2f);
    EXPECT_EQ(&number->transform().parent()->gameObject(), &view.gameObject()) << "the number rides on the unit";
  }
  // The loop ends with the unit flipped. The shot point's -0.3 is the unflipped value, so the
  // facing is put back before it is read.
  unit->UnitModel()->IsFlipX = false;
  EXPECT_FLOAT_EQ(view.ShotPoint().x, -0.3f);
}

TEST_F(UnitViewTest, TheBarIsFourPointFourEightTimesTheRadiusWideAtTheHudHeight) {
  UnitCharacter* big = Character("Card_71002", {0, -2});
  UnitCharacter* small = Character("Card_70001", {1, -2});
  ASSERT_NE(big, nullptr);
  ASSERT_NE(small, nullptr);
  // By the rule in the test's name the two cards stand for radii of 1 and 0.5: 4.48 * 1 = 4.48 and
  // 4.48 * 0.5 = 2.24. Both bars are scaled in x, so a change to the factor must move both numbers
  // together.
  EXPECT_NEAR(big->View()->HP()->transform().localScale().x, 4.48f, 1e-4);
  EXPECT_NEAR(small->View()->HP()->transform().localScale().x, 2.24f, 1e-4);
  EXPECT_FLOAT_EQ(big->View()->HP()->transform().localPosition().y, 1.6f);
}

// A monster shares the enemy's bar colours but waits on the plain "Character" layer, so colour and
// layer have to be checked separately. Layer names are compared as exact strings.
TEST_F(UnitViewTest, TeamsColourTheBarAndPickTheWaitingSortingLayer) {
  UnitCharacter* mine = Character("Card_70001", {0, -2}, eTeamType::Mine);
  UnitCharacter* enemy = Character("Card_70001", {1, 2}, eTeamType::Enemy);
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  ASSERT_TRUE(mine && enemy && monster);
  struct Case {
    GameUnitView* view;
    Color fill, border;
    const char* layer;
  } cases[] = {
      {mine->View(), Reference::MineColorHP, Reference::MineColorHPBorder, "CharacterOnBase"},
      {enemy->View(), Reference::EnemyColorHP, Reference::EnemyColorHPBorder, "ChracterOnBase_Opponent"},
      {monster->View(), Reference::EnemyColorHP, Reference::EnemyColorHPBorder, "Character"},
  };
  for (const Case& c : cases) {
    Color fill = c.view->HP()->SpriteFillFront()->color(), border = c.view->HP()->SpriteBG()->color();
    // Alpha is forced to 1 on these local copies, so a bar that is faded or hidden at this moment
    // still compares by its red, green and blue alone. The renderers themselves are not touched.
    fill.a = border.a = 1;
    EXPECT_EQ(fill, c.fill) << c.layer;
    EXPECT_EQ(border, c.border) << c.layer;
    EXPECT_EQ(c.view->Sprite()->sortingLayerName(), c.layer);
  }
}

TEST_F(UnitViewTest, AHitFlashesWhiteForAFewHundredthsThenReturnsToTheStatusColour) {
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  ASSERT_TRUE(monster && knight);
  GameUnitView& view = *monster->View();
  view.OnPlayAbnormalEffect(AddAbnormal(*monster, "Abnormal_Blue"));
  // This is the resting state the flash must give back: the blue status colour at half blend. Both
  // the blend and the colour are compared with it again once the flash has ended.
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0.5f);
  AffectData affect(knight, "Action_ViewHit", knight->UnitModel()->GetActorData()->Ability, eStatType::Atk);
  view.OnAffectHitFx(affect);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 1);
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), GameUnitView::kHitFlashColor);
  // The two steps bracket the flash: at 0.04 s the blend is still 1, and at 0.08 s it must be back
  // at 0.5. A flash shorter than the first step or longer than both together fails.
  Run(0.04f);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 1) << "still flashing";
  Run(0.04f);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0.5f);
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), Color::Blue());

  // A row without a hit effect gives no flash.
  AffectData plain(knight, "Action_Knight_Attack", knight->UnitModel()->GetActorData()->Ability, eStatType::Atk);
  // The first flash is over by now, so a blend that stays at 0.5 shows that this hit started none.
  // Straight after the first hit the same check could not tell the two apart.
  view.OnAffectHitFx(plain);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0.5f);
}

TEST_F(UnitViewTest, RemovingTheShownOfTwoColoursLeavesTheOtherSteady) {
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  ASSERT_NE(monster, nullptr);
  GameUnitView& view = *monster->View();
  view.OnPlayAbnormalEffect(AddAbnormal(*monster, "Abnormal_RedPulse"));
  AbnormalData& green = AddAbnormal(*monster, "Abnormal_GreenPulse");
  view.OnPlayAbnormalEffect(green);
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), Color::Green()) << "the later colour shows";
  Run(0.3f);
  // A single reading cannot show a pulse, so two are taken 0.2 s apart and must differ. The times
  // matter: a rising and a falling point of one swing can have the same height, so changing the
  // pulse period may call for other times.
  float a = SpriteFloat(view, shader::kHitEffectBlend);
  Run(0.2f);
  EXPECT_NE(SpriteFloat(view, shader::kHitEffectBlend), a) << "pulsing";

  // The model loses the abnormal before the view is told, so by the time OnStopAbnormal runs only
  // the red one is left on the unit. Both removals in this test keep that order.
  monster->UnitModel()->RemoveAbnormal("Abnormal_GreenPulse");
  view.OnStopAbnormal("Abnormal_GreenPulse");
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), Color::Red());
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0.3f);
  // Red was added as a pulsing colour too, so one equal reading right after the switch would prove
  // little. After 0.7 s more the blend must still be 0.3, which a restarted pulse would have left.
  Run(0.7f);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0.3f) << "shown steady, the pulse not restarted";

  monster->UnitModel()->RemoveAbnormal("Abnormal_RedPulse");
  view.OnStopAbnormal("Abnormal_RedPulse");
  // With no abnormal left both properties return to neutral. Checking the colour as well as the
  // blend catches a red left behind at blend 0, which would not show by itself.
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kHitEffectBlend), 0);
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), Color::White());
}

TEST_F(UnitViewTest, APulseSwingsBetweenItsFloorAndItsPhase) {
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  ASSERT_NE(monster, nullptr);
  GameUnitView& view = *monster->View();
  view.OnPlayAbnormalEffect(AddAbnormal(*monster, "Abnormal_GreenPulse"));
  // The limits start at the wrong ends, so the first reading replaces both, provided it lies
  // between 0 and 1.
  float low = 1, high = 0;
  // The blend is read after each single frame because a longer step could jump over a turning
  // point. The hundred frames must span at least one full swing, and the 0.03 tolerance allows for
  // a turn that falls between two frames.
  for (int i = 0; i < 100; ++i) {
    Frames(1);
    float v = SpriteFloat(view, shader::kHitEffectBlend);
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_NEAR(low, 0.145f, 0.03f);
  EXPECT_NEAR(high, 0.6f, 0.03f);
}

TEST_F(UnitViewTest, RunesFollowTheirOverlapRule) {
  UnitCharacter* unit = Character("Card_70001", {0, -2});
  ASSERT_NE(unit, nullptr);
  UnitCharacterView& view = *unit->View();
  // Repeated calls for a lasting rune must neither add a second child nor replace the loop. The
  // dictionary is tested with count() before it is indexed, since operator[] would quietly create
  // a missing entry.
  for (int i = 0; i < 3; ++i) view.OnAddRuneEffect("Rune_ViewLasting");
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterEvasion"), 1) << "a lasting rune shows once";
  ASSERT_TRUE(view.EffectDic.count("Rune_ViewLasting"));
  EXPECT_TRUE(view.EffectDic["Rune_ViewLasting"]->isLoop);

  for (int i = 0; i < 3; ++i) view.OnAddRuneEffect("Rune_ViewOverlap");
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterVampir"), 3) << "one effect per call";
  // Three copies now hang on the view, but the dictionary has room for one per key, so this is the
  // tracked one. Should the entry be missing, operator[] adds an empty one and the null check
  // below stops the test.
  BaseEffect* first = view.EffectDic["Rune_ViewOverlap"].Get();
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->isLoop);

  // The overlapping effects do not loop, so they end by themselves within this time and must clear
  // their dictionary entry as well as their objects. The lasting one loops and goes only through
  // OnRemoveRuneEffect.
  Run(1.5f);
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterVampir"), 0) << "the overlapping ones end";
  EXPECT_FALSE(view.EffectDic.count("Rune_ViewOverlap"));
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterEvasion"), 1) << "the lasting one stays";

  view.OnRemoveRuneEffect("Rune_ViewLasting");
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterEvasion"), 0);
  EXPECT_FALSE(view.EffectDic.count("Rune_ViewLasting"));
}

TEST_F(UnitViewTest, AMissingEffectTemplateShowsNothingAndIsLoggedOnce) {
  UnitCharacter* unit = Character("Card_70001", {0, -2});
  ASSERT_NE(unit, nullptr);
  // Making the unit may already have logged something, so the list is emptied to count just the
  // two rune calls. They must leave one entry between them, and no empty reference in EffectDic.
  problems.clear();
  unit->View()->OnAddRuneEffect("Rune_ViewMissing");
  unit->View()->OnAddRuneEffect("Rune_ViewMissing");
  EXPECT_TRUE(unit->View()->EffectDic.empty());
  // This one has to stop the test on failure, because the next line indexes the first entry. The
  // message must name the missing template, not the rune that asked for it.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_NE(problems[0].find("Effect_NoSuchRuneEffect"), std::string::npos) << problems[0];
}

TEST_F(UnitViewTest, TheCountDownGlowStaysOffForSevenTenthsOfTheLifeThenRisesToPointSix) {
  UnitCharacter* unit = Character("Card_71003", {0, -2});
  ASSERT_NE(unit, nullptr);
  GameUnitView& view = *unit->View();
  view.OnBoomColorEffect();
  // With a life of 10 s the glow begins at 0.7 * 10 = 7 s, so 6.9 s is just before it.
  Run(6.9f);
  EXPECT_FLOAT_EQ(view.AbnormalPhase, 0);
  // At 8.5 s half of the 3 s rise has passed, where a straight line would give 0.3. The wide
  // bounds ask only that the glow is under way and not yet full, which leaves the shape of the
  // curve free.
  Run(1.6f);  // 8.5 s
  EXPECT_GT(view.AbnormalPhase, 0.05f);
  EXPECT_LT(view.AbnormalPhase, 0.55f);
  EXPECT_EQ(SpriteColor(view, shader::kHitEffectColor), Color::Red());
  Run(1.5f);  // 10 s
  EXPECT_NEAR(view.AbnormalPhase, 0.6f, 1e-3);
  Run(2);
  EXPECT_NEAR(SpriteFloat(view, shader::kHitEffectBlend), 0.6f, 1e-3) << "held until stopped";
}

TEST_F(UnitViewTest, OnlyTheCountDownUnitGlowsWhenItsHealthIsRefreshed) {
  UnitCharacter* boom = Character("Card_71003", {0, -2});
  UnitCharacter* knight = Character("Card_70001", {1, -2});
  ASSERT_TRUE(boom && knight);
  boom->View()->OnRefreshHP();
  knight->View()->OnRefreshHP();
  // Both units get the same refresh, so the card alone decides. At 9.5 s, 2.5 s of the 3 s rise
  // are over and a straight line would stand at 0.5, well above the 0.3 asked for here.
  Run(9.5f);
  EXPECT_GT(boom->View()->AbnormalPhase, 0.3f);
  EXPECT_FLOAT_EQ(knight->View()->AbnormalPhase, 0);
}

TEST_F(UnitViewTest, DustTrailByUnit) {
  struct Case {
    const char* card;
    const char* dust;  // null: none
  } cases[] = {
      {"Card_71004", "Effect_SamuraiSlingTrail"},
      {"Card_71005", "Effect_SlingTrailDust"},
      {"Card_70001", nullptr},
  };
  // Each unit takes the next column, at -3, -2 and -1, because the earlier ones stay on the field
  // while the next is made.
  float x = -3;
  for (const Case& c : cases) {
    UnitCharacter* unit = Character(c.card, {x++, -2});
    ASSERT_NE(unit, nullptr) << c.card;
    GameUnitView& view = *unit->View();
    view.SetDustEffect(true);
    EffectParticle* dust = view.ParticleDust.Get();
    if (!c.dust) {
      EXPECT_EQ(dust, nullptr) << c.card;
      continue;
    }
    ASSERT_NE(dust, nullptr) << c.card;
    EXPECT_EQ(dust->gameObject().name(), c.dust);
    // The slide's streak starts afresh behind the unit.
    Transform* streak = dust->transform().Find("Streak");
    ASSERT_NE(streak, nullptr) << c.dust;
    auto* trail = streak->gameObject().GetComponent<TrailRenderer>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->emitting());
    // One point at most means that the streak carries nothing over from earlier use, which would
    // otherwise draw a line from the old place to this one.
    EXPECT_LE(trail->positionCount(), 1);
    // Asking again while the trail is on must keep the running one. The dust pointer taken above
    // is used again after this call, so it relies on that too.
    view.SetDustEffect(true);
    EXPECT_EQ(CountChildren(view.transform(), c.dust), 1) << "one trail at a time";
    Frames(2);
    ASSERT_NE(dust->Particle(), nullptr);
    EXPECT_TRUE(dust->Particle()->isPlaying()) << "started a frame later";
    view.SetDustEffect(false);
    EXPECT_FALSE(view.ParticleDust);
    EXPECT_EQ(CountChildren(view.transform(), c.dust), 0);
  }
}

TEST_F(UnitViewTest, GhostOutlineGreyCopyAndFill) {
  // The enemy team is chosen because the outline takes its colour from the team, and EnemyColorHP
  // is expected below.
  UnitCharacter* unit = Character("Card_70001", {0, -2}, eTeamType::Enemy);
  ASSERT_NE(unit, nullptr);
  UnitCharacterView& view = *unit->View();
  view.OnGhostEffect(true);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kAlpha), 0.4f);
  view.OnGhostEffect(false);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kAlpha), 1);

  view.OnOutline(true);
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kOutlineAlpha), 1);
  EXPECT_EQ(SpriteColor(view, shader::kOutlineColor), Reference::EnemyColorHP);
  view.OnOutline(false);
  view.ApplyBlock();
  EXPECT_FLOAT_EQ(SpriteFloat(view, shader::kOutlineAlpha), 0);

  SpriteRenderer* grey = view.SpriteGreyScale();
  ASSERT_NE(grey, nullptr);
  EXPECT_FALSE(grey->gameObject().activeSelf()) << "hidden at entry";
  view.OnGrayScale(true);
  EXPECT_TRUE(grey->gameObject().activeSelf());
  EXPECT_TRUE(grey->material().IsKeywordEnabled(shader::kGreyscaleOn));
  // The fill goes unchanged into the clip value, 0.4 in and 0.4 out, and switches clipping on.
  // Anything above 1 is capped: 1.5 gives 1 with clipping off, so the whole grey copy shows.
  view.OnFillAmount(0.4f);
  EXPECT_TRUE(grey->material().IsKeywordEnabled(shader::kClippingOn));
  EXPECT_FLOAT_EQ(grey->propertyBlock().GetFloat(shader::kClipUvDown), 0.4f);
  view.OnFillAmount(1.5f);
  EXPECT_FALSE(grey->material().IsKeywordEnabled(shader::kClippingOn)) << "a full fill turns clipping off";
  EXPECT_FLOAT_EQ(grey->propertyBlock().GetFloat(shader::kClipUvDown), 1);
  view.OnGlow(true);
  EXPECT_TRUE(view.GoGlow()->activeSelf());
}

TEST_F(UnitViewTest, ATurnIsACardFlipOfAFifthOfASecond) {
  UnitCharacter* unit = Character("Card_70001", {0, -2});
  ASSERT_NE(unit, nullptr);
  GameUnitView& view = *unit->View();
  Run(0.3f);
  unit->UnitModel()->IsFlipX = true;
  view.ReflashFlip();
  // The flip flag must have changed by the time the picture is edge on, or the mirrored picture
  // would pop in at full width. The 0.12 s that follow bring the total to 0.22 s, just past the
  // 0.2 s turn, so the scale must be exactly 1 again.
  Run(0.1f);
  EXPECT_NEAR(view.Sprite()->transform().localScale().x, 0, 0.05f) << "edge on halfway";
  EXPECT_TRUE(view.Sprite()->flipX());
  Run(0.12f);
  EXPECT_FLOAT_EQ(view.Sprite()->transform().localScale().x, 1);
}

TEST_F(UnitViewTest, TheClipPosesThePictureAndASlideSpinTurnsIt) {
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  ASSERT_NE(monster, nullptr);
  GameUnitView& view = *monster->View();
  // The bob measured below belongs to the walk, so the test stops here if the monster does not
  // start in "Move".
  ASSERT_EQ(view.animationName, "Move");
  float highest = 0;
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    highest = std::max(highest, view.Sprite()->transform().localPosition().y);
  }
  EXPECT_GT(highest, 0.04f) << "the walk bobs the picture";
  // The spin is added while the clip goes on posing the picture, so the angle must survive a frame
  // in which the clip also writes the transform.
  view.spriteAngle = 90;
  Frames(1);
  EXPECT_NEAR(view.Sprite()->transform().localEulerAngles().z, 90, 0.5f);
}

// The picture's lean in degrees, counter-clockwise positive.
float Lean(GameUnitView& view) {
  float z = view.Sprite()->transform().localEulerAngles().z;
  return z > 180 ? z - 360 : z;
}

TEST_F(UnitViewTest, AStrikeWindsUpAwayFromTheFoeAndADyingUnitFallsOnItsBackWhicheverWayItFaces) {
  for (bool right : {false, true}) {
    // A melee fighter.
    UnitCharacter* knight = Character("Card_70001", {right ? 2.f : -2.f, -2});
    ASSERT_NE(knight, nullptr);
    GameUnitView& view = *knight->View();
    knight->UnitModel()->IsFlipX = right;
    // Figures face left: winding up leans them back (clockwise) and draws
    // them back to the right; facing right mirrors both.
    const float facing = right ? -1.f : 1.f;
    view.SetAnimation("Attack");
    float back = 0, drawn = 0;
    for (int i = 0; i < 14; ++i) {
      Frames(1);
      // Multiplying by the facing folds both directions into one: a right-facing lean of 8 becomes
      // 8 * -1 = -8, the same as a left-facing -8. The extremes are gathered frame by frame, as
      // the wind-up is only a passing pose.
      back = std::min(back, Lean(view) * facing);
      drawn = std::max(drawn, view.Sprite()->transform().localPosition().x * facing);
    }
    EXPECT_LT(back, -5.f) << (right ? "right" : "left");
    EXPECT_GT(drawn, 0.03f) << (right ? "right" : "left");
    knight->UnitModel()->SetHP(0);
    knight->OnDie();
    Run(0.4f);
    EXPECT_LT(Lean(view) * facing, -45.f) << "fallen, " << (right ? "right" : "left");
    // The death is left to finish before the next pass. With the 0.4 s above this makes 0.7 s,
    // longer than the 0.56 s after which the dissolve test below finds its monster gone.
    Run(0.3f);
  }
}

TEST_F(UnitViewTest, StatesPlayTheirClipsAndASpecialClipTheCatalogueLacksLeavesTheBaseOne) {
  UnitMonster* jumper = Monster("Monster_81002", {0, 2});
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  ASSERT_TRUE(jumper && knight);
  ClipLibrary& clips = engine.Service<AnimationSystem>().library();
  struct Case {
    GameUnitView* view;
    const char* state;
    const char* clip;
  } cases[] = {
      {jumper->View(), "Attack", "UnitAttackJump"},
      {jumper->View(), "SpecialAttack", "UnitSpecialAttack"},
      {knight->View(), "Attack", "UnitAttackMelee"},
      {knight->View(), "KnockBack", "UnitKnockBack"},
  };
  for (const Case& c : cases) {
    ClipRef want = clips.FindClip(c.clip);
    ASSERT_TRUE(want) << c.clip;
    c.view->SetAnimation(c.state);
    // Clips are told apart by length alone, so this proves the choice only as long as the clips
    // that could be confused differ in length. The same "Attack" state gives the jumper and the
    // knight different clips.
    EXPECT_FLOAT_EQ(c.view->GetCurrentAnimationLength(), want->length) << c.state << " plays " << c.clip;
  }
}

TEST_F(UnitViewTest, TheDeathDissolveEndsInOneExit) {
  UnitMonster* monster = Monster("Monster_81001", {0, 2});
  ASSERT_NE(monster, nullptr);
  GameUnitView* view = monster->View();
  // The object is kept by reference because the exit returns it to the pool instead of destroying
  // it, and the pool is asked about it after the unit has left.
  GameObject& viewObject = view->gameObject();
  monster->UnitModel()->SetHP(0);
  monster->OnDie();
  Run(0.3f);
  float mid = SpriteFloat(*view, shader::kFadeAmount);
  EXPECT_GT(mid, 0.3f);
  EXPECT_LT(mid, 0.9f);
  EXPECT_TRUE(monster->IsEntered());
  EXPECT_FLOAT_EQ(view->HP()->Alpha(), 0) << "the bar hides at death";
  // This brings the time since death to 0.56 s. The exit must wait for the dissolve to end, so the
  // unit is still entered at 0.3 s and gone now, with the fade at its full 1.
  Run(0.26f);
  EXPECT_FALSE(monster->IsEntered());
  EXPECT_FALSE(PoolManager::ActorPool()->IsSpawned(viewObject)) << "the view went back to its pool";
  EXPECT_FLOAT_EQ(SpriteFloat(*view, shader::kFadeAmount), 1);
  // A further second gives a late second exit the chance to run, and the view must still be lying
  // in the pool afterwards.
  Run(1);
  EXPECT_FALSE(PoolManager::ActorPool()->IsSpawned(viewObject));
}

TEST_F(UnitViewTest, ExitReturnsEveryTrackedEffectWithoutItsCompletion) {
  UnitCharacter* unit = Character("Card_70001", {0, -2});
  ASSERT_NE(unit, nullptr);
  UnitCharacterView& view = *unit->View();
  view.OnAddRuneEffect("Rune_ViewLasting");
  view.OnDamage(3, eDamageFlags::Normal);
  view.OnPlayAbnormalEffect(AddAbnormal(*unit, "Abnormal_GreenPulse"));
  view.OnAddRuneEffect("Rune_ViewOverlap");
  view.OnAddRuneEffect("Rune_ViewOverlap");  // the second copy is not tracked
  // These references turn false once their effect has gone back to the pool, which the checks
  // after OnExit rely on. They are copies, so emptying the view's containers does not clear them.
  Ref<BaseEffect> rune = view.EffectDic["Rune_ViewLasting"];
  Ref<EffectAnimationDamage> number = view.EffectList.front();
  ASSERT_TRUE(rune && number);
  unit->OnExit();
  EXPECT_TRUE(view.EffectDic.empty());
  EXPECT_TRUE(view.EffectList.empty());
  EXPECT_FALSE(rune);
  EXPECT_FALSE(number);
  EXPECT_EQ(CountChildren(view.transform(), "Effect_Rune_CharacterVampir"), 0) << "nothing rides on into the pool";
  // Time runs on after the exit so that a timer or completion left behind by a returned effect
  // would fire inside this test.
  Run(0.5f);
}

TEST_F(UnitViewTest, ADustTrailDoesNotComeBackWithTheNextUnitOfAPooledView) {
  UnitCharacter* dusty = Character("Card_71005", {0, -2});
  ASSERT_NE(dusty, nullptr);
  GameUnitView* view = dusty->View();
  view->SetDustEffect(true);
  ASSERT_TRUE(view->ParticleDust);
  dusty->OnExit();
  UnitCharacter* next = Character("Card_70001", {0, -2});
  ASSERT_NE(next, nullptr);
  // The checks below mean something only if the very same view is reused. With another view they
  // would pass without showing that the exit had cleaned up.
  ASSERT_EQ(next->View(), view) << "the pool hands the same view out again";
  EXPECT_FALSE(view->ParticleDust);
  EXPECT_EQ(CountChildren(view->transform(), "Effect_SlingTrailDust"), 0);
}

// The picture and the bar pieces are kept once found; a path set to another
// piece, or a kept piece that died, is looked up anew.
TEST_F(UnitViewTest, TheKeptPiecesFollowAChangedPathOrAReplacedPiece) {
  UnitCharacter* knight = Character("Card_70001", {0, -2});
  ASSERT_NE(knight, nullptr);
  GameUnitView* view = knight->View();
  SpriteRenderer* picture = view->Sprite();
  GameActorHP* bar = view->HP();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(bar, nullptr);

  World& world = engine.world();
  // The new renderer is a child of the view, since paths are looked up from there. Going to
  // "Portrait" and back must give the first picture again, so the kept piece has to be tied to the
  // path it was found by.
  SpriteRenderer& portrait = world.CreateObject("Portrait", &view->transform()).AddComponent<SpriteRenderer>();
  view->SpritePath = "Portrait";
  EXPECT_EQ(view->Sprite(), &portrait);
  view->SpritePath = "Sprite";
  EXPECT_EQ(view->Sprite(), picture);

  Transform* front = bar->FillFront();
  ASSERT_NE(front, nullptr);
  bar->FillFrontPath = "FillBack";
  EXPECT_EQ(bar->FillFront(), bar->FillBack());
  bar->FillFrontPath = "FillFront";
  EXPECT_EQ(bar->FillFront(), front);

  // The bar is destroyed at once, not at the end of the frame, so the next call meets a dead kept
  // piece and must return null. From here on the bar and front pointers are dangling and must not
  // be used.
  world.DestroyImmediate(bar->gameObject());
  EXPECT_EQ(view->HP(), nullptr);
  GameActorHP& spare = world.CreateObject("HP", &view->transform()).AddComponent<GameActorHP>();
  EXPECT_EQ(view->HP(), &spare);
  world.DestroyImmediate(portrait.gameObject());
  // The path now names a destroyed object while the original picture still lives. The lookup must
  // give null and not fall back on the last piece it found.
  view->SpritePath = "Portrait";
  EXPECT_EQ(view->Sprite(), nullptr);
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

using ViewContentTest = ViewTest;

// Every shipped effect spawns as an effect, and the shipped views carry the
// pieces the code looks up.
TEST_F(ViewContentTest, EveryShippedEffectSpawnsAndTheViewsHaveTheirPieces) {
  Pool* effects = PoolManager::EffectPool();
  ASSERT_NE(effects, nullptr);
  std::vector<std::string> names;
  // The battlefield's effects; the goods movers and the display's overlays
  // are others'.
  for (const auto& [name, spawner] : effects->SpawnDic)
    if (name.rfind("Effect_", 0) == 0) names.push_back(name);
  // Without a lower bound an empty or half-loaded pool would pass, as the loop below would have
  // little or nothing to check.
  EXPECT_GT(names.size(), 40u);
  for (const std::string& name : names) {
    BaseEffect* effect = effects->Spawn<BaseEffect>(name);
    EXPECT_NE(effect, nullptr) << name;
    if (effect) effects->Despawn(*effect);
  }
  for (const char* name : {"Effect_SlingTrailDust", "Effect_SamuraiSlingTrail", "Effect_Damage", "Effect_HitSlash",
                           "Effect_Burn", "Effect_Rune_CharacterHPToAtk", "Effect_Dead"})
    EXPECT_TRUE(effects->IsContains(name)) << name;
  // A spawn can succeed and still log a problem with its asset, so the log is searched for effect
  // paths too. Other messages are let through.
  for (const std::string& problem : problems)
    EXPECT_EQ(problem.find("/Effect_"), std::string::npos) << problem;

  UnitCharacter* knight = Character("Card_70001", {0, -2});
  UnitMonster* grunt = Monster("Monster_81001", {0, 2});
  ASSERT_TRUE(knight && grunt);
  // The casts give both views one type, which the braced list needs. The grey copy and the glow
  // are asked of the character alone, after the loop.
  for (GameUnitView* view : {static_cast<GameUnitView*>(knight->View()), static_cast<GameUnitView*>(grunt->View())}) {
    ASSERT_NE(view->Sprite(), nullptr);
    GameActorHP* bar = view->HP();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->FillBack() && bar->FillFront() && bar->SpriteBG() && bar->SpriteFillBack() && bar->SpriteFillFront());
  }
  EXPECT_NE(knight->View()->SpriteGreyScale(), nullptr);
  EXPECT_NE(knight->View()->GoGlow(), nullptr);
}

}  // namespace
}  // namespace qm::testing
