// The battle display: the mana gauge's count, exact and whole-unit fills
// (climbing or jumping with a flash), the dividers, the timer and the
// sudden-death count-down, the castle and portal bars, slot costs, touch
// panels, the joystick, the tutorial's missing timer and pause button, the
// monster button, the PvP opponent's line and a picture of the display.
#include <gtest/gtest.h>

#include "battle/flow/ui/ui_dungeon_view.h"
#include "ui/widgets/ui_artifact.h"
#include "battle_ui_fixture.h"
#include "data/arena_data.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/tween/tween_system.h"
#include "foundation/event_name.h"
#include "foundation/tween_util.h"

namespace qm::testing {
namespace {

class HudTest : public BattleUITest {
 protected:
  void SetUp() override {
    BattleUITest::SetUp();
    dungeon().mine.StageHPMAX = 1500;
    dungeon().mine.StageHP = 1500;
    dungeon().mine.StageMPMax = 10;
    dungeon().PlayRemainTime = 180;
    GameObject* root = MakeRoot("Prefab/UI/UIRootDungeonArena");
    ASSERT_NE(root, nullptr);
    view = root->GetComponentInChildren<UIDungeonArenaView>();
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->Hud.TextMP && view->Hud.ImageGaugeMPGoast && view->Hud.ImageGaugeMPReal && view->Hud.ImageGaugeMPFlash);
    view->OnEnter(model);
  }
  UIDungeonHud& hud() { return view->Hud; }
  void Mana(float mana) {
    dungeon().mine.StageMP = mana;
    hud().OnReflashMp();
  }
  UIDungeonArenaModel model;
  UIDungeonArenaView* view = nullptr;
};

TEST_F(HudTest, TheManaGaugeShowsWholeUnitsAndTheExactLevel) {
  Mana(6.7f);
  EXPECT_EQ(hud().TextMP->text(), "6 / 10");
  EXPECT_NEAR(hud().ImageGaugeMPGoast->fillAmount(), 0.67f, 1e-5);
  EXPECT_NEAR(hud().curMpRealFill, 0.6f, 1e-5);
  Run(0.1f);
  float climbing = hud().ImageGaugeMPReal->fillAmount();
  EXPECT_GT(climbing, 0.0f);
  EXPECT_LT(climbing, 0.6f) << "the whole-unit fill climbs in 0.2 s";
  Run(0.2f);
  EXPECT_NEAR(hud().ImageGaugeMPReal->fillAmount(), 0.6f, 1e-5);

  // A launch of cost 3: both fills jump to 0.3 and the flash pulses.
  Mana(3.7f);
  EXPECT_EQ(hud().TextMP->text(), "3 / 10");
  EXPECT_NEAR(hud().ImageGaugeMPReal->fillAmount(), 0.3f, 1e-5) << "no climb down";
  EXPECT_NEAR(hud().ImageGaugeMPFlash->fillAmount(), 0.3f, 1e-5);
  EXPECT_FLOAT_EQ(hud().ImageGaugeMPFlash->color().a, 0) << "the flash starts transparent";
  Run(0.2f);
  EXPECT_GT(hud().ImageGaugeMPFlash->color().a, 0.8f) << "opaque white after 0.2 s";
  Run(0.2f);
  EXPECT_LT(hud().ImageGaugeMPFlash->color().a, 0.2f) << "and back";
  EXPECT_TRUE(TweenUtil::IsTween(hud().ImageGaugeMPFlash->transform()));

  // Mana inside the same unit moves the exact fill only.
  Mana(3.95f);
  EXPECT_NEAR(hud().ImageGaugeMPReal->fillAmount(), 0.3f, 1e-5);
  EXPECT_NEAR(hud().ImageGaugeMPGoast->fillAmount(), 0.395f, 1e-5);
}

TEST_F(HudTest, DividersFollowTheMaximum) {
  struct Case {
    float max;
    int shown;
  };
  for (Case c : {Case{10, 9}, Case{6, 5}, Case{1, 0}}) {
    dungeon().mine.StageMPMax = c.max;
    Mana(0);
    int shown = 0;
    for (const Ref<Transform>& mark : hud().GoSliderDivides) shown += mark->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.shown) << c.max;
  }
  dungeon().mine.StageMPMax = 12.5f;
  Mana(12.5f);
  EXPECT_EQ(hud().TextMP->text(), "12 / 12.5");
}

TEST_F(HudTest, TheTimerAndTheSuddenDeathCountDown) {
  struct Case {
    float remain;
    std::string timer, countDown;
  };
  const Case cases[] = {{180, "03:00", ""}, {65.5f, "01:05", ""}, {10.5f, "00:10", ""},
                        {10, "00:10", "10"}, {9, "00:09", "9"},   {0.5f, "00:00", "0.5"},
                        {0, "00:00", ""},    {-3, "00:00", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.remain);
    dungeon().PlayRemainTime = c.remain;
    hud().OnReflashTime();
    hud().OnReflashCountDown();
    EXPECT_EQ(hud().TextTimer->text(), c.timer);
    EXPECT_EQ(hud().TextCountDown->text(), c.countDown);
  }
  // A shown count pops from 1.2 and fades on real time, also while frozen.
  dungeon().PlayRemainTime = 5;
  hud().OnReflashCountDown();
  Transform& t = hud().TextCountDown->transform();
  EXPECT_FLOAT_EQ(t.localScale().x, 1.2f);
  engine.time().timeScale = 0;
  Run(1);
  EXPECT_FLOAT_EQ(t.localScale().x, 1.2f) << "the pop runs on game time";
  EXPECT_LT(hud().TextCountDown->color().a, 0.05f) << "the fade runs on real time";
  engine.time().timeScale = 1;
}

