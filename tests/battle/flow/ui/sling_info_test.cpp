// The sling hit indicators: one card per sliding unit counting its hits and
// summing their amounts, the hit count or a cheer by sling kind, the green
// recovery of a healing sling, the card leaving 3 s after the last hit (also
// for a unit the registry no longer knows), and the two-layer bar's tweens.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "app/localize_manager.h"
#include "app/pool_manager.h"
#include "battle/flow/ui/ui_dungeon_sling_info.h"
#include "battle/flow/ui/ui_slider_multi.h"
#include "battle_ui_fixture.h"
#include "foundation/event_name.h"

namespace qm::testing {
namespace {

class SlingInfoTest : public BattleUITest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    asset.Row("Card_70009", "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 4, "name": "Healer", "card_key": "Character_70009",)"
              R"( "stat_key": "Stat_70009", "sprite_name": "Img_Healer")");
    asset.Row("Character_70009", "Character",
              R"("sling_type": "Reflect", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack",)"
              R"( "sling_attack_action_key1": "Action_Heal_Sling")");
    asset.Row("Stat_70009", "Stat",
              R"("Hp": 100, "Atk": 5, "AtkRange": 1, "Radius": 0.5, "Sight": 10, "SlingAtk": 10, "SlingHpRecovery": 1250,)"
              R"( "SlingMoveSpeed": 10, "SlingMoveDuration": 1, "AtkSpeed": 1, "MoveSpeed": 2)");
    // Own units only: a healing slide.
    asset.Row("Action_Heal_Sling", "Action",
              R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "area_type": "Circle",)"
              R"( "target_mask": 1, "sling_target_mask": 1, "target_apply_type": "All")");
  }
  void SetUp() override {
    BattleUITest::SetUp();
    auto english = [](const char* text) {
      LocalizeText row;
      row.en = text;
      return row;
    };
    LocalizeManager::Instance().SetTexts({{"Localize_Common_56", english("Hit")},
                                          {"Localize_SlingCheer_1", english("Nice!")},
                                          {"Localize_SlingCheer_2", english("Good!")},
                                          {"Localize_SlingCheer_3", english("Perfect!")}});
    GameObject* host = MakeRoot("Prefab/UI/UIRootDungeonArena");
    ASSERT_NE(host, nullptr);
    info = host->GetComponentInChildren<UIDungeonSlingInfo>();
    ASSERT_NE(info, nullptr);
  }
  // A unit of the player's side, in the registry as the battle rules file it.
  UnitCharacter* Sliding(const std::string& card, Vector2 at) {
    UnitCharacter* unit = Character(card, at);
    if (unit) actors().AddCharacter(eTeamType::Mine, *unit);
    return unit;
  }
  UIDungeonSlingInfoFrame* Card(const std::string& id) {
    auto found = info->AniDic.find(id);
    return found == info->AniDic.end() ? nullptr : found->second.Get();
  }
  // The hide messages the cards sent since the last call, by actor id.
  std::vector<std::string> Hides() {
    std::vector<std::string> ids;
    for (const RecordingScene::Entry& e : Take())
      if (e.msg == EventName::OnSlingInfoHide && IsType<std::string>(e.params)) ids.push_back(Cast<std::string>(e.params)->item1);
    return ids;
  }
  // What the HUD does with a hide message: the card goes back to the pool.
  void RouteHides() {
    for (const std::string& id : Hides()) info->OnHide(id);
  }
  UIDungeonSlingInfo* info = nullptr;
};

