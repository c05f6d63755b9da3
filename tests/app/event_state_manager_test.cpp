// The broadcast front: two separate sends, the game side first and to the
// end, each hub reached only if it exists, and the exact message names.
#include "app/event_state_manager.h"

#include <gtest/gtest.h>

#include "app/game_state_base.h"
#include "foundation/event_name.h"
#include "foundation/message_recorder.h"

namespace qm {
namespace {

// The tests send broadcasts through EventStateManager and check which hub gets what, and when. The
// game side is a state machine with Listener as its current state, the UI side a RecordingUIHub,
// and a test creates just the hubs it needs. Both write prefixed names into one shared list, which
// shows how their deliveries interleave. The state machine creates Listener from its type alone,
// so the state finds the running test's list through this pointer, set in SetUp and cleared in
// TearDown.
std::vector<std::string>* gOrder = nullptr;

class Listener : public GameState_Base {
 public:
  ParamSet seen;
  // Logs first and acts afterwards, so whatever a nested broadcast adds comes later in the list.
  // After the state change it uses the global list and none of its own members, so it does not
  // depend on this state still being alive.
  void OnEvent(EventMessage& msg) override {
    gOrder->push_back("game:" + msg.Msg);
    seen = msg.InParams;
    if (msg.Msg == EventName::OnNewDay) EventStateManager::Send(EventName::OnCheckSeason);
    if (msg.Msg == "Cascade") {
      GameStateManager::Instance().SetNextStateImmediately<Listener>();
      gOrder->push_back("game:state changed");
    }
  }
};

class EventStateManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { gOrder = &order; }
  void TearDown() override { gOrder = nullptr; }
  // Calling Instance brings the hub into being, so tests that need it absent must not call this.
  RecordingUIHub& MakeUIHub() {
    RecordingUIHub& ui = RecordingUIHub::Instance();
    ui.onMessage = [this](EventMessage& m) { order.push_back("ui:" + m.Msg); };
    return ui;
  }
  Listener* MakeGameHub() { return GameStateManager::Instance().MainFSM->SetNextStateImmediately<Listener>(); }

  // Declared before the engine and so destroyed after it, which keeps the list alive for the UI
  // callback while the engine shuts down.
  std::vector<std::string> order;
  Engine engine;
};

TEST_F(EventStateManagerTest, WithNoHubABroadcastDoesNothingAndTakesNothing) {
  // These four calls cover the forms with no value, one, two and three values.
  EventStateManager::Send(EventName::OnNewDay);
  EventStateManager::Send(EventName::OnCastleHP, 1);
  EventStateManager::Send("X", 1, 2);
  EventStateManager::Send("X", 1, 2, 3);
  // IsValid asks whether a hub exists without creating one. A broadcast that used Instance would
  // create the hub and fail here.
  EXPECT_FALSE(GameStateManager::IsValid());
  EXPECT_FALSE(RecordingUIHub::IsValid());
  // The count is of messages lying in the pool. One taken and given back would leave 1, as the
  // next test shows.
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), 0) << "nothing taken and given back";
}

TEST_F(EventStateManagerTest, WithOnlyTheUIHubExactlyOneMessageIsSent) {
  RecordingUIHub& ui = MakeUIHub();
  EventStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(ui.Names(), (std::vector<std::string>{"ClosePopup"}));
  EXPECT_EQ(EventMessageManager::Instance().pool->Count(), 1) << "one message taken and returned";
}

// The game side handles its message to the end, nested broadcasts and state
// changes included, before the UI's message is even created.
TEST_F(EventStateManagerTest, TheGameHubFinishesBeforeTheUIHubTakesTheMessage) {
  MakeUIHub();
  MakeGameHub();
  EventStateManager::Send(EventName::OnNewDay);
  // The game's handler for the new day sends the season check, which reaches both hubs before the
  // outer call goes on to the UI. Hence the UI hears the inner message first.
  EXPECT_EQ(order, (std::vector<std::string>{"game:OnNewDay", "game:OnCheckSeason", "ui:OnCheckSeason", "ui:OnNewDay"}));
  order.clear();
  EventStateManager::Send("Cascade");
  EXPECT_EQ(order, (std::vector<std::string>{"game:Cascade", "game:state changed", "ui:Cascade"}));
}

