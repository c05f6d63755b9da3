// Popovers: the text box's width and its pivot by where the player tapped,
// the reward box's six cards (the shared reward cards) with their counts and
// chances, the caller's reward left as it was, one box at a time, and what
// closes it.
#include <gtest/gtest.h>

#include "data/data.h"
#include "data/game_data.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "app/resolution_manager.h"
#include "foundation/game_clock.h"
#include "foundation/util_level.h"
#include "game_data_fixture.h"
#include "ui/lobby_ui_base.h"
#include "ui/ui_popover.h"
#include "ui/widgets/ui_reward_card.h"
#include "ui/widgets/widget_components.h"
#include "ui_fixture.h"
#include "ui_test_states.h"

namespace qm::uitest {
namespace {

// Opens popovers the way screens do, by sending OnPopover with a parameter object, and inspects
// the box that the popover state then holds. The parameter's type picks the kind of box: text,
// reward contents or reward icon. The constructor prepares texts, clock and tables, starts the
// game data, then builds the lobby and puts the popover state on it as a sub-state. Box reads the
// open box back and gives null when none is open or another kind is, so the same call checks
// opening, replacing and closing.
class PopoverTest : public UIFixture {
 protected:
  PopoverTest() : UIFixture(&RegisterWidgetComponents) {
    AddText("Localize_Common_30", "Possible contents");
    engine.device().persistentDataPath = folder.path();
    UtilTime::BindServerClock(&server);
    // The tables are loaded before the game data is initialized and started, so that it starts on
    // the rows added here.
    testing::TableAsset asset = testing::ProfileTables();
    // Gold, gems and all four grades: Normal for sure, the others by chance.
    asset.Row("RewardBox_Full", "RewardBox",
              R"("gold_rate": 2, "gem_max": 5, "normal_default": 6, "normal_incrace_rate": 1.1, "normal_probability": 1,)"
              R"("rare_default": 2, "rare_incrace_rate": 1.05, "rare_probability": 0.25, "unique_probability": 0.05,)"
              R"("unique_default": 1, "legend_probability": 0.01, "legend_default": 1)");
    // Only gems are filled in, so this box has a single card to show.
    asset.Row("RewardBox_Gems", "RewardBox", R"("gem_max": 3)");
    EXPECT_TRUE(Data::Tables().LoadText(asset.Text(), "popover fixture").ok);
    Data::Game().Initialize();
    Data::Game().OnStart();
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    class Lobby : public LobbyUI_Base {};
    // The popover state is added as a sub-state, so a current state has to be in place first; an
    // empty lobby is enough.
    hub->SetNextStateImmediately<Lobby>();
    popovers = hub->AddSubStateImmediately<UIPopoverState>();
  }
  // The clock binding points at the server member, which is destroyed right after this body, so it
  // is undone here.
  ~PopoverTest() override { UtilTime::BindServerClock(nullptr); }

  // Gives null for an empty reference or a component of another type, which the callers check.
  static UIRewardSmallCard* CardOf(const Ref<Component>& card) { return dynamic_cast<UIRewardSmallCard*>(card.Get()); }
  template <class T>
  T* Box() const {
    // The view is tested first because the state may have none, and a cast to the wrong kind of
    // box also ends in null.
    return popovers->View() ? dynamic_cast<T*>(popovers->View()->popover.Get()) : nullptr;
  }
  testing::ScratchFolder folder;
  testing::DeviceClockServer server;
  UIManager* manager = nullptr;
  UIPopoverState* popovers = nullptr;
};

TEST_F(PopoverTest, TheTextBoxOpensAwayFromTheNearestEdges) {
  struct Case {
    Vector2 tap;  // screen pixels, from the bottom left
    Vector2 pivot;
  };
  // The pivot names the corner of the box that lies on the tap: {0, 1} is its top left, so the box
  // reaches right and down, and {1, 0} is its bottom right, so it reaches left and up.
  const Case cases[] = {
      {{100, 800}, {0, 1}},  // upper left: hangs right and down
      {{500, 800}, {1, 1}},  // right half near the edge: opens to the left
      {{100, 20}, {0, 0}},   // near the bottom: opens upwards
      {{500, 20}, {1, 0}},
  };
  for (const Case& c : cases) {
    UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("Gold").SetPosition({c.tap.x, c.tap.y, 0}));
    UIPopoverText* box = Box<UIPopoverText>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->contentRectTransform->pivot(), c.pivot) << c.tap.x << "," << c.tap.y;
    // Closed between cases, so each tap opens its box afresh.
    UIStateManager::Send(EventName::OnClosePopover);
    EXPECT_EQ(Box<UIPopoverText>(), nullptr);
  }
}

