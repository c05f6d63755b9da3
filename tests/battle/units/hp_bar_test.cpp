// The health bar and the damage numbers over a unit: the bar's timing after
// one and two hits, its fills, its hiding; the numbers' text, colours and
// scale, and where they appear.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor_hp.h"
#include "engine/core/transform.h"
#include "engine/text/text_mesh.h"
#include "view_fixture.h"

namespace qm::testing {
namespace {

// Gives each test one knight and its health bar. Times in the tests add up over the Run calls,
// counted from the first SetValue.
class HPBarTest : public ViewTest {
 protected:
  void SetUp() override {
    // The base set-up must run first, as it prepares the world that Character places the knight
    // in. A failed ASSERT here makes gtest skip the test body, so the tests use both pointers
    // unchecked.
    ViewTest::SetUp();
    knight = Character("Card_70001", {0, -2});
    ASSERT_NE(knight, nullptr);
    bar = knight->View()->HP();
    ASSERT_NE(bar, nullptr);
  }
  // The numbers playing over the unit.
  std::vector<EffectAnimationDamage*> Numbers() {
    std::vector<EffectAnimationDamage*> out;
    // The list holds references that may have become empty, so each is checked before it is
    // counted.
    for (auto& ref : knight->View()->EffectList)
      if (EffectAnimationDamage* n = ref.Get()) out.push_back(n);
    return out;
  }
  UnitCharacter* knight = nullptr;
  GameActorHP* bar = nullptr;
};

TEST_F(HPBarTest, EntryLeavesTheBarFullAndHidden) {
  EXPECT_FLOAT_EQ(bar->Alpha(), 0);
  EXPECT_FLOAT_EQ(GameActorHP::GetAmount(bar->FillFront()), 1);
  EXPECT_FLOAT_EQ(GameActorHP::GetAmount(bar->FillBack()), 1);
}

TEST_F(HPBarTest, TwoHitsAFewTenthsApartKeepTheBarUpUntilASecondAfterTheSecond) {
  bar->SetValue(0.8f);
  EXPECT_FLOAT_EQ(bar->Alpha(), 1) << "shown at once";
  Run(0.3f);
  // The second hit has to restart the wait. With the first hit's timer still running, the fade
  // would begin at 1.0 s; now it begins at 1.3 s and ends at 1.8 s.
  bar->SetValue(0.6f);
  // The steps sit just beside the limits: 1.28 s is before the fade, 1.38 s is 0.08 s into it and
  // 1.82 s is just after its end.
  Run(0.98f);  // 1.28 s after the first hit
  EXPECT_FLOAT_EQ(bar->Alpha(), 1) << "still fully visible 1 s after the second hit";
  Run(0.1f);  // 1.38 s
  EXPECT_LT(bar->Alpha(), 1) << "fading";
  EXPECT_GT(bar->Alpha(), 0);
  Run(0.44f);  // 1.82 s
  EXPECT_FLOAT_EQ(bar->Alpha(), 0) << "gone half a second into the fade";
}

TEST_F(HPBarTest, TheFrontFillLeadsAndTheBackFillCatchesUp) {
  bar->SetValue(0);
  Run(0.28f);
  float front = GameActorHP::GetAmount(bar->FillFront());
  float back = GameActorHP::GetAmount(bar->FillBack());
  // At 0.28 s the front stands near 1 - 0.26 / 0.5 = 0.48 and the back near 1 - 0.28 / 0.65 =
  // 0.57. The tolerance of 0.05 allows for whole frames.
  EXPECT_NEAR(front, 1 - (0.28f - 0.02f) / 0.5f, 0.05f) << "linear after its 0.02 s delay";
  EXPECT_NEAR(back, 1 - 0.28f / 0.65f, 0.05f);
  EXPECT_GT(back, front);
  // The front ends at 0.02 + 0.5 = 0.52 s and the back at 0.65 s. At 0.54 s the front is empty
  // while the back still shows about 0.17.
  Run(0.26f);  // 0.54 s
  EXPECT_NEAR(GameActorHP::GetAmount(bar->FillFront()), 0, 1e-4);
  EXPECT_GT(GameActorHP::GetAmount(bar->FillBack()), 0.05f);
  Run(0.14f);  // 0.68 s
  EXPECT_NEAR(GameActorHP::GetAmount(bar->FillBack()), 0, 1e-4);
}

TEST_F(HPBarTest, ASecondHitDuringTheTweenContinuesFromWhereTheFillStands) {
  bar->SetValue(0.5f);
  Run(0.2f);
  float mid = GameActorHP::GetAmount(bar->FillFront());
  // At 0.2 s the front is near 0.82 on its way to 0.5. The new tween must start from there;
  // starting from 1 would make the bar grow on a hit.
  bar->SetValue(0.4f);
  Run(0.02f);
  float after = GameActorHP::GetAmount(bar->FillFront());
  EXPECT_LE(after, mid + 1e-4f) << "no jump back to full";
  EXPECT_GT(after, 0.4f);
}

TEST_F(HPBarTest, DisablingDuringTheFadeHidesAtOnce) {
  bar->SetValue(0.5f);
  // The fade starts at 1.0 s and lasts 0.5 s, so the bar is partly transparent here and the fade
  // still has time to run.
  Run(1.2f);
  ASSERT_GT(bar->Alpha(), 0);
  bar->SetDisable();
  EXPECT_FLOAT_EQ(bar->Alpha(), 0);
  // A fade that was hidden but not stopped would write its own alpha again in one of these frames.
  Run(0.1f);
  EXPECT_FLOAT_EQ(bar->Alpha(), 0) << "the fade does not bring it back";
}

TEST_F(HPBarTest, TheBarIsNeverNegativeNorNotANumber) {
  struct Case {
    const char* what;
    float hp, max;
    float shown;
  } cases[] = {
      {"overkill", -50, 200, 0},
      {"no maximum", 0, 0, 0},
      {"a not-a-number health", std::numeric_limits<float>::quiet_NaN(), 200, 0},
      {"half", 100, 200, 0.5f},
  };
  AbilityData& a = *knight->UnitModel()->Ability();
  // All cases run on the same bar, one after another. The last one also shows that it recovers: a
  // fill that had once become not-a-number would stay so, since each tween starts from the present
  // fill.
  for (const Case& c : cases) {
    // The maximum is the Hp stat. With 0 health and a maximum of 0 the plain ratio would be 0 / 0,
    // which is not a number.
    a.SetStat(eStatType::Hp, c.max, true);
    knight->UnitModel()->SetHP(c.hp);
    knight->View()->OnRefreshHP();
    // Longer than the front fill's 0.52 s, so the value read is the final one.
    Run(0.7f);
    float front = GameActorHP::GetAmount(bar->FillFront());
    EXPECT_FALSE(std::isnan(front)) << c.what;
    EXPECT_NEAR(front, c.shown, 1e-4) << c.what;
    EXPECT_FLOAT_EQ(bar->frontFillValue, c.shown) << c.what;
  }
}

TEST(DamageNumberFormat, TheNearestWholeNumberHalvesAwayFromZero) {
  struct Case {
    float value;
    // 12.5 gives 13 and 1234.5 gives 1235, where rounding halves to even would give 12 and 1234.
    // -0.4 must read "0", without a minus sign.
    const char* text;
  } cases[] = {{12.6f, "13"}, {12.4f, "12"}, {12.5f, "13"}, {0.4f, "0"}, {-0.4f, "0"}, {1234.5f, "1235"},
               {0, "0"}, {std::numeric_limits<float>::quiet_NaN(), "0"}};
  for (const Case& c : cases) EXPECT_EQ(EffectAnimationDamage::Format(c.value), c.text) << c.value;
}

TEST_F(HPBarTest, NumbersAreRedForDamageGreenForHealsAndBiggerForArenaSpecialHits) {
  GameUnitView& view = *knight->View();
  view.OnDamage(12.6f, eDamageFlags::Normal);
  view.OnDamage(30, eDamageFlags::ArenaSpecial);
  view.OnHealEffect(7.5f);
  std::vector<EffectAnimationDamage*> numbers = Numbers();
  // The numbers are listed in the order they were shown, which is what lets the loop below compare
  // them by index.
  ASSERT_EQ(numbers.size(), 3u);
  struct Want {
    const char* text;
    Color color;
    float scale;
  } want[] = {{"13", EffectAnimationDamage::kDamageColor, 1},
              {"30", EffectAnimationDamage::kDamageColor, 1.3f},
              {"8", EffectAnimationDamage::kHealColor, 1}};
  for (size_t i = 0; i < 3; ++i) {
    TextMesh* text = numbers[i]->TextDamage();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), want[i].text);
    EXPECT_EQ(text->color(), want[i].color) << want[i].text;
    EXPECT_FLOAT_EQ(numbers[i]->transform().localScale().x, want[i].scale) << want[i].text;
  }
  Run(1.2f);
  EXPECT_TRUE(Numbers().empty()) << "the numbers end and leave the list";
  // A reused number starts again at scale 1.
  view.OnHealEffect(1);
  ASSERT_EQ(Numbers().size(), 1u);
  // One of the earlier numbers was scaled to 1.3, so the scale has to be set on every start and
  // not only for special hits.
  EXPECT_FLOAT_EQ(Numbers()[0]->transform().localScale().x, 1);
}

TEST_F(HPBarTest, ADeadUnitsBarIsLeftToItsDeath) {
  // Health is set without a refresh, so the bar is still hidden when the damage arrives and a
  // wrong refresh would show as alpha 1.
  knight->UnitModel()->SetHP(0);
  GameUnitView& view = *knight->View();
  view.OnDamage(5, eDamageFlags::Normal);
  EXPECT_FLOAT_EQ(bar->Alpha(), 0) << "no refresh once the model is dead";
  EXPECT_EQ(Numbers().size(), 1u) << "the number still shows";
}

}  // namespace
}  // namespace qm::testing