TEST_F(EventStateManagerTest, OneValueBroadcastsFollowTheOneValueRuleOnEachHub) {
  RecordingUIHub& ui = MakeUIHub();
  Listener* game = MakeGameHub();
  ParamSet shot = CreateEventParam(true);
  // A value that is already a parameter set is passed through without being wrapped again.
  EventStateManager::Send(EventName::ShotColliderEnable, shot);
  EXPECT_EQ(game->seen, shot);
  EXPECT_EQ(ui.received.back().params, shot) << "both hubs get the very same set";

  // A plain 2 is wrapped once for each send, so the two sets have equal types but are different
  // objects.
  EventStateManager::Send(EventName::OnCastleHP, 2);
  EXPECT_TRUE(IsType<int>(game->seen));
  EXPECT_TRUE(IsType<int>(ui.received.back().params));
  EXPECT_NE(game->seen, ui.received.back().params) << "each hub wraps a plain value itself";

  // A typed null pointer arrives as no set at all, not as a set that holds a null.
  EventStateManager::Send(EventName::OnCastleHP, static_cast<Listener*>(nullptr));
  EXPECT_EQ(game->seen, nullptr);
  EXPECT_EQ(ui.received.back().params, nullptr);

  EventStateManager::Send("Two", 1, 2.0f);
  EXPECT_TRUE((IsType<int, float>(game->seen)));
  EXPECT_TRUE((IsType<int, float>(ui.received.back().params)));
}

TEST_F(EventStateManagerTest, TheThreeValueFormReachesOnlyTheUI) {
  RecordingUIHub& ui = MakeUIHub();
  MakeGameHub();
  // The game hub exists here, so its silence comes from the three-value form and not from a
  // missing hub.
  EventStateManager::Send(EventName::OnManaPotionEffect, 1, 2, Vector3{});
  EXPECT_EQ(order, (std::vector<std::string>{"ui:OnManaPotionEffect"}));
  EXPECT_TRUE((IsType<int, int, Vector3>(ui.received.back().params)));
}

TEST_F(EventStateManagerTest, MessageNamesAreKeptAsTheyAreSentOddSpellingsIncluded) {
  // Pairs each constant with the text really sent. Some values end in a blank and some differ from
  // the constant's name, so receivers should use the constant instead of retyping the text.
  struct Case {
    std::string_view constant;
    const char* value;
  } cases[] = {
      {EventName::OnCardUpgrade, "OnCardUpgrade "},
      {EventName::OnArtifactUpgrade, "OnArtifactUpgrade "},
      {EventName::OnArtifactLevelUpReward, "OnArtifactLevelUpReward "},
      {EventName::OnPvPArtifactSelect, "OnPvPArtifactSelected"},
      {EventName::SetLockClosePopup, "SetLockClosePopupSetting"},
      {EventName::OnToast, "OnToastMessage"},
      {EventName::OnShopGoldPurchase, "OnGoldPurchase"},
      {EventName::OnShopGemPurchase, "OnGemPurchase"},
      {EventName::OnShopCardBoxPurchase, "OnCardBoxPurchase"},
      {EventName::OnPortalHP, "OnBossMonsterDamage"},
      {EventName::OpenUserLevelUpPpoup, "OpenUserLevelUpPpoup"},
      {EventName::OpenPvPWaitngForPlayerPopup, "OpenPvPWaitngForPlayerPopup"},
      {EventName::OpenArenaMonsterInfoPopupView, "OpenArenaMonsterInfoPopupView"},
      {EventName::OpenTavrendelArtifactLabeUpgradePopup, "OpenTavrendelArtifactLabeUpgradePopup"},
      {EventName::OnUnitEvation, "OnUnitEvation"},
  };
  // A string view compared with a C string compares the characters, trailing blanks included.
  for (const Case& c : cases) EXPECT_EQ(c.constant, c.value);

  RecordingUIHub& ui = MakeUIHub();
  EventStateManager::Send(EventName::OnCardUpgrade);
  EXPECT_NE(ui.received.back().msg, "OnCardUpgrade") << "a receiver without the blank never matches";
}

}  // namespace
}  // namespace qm