TEST_F(PopoverTest, ALongTextWrapsAtFourTenthsOfTheUIWidthAndTheBoxAddsItsPadding) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("Hi"));
  UIPopoverText* box = Box<UIPopoverText>();
  ASSERT_NE(box, nullptr);
  float shortWidth = box->GetSize().x;
  EXPECT_FLOAT_EQ(shortWidth, box->Text->GetPreferredWidth()) << "a short text keeps its own width";
  // The frame is 20 larger than the text in both directions.
  EXPECT_EQ(box->contentRectTransform->size(), (box->GetSize() + Vector2{20, 20}));

  std::string longText(200, 'w');
  // Spaces at 8, 17, 26 and so on make words of eight letters, which gives the text places to
  // wrap.
  for (size_t i = 8; i < longText.size(); i += 9) longText[i] = ' ';
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create(longText));
  EXPECT_EQ(Box<UIPopoverText>(), box) << "the open box shows the next request of its kind";
  float uiWidth = ResolutionManager::Instance().width;
  // The wrapped width is a share of the UI width, not of the screen's pixels: a UI width of 1080
  // would give 432.
  EXPECT_FLOAT_EQ(box->GetSize().x, 0.4f * uiWidth);
  EXPECT_GT(box->GetSize().y, 100) << "wrapped onto several lines";
}

TEST_F(PopoverTest, TheRewardBoxShowsSixCardsInOrderAndLeavesTheCallersRewardAlone) {
  RewardData box(eRewardType::WoodBox, 1, "RewardBox_Full", eRewardCondition::Arena);
  box.conditionMask = eRewardCondition::Arena;
  // Create works on its own copy: there it clears the arena condition, while the caller's reward
  // must keep it. The 2 is the arena used for the counts, and the -1 asks for the caption and the
  // higher row.
  UIStateManager::Send(EventName::OnPopover, PopoverRewardInfoParam::Create(box, {0, 0, 0}, 2, -1));
  EXPECT_EQ(box.conditionMask, eRewardCondition::Arena) << "the caller's reward keeps its arena test";
  UIPopoverRewardInfo* info = Box<UIPopoverRewardInfo>();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Request.rewardData.conditionMask, eRewardCondition::None);
  EXPECT_EQ(info->TextProbability->text(), "Possible contents");
  EXPECT_EQ(info->RTItemGroup->anchoredPosition(), (Vector2{-51, 33}));
  std::vector<std::string> counts;
  for (auto& ref : info->RewardSmallCards) {
    UIRewardSmallCard* card = CardOf(ref);
    ASSERT_NE(card, nullptr);
    // Hidden cards are skipped, so the list holds the visible cards in slot order.
    if (card->gameObject().activeSelf()) counts.push_back(card->TextCount->text());
    EXPECT_FALSE(card->isButtonEnable) << "the box's cards only show";
  }
  // Gold, gems, then Normal (sure: its count at arena 2), Rare, Unique, Legend by chance.
  int normal = int(Util::CalcValueToIncreaseToRate(2, 6, 0, 1.1f));
  // A chance of 1 gives a plain count, here cut to a whole number as in the line above. A smaller
  // chance gives a range with the percentage, so 0.25 becomes 25%. The gold card is shown even at
  // x0.
  std::vector<std::string> expected = {"x0", "x5", "x" + std::to_string(normal), "x0~1 (25%)", "x0~1 (5%)", "x0~1 (1%)"};
  EXPECT_EQ(counts, expected);
  EXPECT_EQ(CardOf(info->RewardSmallCards[1])->ImageIcon->spriteName(), "UI_Gift_Gem");

  // A box with gems alone: one card, and a chance at 0 puts the row lower without a caption.
  UIStateManager::Send(EventName::OnPopover,
                       PopoverRewardInfoParam::Create(RewardData(eRewardType::WoodBox, 1, "RewardBox_Gems"), {0, 0, 0}, 1, 0));
  // The open box is reused for a request of the same kind, so info still points at it, and the
  // five cards left from the full box have to be hidden.
  int shown = 0;
  for (auto& card : info->RewardSmallCards) shown += card->gameObject().activeSelf();
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(info->TextProbability->text(), "");
  EXPECT_EQ(info->RTItemGroup->anchoredPosition(), (Vector2{-51, -33}));

  RewardData card(eRewardType::Card, 1, "Card_1", eRewardCondition::Arena);
  card.conditionMask = eRewardCondition::Arena;
  // The icon popover's parameter follows the same rule: the condition is cleared in the copy and
  // kept in the caller's reward.
  PopoverRewardIconParam icon = PopoverRewardIconParam::Create(card);
  EXPECT_EQ(card.conditionMask, eRewardCondition::Arena);
  EXPECT_EQ(icon.rewardData.conditionMask, eRewardCondition::None);
}