TEST_F(SlingInfoTest, HitsOfOneSlideShareOneCardThatLeavesThreeSecondsAfterTheLast) {
  UnitCharacter* knight = Sliding("Card_70001", {0, -3});
  ASSERT_NE(knight, nullptr);
  const std::string id = knight->Model()->Guid();
  info->OnShow(id, 400);
  Run(1);
  info->OnShow(id, 500.4f);
  Run(1);
  info->OnShow(id, 300);
  ASSERT_EQ(info->AniDic.size(), 1u) << "one card per sliding unit";
  UIDungeonSlingInfoFrame* card = Card(id);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->count, 3);
  EXPECT_EQ(card->TextHitCount->text(), "3Hit!");
  EXPECT_EQ(card->TextBattle->text(), "1,200") << "the sum, thousands grouped, no decimals";
  EXPECT_EQ(card->TextBattle->color().ToRgba8(), 0xDF4037FFu);
  EXPECT_EQ(card->ImageIcon->spriteName(), "Img_Knight");
  EXPECT_EQ(card->ImageBattleIcon->spriteName(), "UI_Icon_Stat_SlingAtk");

  Run(2.8f);
  EXPECT_TRUE(Hides().empty()) << "the earlier hits' timers were replaced by the last one";
  Run(0.4f);  // 3 s after the last hit and the 0.1 s slide out
  std::vector<std::string> hides = Hides();
  EXPECT_EQ(hides, std::vector<std::string>{id});
  for (const std::string& hidden : hides) info->OnHide(hidden);
  EXPECT_TRUE(info->AniDic.empty());
  EXPECT_FALSE(PoolManager::UIPool()->IsSpawned(*card)) << "the card went back to the UI pool";

  // The next slide of the same unit starts a fresh card.
  info->OnShow(id, 10);
  ASSERT_NE(Card(id), nullptr);
  EXPECT_EQ(Card(id)->count, 1);
  EXPECT_EQ(Card(id)->TextBattle->text(), "10");
}

TEST_F(SlingInfoTest, TheHitLineFollowsTheSlingKind) {
  struct Case {
    std::string card;
    bool counts;  // the hit count; otherwise a cheer
  };
  const Case cases[] = {{"Card_70001", true}, {"Card_70002", false}, {"Card_70003", true}, {"Card_70004", false}};
  const std::vector<std::string> cheers{"Nice!", "Good!", "Perfect!"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.card);
    UnitCharacter* unit = Sliding(c.card, {0, -3});
    ASSERT_NE(unit, nullptr);
    const std::string id = unit->Model()->Guid();
    for (int hit = 1; hit <= 4; ++hit) {
      info->OnShow(id, 5);
      const std::string line = Card(id)->TextHitCount->text();
      if (c.counts)
        EXPECT_EQ(line, std::to_string(hit) + "Hit!");
      else
        EXPECT_NE(std::find(cheers.begin(), cheers.end(), line), cheers.end()) << line;
    }
  }
}

// The cheer is drawn anew on every hit of a stopping or hopping slide, and
// over enough hits each of the three comes up.
TEST_F(SlingInfoTest, EveryCheerComesUp) {
  UnitCharacter* unit = Sliding("Card_70002", {0, -3});
  ASSERT_NE(unit, nullptr);
  const std::string id = unit->Model()->Guid();
  std::map<std::string, int> seen;
  for (int hit = 0; hit < 200; ++hit) {
    info->OnShow(id, 1);
    ++seen[Card(id)->TextHitCount->text()];
  }
  for (const char* cheer : {"Nice!", "Good!", "Perfect!"}) EXPECT_GT(seen[cheer], 20) << cheer;
  EXPECT_EQ(seen.size(), 3u);
}

TEST_F(SlingInfoTest, TwoSlidingUnitsHaveACardEach) {
  UnitCharacter* a = Sliding("Card_70001", {-1, -3});
  UnitCharacter* b = Sliding("Card_70003", {1, -3});
  ASSERT_TRUE(a && b);
  info->OnShow(a->Model()->Guid(), 40);
  info->OnShow(b->Model()->Guid(), 70);
  info->OnShow(a->Model()->Guid(), 2);
  ASSERT_EQ(info->AniDic.size(), 2u);
  EXPECT_EQ(Card(a->Model()->Guid())->TextBattle->text(), "42");
  EXPECT_EQ(Card(b->Model()->Guid())->TextBattle->text(), "70");
  EXPECT_NE(Card(a->Model()->Guid()), Card(b->Model()->Guid()));
  info->OnExit();
  EXPECT_TRUE(info->AniDic.empty());
  EXPECT_FALSE(PoolManager::UIPool()->IsSpawned("Prefab/UI/UISlingHitIndicator"));
}

TEST_F(SlingInfoTest, AHealingSlingShowsItsRecoveryInGreen) {
  UnitCharacter* healer = Sliding("Card_70009", {0, -3});
  ASSERT_NE(healer, nullptr);
  const std::string id = healer->Model()->Guid();
  info->OnShow(id, 300);
  info->OnShow(id, 300);
  UIDungeonSlingInfoFrame* card = Card(id);
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->TextBattle->text(), "1,250") << "the recovery stat, not the summed 600";
  EXPECT_EQ(card->TextBattle->color().ToRgba8(), 0x40DF37FFu);
  EXPECT_EQ(card->ImageBattleIcon->spriteName(), "UI_Icon_Stat_HpRecovery");
}