TEST_F(HudTest, CastleBarCostsPanelsAndJoystick) {
  dungeon().mine.StageHP = 749.6f;
  hud().OnReflashHp();
  EXPECT_EQ(hud().TextCastleHPPer->text(), "750/1500");
  Run(1);
  EXPECT_NEAR(hud().CastleSliderHP->FrontFill->fillAmount(), 749.6f / 1500, 1e-4);

  hud().SetContorllerColliderEnable(false);
  EXPECT_FALSE(hud().GoControllPanels[0]->gameObject().activeSelf());
  EXPECT_FALSE(hud().GoControllPanels[1]->gameObject().activeSelf());
  hud().SetContorllerColliderRightEnable(true);
  EXPECT_FALSE(hud().GoControllPanels[0]->gameObject().activeSelf());
  EXPECT_TRUE(hud().GoControllPanels[1]->gameObject().activeSelf());

  hud().OnManaAnimation(2);  // no third cost animation: nothing plays
  hud().OnManaAnimation(-1);
  hud().OnManaAnimation(1);
  EXPECT_TRUE(hud().AnimationMPCosts[1]->IsPlaying());

  // The joystick stands on the field's touch points: on the display drawn
  // over the screen, at their screen pixels through the field's camera.
  Camera* field = Camera::main();
  if (!field) {
    GameObject& object = engine.world().CreateObject("Main Camera");
    object.SetTag("MainCamera");
    object.transform().SetPosition({0, 0, -10});
    field = &object.AddComponent<Camera>();
    field->SetOrthographicSize(12);
  }
  view->ShowJoyStick({1, 2}, {1.5f, 1});
  EXPECT_TRUE(hud().GoJoyStick->gameObject().activeSelf());
  Vector3 base = field->WorldToScreenPoint({1, 2, 0}), knob = field->WorldToScreenPoint({1.5f, 1, 0});
  EXPECT_NEAR(hud().GoJoyStickBG->position().x, base.x, 1e-3);
  EXPECT_NEAR(hud().GoJoyStickBG->position().y, base.y, 1e-3);
  EXPECT_NEAR(hud().GoJoyStick->position().x, knob.x, 1e-3);
  EXPECT_GT(hud().GoJoyStick->position().x, 270) << "right of the screen's middle, not at its corner";
  view->HideJoyStick();
  EXPECT_FALSE(hud().GoJoyStickBG->gameObject().activeSelf());
}

TEST_F(HudTest, ArenaButtonsDuringTheTutorialAndTheMonsterInformation) {
  // A new profile is in the battle tutorial: no timer frame, no pause.
  EXPECT_FALSE(view->GoTimer->gameObject().activeSelf());
  EXPECT_FALSE(hud().GoPauseButton->gameObject().activeSelf());
  EXPECT_FALSE(view->GoMonsterInfoButton->gameObject().activeSelf()) << "no arena describes its monsters here";

  model.appaerMonsterKeyList = {"Monster_80001", "Monster_80002", "Monster_80001", "Monster_80002"};
  ArenaData arena("Arena_Test");
  model.ArenaData = &arena;
  arena.isMonsterInfo = false;
  view->OnRefreshMonsterInfo();
  EXPECT_FALSE(view->GoMonsterInfoButton->gameObject().activeSelf()) << "turned off by the player";
}

TEST_F(HudTest, APictureOfTheDisplay) {
  dungeon().mine.StageHP = 750;
  hud().OnReflashHp();
  Mana(6.7f);
  Run(1);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_hud");
  // The frame is 540 x 960; the canvas reference 1080 x 1920, so half scale.
  // Mana gauge: 820 wide at y 180 from the bottom, fill inset 6 each side.
  const int manaY = 960 - 90;
  const float innerLeft = 270 - 205 + 3, innerWidth = 410 - 6;
  int edge = int(innerLeft + innerWidth * 0.6f);
  EXPECT_TRUE(Near(frame.GetPixel(edge - 6, manaY), Rgba8{0x2F, 0x6B, 0xFF, 255})) << "whole units up to 0.6";
  EXPECT_TRUE(Near(frame.GetPixel(edge + 6, manaY), Rgba8{0x7F, 0xA8, 0xF5, 255})) << "the exact level beyond";
  // Castle bar: 620 wide at y 250, half full.
  const int castleY = 960 - 125;
  EXPECT_TRUE(Near(frame.GetPixel(270 - 80, castleY), Rgba8{0x4C, 0xC3, 0x6A, 255})) << "health in green";
  Rgba8 lost = frame.GetPixel(270 + 80, castleY);
  EXPECT_LT(lost.g, 80) << "lost health shows the dark background";
}

class PvPHudTest : public BattleUITest {};

TEST_F(PvPHudTest, TheOpponentsBarAndName) {
  dungeon().enemy.StageHPMAX = 2000;
  dungeon().enemy.StageHP = 500;
  GameObject* root = MakeRoot("Prefab/UI/UIRootDungeonPvP");
  ASSERT_NE(root, nullptr);
  UIDungeonPvPView* view = root->GetComponentInChildren<UIDungeonPvPView>();
  ASSERT_NE(view, nullptr);
  UIDungeonPvPModel model;
  view->OnEnter(model);
  EXPECT_EQ(view->TextEnemyHP->text(), "500/2000");
  EXPECT_EQ(view->TextEnemyTrophy->text(), "0") << "no opponent: defaults";
  EXPECT_FALSE(view->MineArtifact->gameObject().activeSelf());
  EXPECT_FALSE(view->EnemyArtifact->gameObject().activeSelf());
  Run(1);
  EXPECT_NEAR(view->EnemySliderHP->FrontFill->fillAmount(), 0.25f, 1e-4);
}

}  // namespace
}  // namespace qm::testing