// A box can only show its own kind of request, so a reward icon request has to close the text box
// and open another one.
TEST_F(PopoverTest, ARequestOfAnotherKindReplacesTheOpenBox) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("Tip"));
  ASSERT_NE(Box<UIPopoverText>(), nullptr);
  UIStateManager::Send(EventName::OnPopover, PopoverRewardIconParam::Create(RewardData(eRewardType::Gold, 100, "")));
  EXPECT_EQ(Box<UIPopoverText>(), nullptr);
  UIPopoverRewardIcon* icon = Box<UIPopoverRewardIcon>();
  ASSERT_NE(icon, nullptr) << "the right kind opens instead";
  ASSERT_NE(CardOf(icon->RewardCard), nullptr);
  EXPECT_FALSE(CardOf(icon->RewardCard)->TextCount->gameObject().activeSelf()) << "the icon box hides the amount";
  EXPECT_EQ(icon->contentRectTransform->size(), (Vector2{250, 250}));
  // The replaced box went back to its pool; a count of 1 would mean it was still spawned behind
  // the new one.
  EXPECT_EQ(PoolManager::UIPool()->Find("UIPopoverText")->spawnedCount(), 0u);
  // A plain number matches none of the parameter types, so the open box stays as it is.
  UIStateManager::Send(EventName::OnPopover, 7);
  EXPECT_EQ(Box<UIPopoverRewardIcon>(), icon) << "other parameters are ignored";
}

TEST_F(PopoverTest, APressOrOneBackKeyClosesTheBoxAndTheBackKeyAlsoTheTopPopup) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("Tip"));
  engine.FindService<InputState>()->QueuePointer(PointerAction::Press, 10, 10);
  // A queued press takes effect when the engine steps, not when it is queued.
  engine.Step();
  EXPECT_EQ(Box<UIPopoverText>(), nullptr) << "a press anywhere closes it";

  UIState_Base* lobby = hub->GetCurState();
  lobby->AddPopup<P1>();
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("Tip"));
  // A single message has to close both the popover and the popup under it, so the player needs no
  // second press.
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Box<UIPopoverText>(), nullptr);
  EXPECT_TRUE(lobby->IsEmptyPopup()) << "the same back key closed the popup";
}

// A press closes an open box and the click that follows opens one, so a tap squeezed into a single
// frame must not undo itself.
TEST_F(PopoverTest, AOneFrameTapOnAnInfoButtonOpensTheBoxAndTheNextTapClosesIt) {
  // An info button on the lobby's screens, as a player taps it.
  GameObject& object = engine.world().CreateObject("Info", manager->UICanvasRoot(), std::make_unique<RectTransform>());
  // The cast holds because the object was created with a RectTransform just above.
  auto& rect = static_cast<RectTransform&>(object.transform());
  // Anchored to the middle of its parent, the button lies under the tap at 270, 480, while 40, 40
  // falls outside it.
  rect.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  rect.SetSizeDelta({200, 200});
  object.AddComponent<Image>();
  object.AddComponent<Button>().onClick().AddListener(
      [] { UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("A sturdy knight")); });
  engine.Step();
  InputState& input = *engine.FindService<InputState>();
  // Press and release are queued together before the one step, so both are handled in the same
  // frame.
  auto tap = [&](float x, float y) {
    input.QueuePointer(PointerAction::Press, x, y);
    input.QueuePointer(PointerAction::Release, x, y);
    engine.Step();
  };
  tap(270, 480);  // press and release in one frame
  EXPECT_NE(Box<UIPopoverText>(), nullptr) << "the opening tap's own press does not close it";
  // A few more frames would bring out a close that was only delayed.
  engine.StepFrames(3);
  EXPECT_NE(Box<UIPopoverText>(), nullptr) << "it stays open";
  tap(40, 40);
  EXPECT_EQ(Box<UIPopoverText>(), nullptr) << "the next tap anywhere closes it";
  tap(270, 480);
  EXPECT_NE(Box<UIPopoverText>(), nullptr) << "and the button opens it again";
}