TEST_F(SlingInfoTest, ACardForAUnitTheRegistryDoesNotKnowStillLeaves) {
  info->OnShow("no-such-unit", 50);
  ASSERT_NE(Card("no-such-unit"), nullptr);
  Run(3.3f);
  EXPECT_EQ(Hides(), std::vector<std::string>{"no-such-unit"});

  // A unit gone mid-slide: its later hits still re-arm the timer.
  UnitCharacter* knight = Sliding("Card_70001", {0, -3});
  const std::string id = knight->Model()->Guid();
  info->OnShow(id, 1);
  actors().Clear();
  Run(2);
  info->OnShow(id, 1);
  Run(2);
  EXPECT_TRUE(Hides().empty());
  Run(1.3f);
  EXPECT_EQ(Hides(), std::vector<std::string>{id});
}

class SliderTest : public BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    GameObject* host = MakeRoot("Prefab/UI/UIRootDungeonArena");
    ASSERT_NE(host, nullptr);
    bar = host->GetComponentInChildren<UISliderMulti>();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->FrontFill && bar->BackFill);
  }
  UISliderMulti* bar = nullptr;
};

TEST_F(SliderTest, TheFrontLeadsTheBackTrailsAndASecondChangeStartsFromTheLastValue) {
  bar->Init(1);
  EXPECT_FLOAT_EQ(bar->FrontFill->fillAmount(), 1);
  bar->SetValue(0.5f);
  Run(0.3f);
  float front = bar->FrontFill->fillAmount(), back = bar->BackFill->fillAmount();
  EXPECT_LT(front, back) << "the back fill trails behind as a band";
  Run(0.5f);
  EXPECT_NEAR(bar->FrontFill->fillAmount(), 0.5f, 1e-4);
  EXPECT_NEAR(bar->BackFill->fillAmount(), 0.5f, 1e-4);

  // Mid-way through a change to 0.2, a change to 0.8 starts from 0.2, not
  // from where the fills are drawn.
  bar->SetValue(0.2f);
  Run(0.1f);
  bar->SetValue(0.8f);
  EXPECT_FLOAT_EQ(bar->frontTweener.startValue(), 0.2f);
  EXPECT_FLOAT_EQ(bar->backTweener.startValue(), 0.2f);
  Run(0.05f);
  EXPECT_LT(bar->FrontFill->fillAmount(), 0.3f) << "restarted from the last value sent";
  Run(1);
  EXPECT_NEAR(bar->FrontFill->fillAmount(), 0.8f, 1e-4);

  // A forced value only moves where the next change starts.
  bar->SetForceValue(0.1f);
  EXPECT_NEAR(bar->FrontFill->fillAmount(), 0.8f, 1e-4);
  bool frontDone = false, backDone = false;
  bar->SetValue(0.4f, [&] { frontDone = true; }, [&] { backDone = true; });
  EXPECT_FLOAT_EQ(bar->frontTweener.startValue(), 0.1f);
  Run(0.56f);
  EXPECT_TRUE(frontDone);
  EXPECT_FALSE(backDone);
  Run(0.2f);
  EXPECT_TRUE(backDone);
}

TEST_F(SliderTest, OnlyAFadingBarChangesItsAlpha) {
  ASSERT_TRUE(bar->AlphaGroup);
  bar->AlphaGroup->SetAlpha(0.7f);
  bar->isFade = false;
  bar->Init(1);
  bar->SetValue(0.3f);
  Run(2);
  EXPECT_FLOAT_EQ(bar->AlphaGroup->alpha(), 0.7f);

  bar->isFade = true;
  bar->Init(1);
  EXPECT_FLOAT_EQ(bar->AlphaGroup->alpha(), 0);
  bar->SetValue(0.6f);
  EXPECT_FLOAT_EQ(bar->AlphaGroup->alpha(), 1);
  Run(1.2f);
  float fading = bar->AlphaGroup->alpha();
  EXPECT_GT(fading, 0);
  EXPECT_LT(fading, 1);
  Run(0.5f);
  EXPECT_FLOAT_EQ(bar->AlphaGroup->alpha(), 0) << "gone 0.5 s after the fade-out delay";
}

}  // namespace
}  // namespace qm::testing
