// The arena defeat popup: it freezes the battle, reveals the loss on real
// time at time scale 0, skips from any step to the end, softens the loss by
// the card trophy bonus down to no loss at all, shows no more loss than the
// player holds, refuses the back key and runs the opener's confirm action once.
#include <gtest/gtest.h>

#include "battle/flow/ui/battle_freeze.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle_ui_fixture.h"
#include "data/card_data.h"
#include "foundation/event_name.h"
#include "ui/ui_state_manager.h"

namespace qm::testing {
namespace {

using State = UIBaseGameFailedPopupModel::eAnimationState;

class FailedPopupTest : public BattleUITest {
 protected:
  void ExtraRows(TableAsset& asset) override {
    // The profile tables' bonus limit is 30 trophies a card.
    asset.Row("DefineValue_DUNGEON_FAIL_TROPHY", "DefineValue", "\"value\": 5");
  }
  void SetUp() override {
    BattleUITest::SetUp();
    user().trophy = 100;  // enough for any loss; the floor at 0 has its own test
  }
  // The deck in slot order with those trophy counts.
  void Deck(const std::vector<int>& trophies) {
    game().CurrentDeckCardList.clear();
    for (size_t i = 0; i < trophies.size(); ++i) {
      CardData* card = game().GetCardData("Card_7000" + std::to_string(i + 1));
      ASSERT_NE(card, nullptr);
      card->trophy = trophies[i];
      game().CurrentDeckCardList.push_back(card);
    }
  }
  UIGameFailedPopupState* Open() {
    PopupCallback callback;
    callback.onConfirmCallback = [this] { ++confirms; };
    auto* popup = hub->AddPopup<UIGameFailedPopupState>(CreateEventParam(std::move(callback)));
    EXPECT_NE(popup, nullptr);
    EXPECT_NE(popup ? popup->View() : nullptr, nullptr) << "the view comes from the popup pool";
    return popup;
  }
  static State StateOf(UIGameFailedPopupState* popup) { return popup->Model->AnimaionState; }
  static bool Shown(const Ref<AnimationPlayer>& row) { return row && row->gameObject().activeInHierarchy(); }
  static std::string Total(UIGameFailedPopupView* view) { return view->UIITTropy->Text->text(); }
  static std::string CardCount(UIGameFailedPopupView* view, size_t i) {
    return view->CharacterSmallIcons[i]->UIITTropy->Text->text();
  }
  // Runs real time until the reveal reaches `state` (at most 15 s).
  void RunUntil(UIGameFailedPopupState* popup, State state) {
    for (int frame = 0; frame < 750 && int(StateOf(popup)) < int(state); ++frame) Run(0.02f);
  }
  int confirms = 0;
};

TEST_F(FailedPopupTest, TheRevealRunsOnRealTimeWhileTheBattleStandsStill) {
  Deck({3, 40, 2, 50});
  UIGameFailedPopupState* popup = Open();
  UIGameFailedPopupView* view = popup->View();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  EXPECT_TRUE(BattleFreeze::IsFrozen());
  EXPECT_FALSE(Shown(view->AnimationTropyFrame));
  EXPECT_FALSE(Shown(view->AnimationButtonFrame));

  struct Mark {
    float at;  // seconds of real time since the popup opened
    State state;
  };
  // Banner 2.5 s, trophies 1 s, four cards 5 x 0.2 s, the bonus 1 s.
  const Mark marks[] = {{2.4f, State::None},        {2.6f, State::Trophy},      {4.4f, State::Trophy},
                        {4.6f, State::BonusTrophy}, {5.4f, State::BonusTrophy}, {5.6f, State::Complete}};
  float now = 0;
  for (const Mark& m : marks) {
    Run(m.at - now);
    now = m.at;
    EXPECT_EQ(StateOf(popup), m.state) << m.at;
  }
  EXPECT_TRUE(Shown(view->AnimationButtonFrame));
  EXPECT_FLOAT_EQ(view->RTEffectFrame->anchoredPosition().y, 545);
  Run(1);
  ShowOnScreen(*view);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_failed_popup");
  EXPECT_TRUE(Near(frame.GetPixel(20, 900), Rgba8{0x0A, 0x0E, 0x1A, 255}, 30)) << "the blocker dims the whole screen";
  // s = 5; bonus cards (below 30) are the 3 and the 2: b = 4.
  EXPECT_EQ(Total(view), "-1");
  EXPECT_EQ(CardCount(view, 0), "0") << "a card never shows below 0";
  EXPECT_EQ(CardCount(view, 1), "35");
  EXPECT_EQ(CardCount(view, 2), "0");
  EXPECT_EQ(CardCount(view, 3), "45");

  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, popup) << "the back key never closes it";
  view->OnCloseClick();
  view->OnCloseClick();
  EXPECT_EQ(confirms, 1) << "the button runs the opener's confirm once";
  hub->ClearPopup();
  EXPECT_EQ(hub->Popup, popup) << "it refuses every close; leaving the battle removes it";
  LeaveScene();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(BattleFreeze::IsFrozen());
}

TEST_F(FailedPopupTest, TheBonusSoftensTheLossDownToNoLossAtAll) {
  struct Case {
    std::vector<int> trophies;
    std::string total;
  };
  // s = 5; each bonus card (below 30 trophies) is worth 2.
  const Case cases[] = {{{31, 32, 33}, "-5"},  // no bonus card: the loss stands
                        {{1, 40, 3}, "-1"},    // two bonus cards: 4 - 5
                        {{1, 2, 3}, "0"}};     // 6 of bonus for a loss of 5: no loss, never a gain
  for (const Case& c : cases) {
    SCOPED_TRACE(c.total);
    Deck(c.trophies);
    UIGameFailedPopupState* popup = Open();
    RunUntil(popup, State::Complete);
    Run(1.5f);
    EXPECT_EQ(Total(popup->View()), c.total);
    LeaveScene();
    Run(0.1f);
  }
}

// The profile keeps no count below 0: the confirm takes at most what the
// player holds, and the total ends at just that change.
TEST_F(FailedPopupTest, TheLossShownIsNoMoreThanThePlayerHolds) {
  struct Case {
    int holds;
    std::vector<int> trophies;
    std::string afterTrophyStep, total;
  };
  // s = 5; each bonus card (below 30 trophies) is worth 2.
  const Case cases[] = {{0, {31, 32, 33}, "0", "0"},   // nothing to lose
                        {0, {1, 2, 3}, "0", "0"},      // nor with the bonus
                        {3, {31, 32, 33}, "-3", "-3"},  // all they hold
                        {4, {1, 40, 3}, "-4", "-1"},    // 5 - 4 is less than they hold
                        {2, {1, 40, 3}, "-2", "-1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.holds << " held, " << c.total);
    user().trophy = c.holds;
    Deck(c.trophies);
    UIGameFailedPopupState* popup = Open();
    RunUntil(popup, State::Trophy);
    Run(0.8f);
    EXPECT_EQ(Total(popup->View()), c.afterTrophyStep);
    RunUntil(popup, State::Complete);
    Run(1.5f);
    EXPECT_EQ(Total(popup->View()), c.total);
    LeaveScene();
    Run(0.1f);

    // A skip ends at the same figures.
    popup = Open();
    popup->View()->OnSkipClick();
    EXPECT_EQ(Total(popup->View()), c.afterTrophyStep);
    // The total counts from the first mover's arrival (a pop of up to 0.5 s
    // drawn from the effects' stream, then its flight), then 0.5 s of steps.
    Run(3.0f);
    EXPECT_EQ(Total(popup->View()), c.total);
    LeaveScene();
    Run(0.1f);
  }
}

TEST_F(FailedPopupTest, ASkipAtEveryStepEndsTheRevealWithEverythingShown) {
  Deck({3, 40});
  struct Case {
    State at;
    bool buttonLater;  // the buttons show 1 s after the skip
  };
  const Case cases[] = {{State::None, true},        {State::Castle, true},     {State::Trophy, true},
                        {State::DeckTrophy, true},  {State::BonusTrophy, true}, {State::Complete, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.at));
    UIGameFailedPopupState* popup = Open();
    UIGameFailedPopupView* view = popup->View();
    if (c.at == State::Castle) {
      // Castle is passed within the frame that starts the trophies: stop there by hand.
      RunUntil(popup, State::Trophy);
      popup->Model->AnimaionState = State::Castle;
    } else {
      RunUntil(popup, c.at);
    }
    view->OnSkipClick();
    EXPECT_EQ(StateOf(popup), State::Complete);
    EXPECT_TRUE(Shown(view->AnimationTropyFrame));
    EXPECT_TRUE(Shown(view->AnimationCardFrame));
    for (size_t i = 0; i < 2; ++i) EXPECT_TRUE(view->CharacterSmallIcons[i]->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(view->RTEffectFrame->anchoredPosition().y, 545);
    if (c.buttonLater) {
      EXPECT_FALSE(Shown(view->AnimationButtonFrame));
      Run(0.9f);
      EXPECT_FALSE(Shown(view->AnimationButtonFrame));
    }
    Run(0.2f);
    EXPECT_TRUE(Shown(view->AnimationButtonFrame));
    Run(1);
    EXPECT_EQ(Total(view), "-3") << "the bonus still counts after a skip";
    view->OnSkipClick();  // a second skip does nothing
    EXPECT_EQ(StateOf(popup), State::Complete);
    LeaveScene();
    Run(0.1f);
  }
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1) << "every popup closed: the battle runs again";
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

class FailedPopupInputTest : public FailedPopupTest {};

// The defeat popup under a template name the content lacks.
struct RenamedFailedPopup : UIGameFailedPopupState {
  RenamedFailedPopup() { popupName = "UIGameFailedPopupGone"; }
};

TEST_F(FailedPopupInputTest, BadInputOpensAPopupThatStillEnds) {
  Deck({3});
  // Parameters of another type: the popup opens with no actions.
  auto* popup = hub->AddPopup<UIGameFailedPopupState>(CreateEventParam(42));
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->View(), nullptr);
  RunUntil(popup, State::Complete);
  EXPECT_EQ(StateOf(popup), State::Complete);
  popup->View()->OnCloseClick();  // no confirm action: nothing happens
  LeaveScene();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);

  // A template the popup pool lacks: reported, the popup stands without a view.
  problems.clear();
  UIGameFailedPopupState* bare = hub->AddPopup<RenamedFailedPopup>();
  ASSERT_NE(bare, nullptr);
  EXPECT_EQ(bare->View(), nullptr);
  EXPECT_FALSE(problems.empty()) << "the missing template is reported";
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0) << "still a freezing popup";
  LeaveScene();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

}  // namespace
}  // namespace qm::testing