TEST_F(PopoverTest, ABoxWithoutARowShowsBlankInsteadOfThePreviousBoxAndIsLoggedOnce) {
  std::vector<std::string> warnings;
  // The callback keeps a reference to warnings, so it has to be removed while that list still
  // exists.
  int listener = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning) warnings.emplace_back(text);
  });
  UIStateManager::Send(EventName::OnPopover,
                       PopoverRewardInfoParam::Create(RewardData(eRewardType::WoodBox, 1, "RewardBox_Full"), {0, 0, 0}, 1, 0));
  UIPopoverRewardInfo* info = Box<UIPopoverRewardInfo>();
  ASSERT_NE(info, nullptr);
  auto shown = [&] {
    int n = 0;
    for (auto& card : info->RewardSmallCards) n += card->gameObject().activeSelf();
    return n;
  };
  // Makes sure the first box did show cards; otherwise the zero below would say nothing about
  // clearing them.
  ASSERT_GT(shown(), 0);
  // Asked for twice, because the second request must stay blank too but add no second warning.
  for (int i = 0; i < 2; ++i) {
    UIStateManager::Send(EventName::OnPopover, PopoverRewardInfoParam::Create(
                                                   RewardData(eRewardType::WoodBox, 1, "RewardBox_Gone"), {0, 0, 0}, 1, 0));
    EXPECT_EQ(Box<UIPopoverRewardInfo>(), info);
    EXPECT_EQ(shown(), 0) << "no card of the box shown before";
  }
  Log::RemoveCallback(listener);
  int named = 0;
  // Only warnings that name the lacking key are counted, so unrelated ones do not upset the
  // result.
  for (const std::string& w : warnings) named += w.find("RewardBox_Gone") != std::string::npos;
  EXPECT_EQ(named, 1) << "logged once";
}

TEST_F(PopoverTest, NearTheLeftEdgeTheRewardBoxSlidesRightWhileItsTailPointsAtTheTap) {
  Transform* popoverRoot = manager->UIPopoverRoot();
  ASSERT_NE(popoverRoot, nullptr);
  RectTransform& area = static_cast<RectTransform&>(*popoverRoot);
  // A point near the left edge, half way up, in world space of the popover area.
  Vector3 world = area.TransformPoint({-area.size().x / 2 + 60, 0, 0});
  // This request takes a point in world space, unlike the text box's tap, which is given in screen
  // pixels.
  UIStateManager::Send(EventName::OnPopover,
                       PopoverRewardInfoParam::Create(RewardData(eRewardType::WoodBox, 1, "RewardBox_Full"), world, 1, 0));
  UIPopoverRewardInfo* info = Box<UIPopoverRewardInfo>();
  ASSERT_NE(info, nullptr);
  // A pivot below the middle puts more of the box to the right of the tapped point, which keeps it
  // away from the left edge.
  EXPECT_LT(info->contentRectTransform->pivot().x, 0.5f) << "the box moves right";
  // A pivot of -0.3 lies below the box, so its bottom edge stands three tenths of its height above
  // the point: 120 for a height of 400.
  EXPECT_FLOAT_EQ(info->contentRectTransform->pivot().y, -0.3f);
  // Tail and tap are both brought into the box's own space, so their x values compare directly
  // even though the box has shifted.
  Vector3 tailLocal = info->contentRectTransform->InverseTransformPoint(info->RTTail->position());
  Vector3 tapLocal = info->contentRectTransform->InverseTransformPoint(world);
  EXPECT_NEAR(tailLocal.x, tapLocal.x, 0.5f) << "the tail stays over the tapped element";
  EXPECT_FLOAT_EQ(info->RTTail->anchoredPosition().y, -258);
  engine.StepSeconds(0.4);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "popover_reward_box");
}

TEST_F(PopoverTest, TheTextBoxIsDrawnWhereThePlayerTapped) {
  UIStateManager::Send(EventName::OnPopover, PopoverParam::Create("A sturdy knight").SetPosition({120, 700, 0}));
  engine.StepSeconds(0.4);
  const Framebuffer& frame = Frame();
  SaveShot(frame, "popover_text");
  // Hanging right of and below the tap (rows count from the top, the tap is at row 260).
  auto creamIn = [&](int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Near(frame.GetPixel(x, y), {0xFF, 0xF4, 0xD6, 255}, 20);
    return n;
  };
  // The area holds 160 * 40 = 6400 pixels, so 1500 leaves room for letters and rounded edges. The
  // empty area checked next stops two pixels short of the tap.
  EXPECT_GT(creamIn(120, 260, 280, 300), 1500) << "the box below right of the tap";
  EXPECT_EQ(creamIn(0, 150, 118, 258), 0) << "nothing above left of it";
}

}  // namespace
}  // namespace qm::uitest
