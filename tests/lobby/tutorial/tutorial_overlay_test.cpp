// The focus overlay: a tap on the spotlight replays what the target would
// have done, the finger mirrors near the screen's edges, and a fixed
// spotlight grows on narrow screens.
#include <gtest/gtest.h>

#include "data/table_data.h"
#include "data/table_progress.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby_fixture.h"
#include "ui/tutorial_focus_object.h"
#include "ui/zv_button.h"

namespace qm::lobbytest {
namespace {

// Drives the focus overlay directly, with no tutorial run behind it: a test places a target, calls
// Initialize and then OnEnter or OnFocusLocation, and reads back the spotlight and finger. The
// setup sits in the constructor, where gtest's ASSERT macros cannot be used, so the overlay's null
// check is left to a test body.
class TutorialOverlayTest : public LobbyFixture {
 protected:
  TutorialOverlayTest() {
    MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    overlay = FindTutorialOverlay(true);
    RecordUI();
  }
  UICutsceneFocus& Focus() { return *overlay->CutSceneFocus.Get(); }
  // A target beside the spotlight, centred at `at` in the overlay's units.
  GameObject& Target(Vector2 at, Vector2 size = {120, 80}) {
    GameObject& object = engine.world().CreateObject("Target", &overlay->transform(), std::make_unique<RectTransform>());
    auto& rect = static_cast<RectTransform&>(object.transform());
    // With the anchor values at one half, positions count from the overlay's centre: positive x is
    // to the right and negative y towards the bottom.
    rect.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, at, size);
    return object;
  }

  UITutorialOverlay* overlay = nullptr;
};

TEST_F(TutorialOverlayTest, AButtonAndTriggerTargetReplaysBothOnOneTap) {
  ASSERT_NE(overlay, nullptr);
  GameObject& target = Target({0, 0});
  auto& button = target.AddComponent<ButtonEx>();
  // The button's message goes out as a UI event besides its click listeners, so the tap is checked
  // through both.
  button.msg = "OnTestButton";
  auto& trigger = target.AddComponent<EventTrigger>();
  int clicks = 0, downs = 0, ups = 0;
  Vector3 hit;
  button.onClick().AddListener([&] { ++clicks; });
  trigger.Add(UiEventType::PointerDown, [&](PointerEventData& data) {
    ++downs;
    hit = data.worldPosition();
  });
  trigger.Add(UiEventType::PointerUp, [&](PointerEventData&) { ++ups; });

  Focus().Initialize();
  // The flags are combined so that the target's button and its trigger are both copied; OnEnter
  // must therefore come after the listeners are added.
  Focus().OnEnter(target.transform(), int(eTutorialFocusFlag::Button) | int(eTutorialFocusFlag::EventTrigger));
  // The target is 120 by 80, and the margin of 50 is added once to each dimension: 120 + 50 = 170
  // and 80 + 50 = 130.
  EXPECT_NEAR(Focus().SpotSize().x, 170, 0.01f) << "the target's width and the 50 margin";
  EXPECT_NEAR(Focus().SpotSize().y, 130, 0.01f);
  Focus().OnFocusClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(Count("OnTestButton"), 1);
  EXPECT_EQ(Count(EventName::OnFocusComplete), 1);
  // A second tap without a new Initialize shows the two rules apart: the copied click runs again,
  // but the completion is not sent twice.
  Focus().OnFocusClick();
  EXPECT_EQ(clicks, 2) << "the copied actions stay until the next reset";
  EXPECT_EQ(Count(EventName::OnFocusComplete), 1) << "the completion goes once";
}

TEST_F(TutorialOverlayTest, ADisabledButtonIsNotCopiedButItsSpotlightShows) {
  GameObject& target = Target({0, 0});
  auto& button = target.AddComponent<ButtonEx>();
  int clicks = 0;
  button.onClick().AddListener([&] { ++clicks; });
  // The button is disabled before OnEnter, because that is when its actions are taken over.
  button.SetInteractable(false);
  Focus().Initialize();
  Focus().OnEnter(target.transform(), int(eTutorialFocusFlag::Button));
  Focus().OnFocusClick();
  EXPECT_EQ(clicks, 0);
  EXPECT_TRUE(Focus().gameObject().activeSelf());
}

TEST_F(TutorialOverlayTest, TheFingerMirrorsNearTheEdges) {
  const Vector2 resolution = ResolutionManager::Instance().CurrentResolution;
  struct Case {
    const char* where;
    Vector2 at;
    Vector3 scale;
  };
  // The edge cases put the target's centre 120 units inside the border. On a screen 1000 units
  // wide that is x = 500 - 120 = 380. A scale of -1 flips the finger on that axis, and the two
  // axes are decided independently, so the corner flips both.
  const Case cases[] = {
      {"middle", {0, 0}, {1, 1, 1}},
      {"right edge", {0.5f * resolution.x - 120, 0}, {-1, 1, 1}},
      {"bottom edge", {0, -0.5f * resolution.y + 120}, {1, -1, 1}},
      {"bottom right corner", {0.5f * resolution.x - 120, -0.5f * resolution.y + 120}, {-1, -1, 1}},
  };
  for (const Case& c : cases) {
    Focus().Initialize();
    Focus().OnEnter(Target(c.at).transform(), int(eTutorialFocusFlag::Object));
    EXPECT_NEAR(Focus().SpotPosition().x, c.at.x, 0.5f) << c.where;
    EXPECT_NEAR(Focus().SpotPosition().y, c.at.y, 0.5f) << c.where;
    EXPECT_EQ(Focus().FingerScale(), c.scale) << c.where;
    EXPECT_TRUE(Focus().IsFingerShown()) << c.where;
  }
  Focus().Initialize();
  // Switched off between Initialize and OnEnter, so the setting is in place when the spotlight
  // appears.
  Focus().SetFingerActive(false);
  Focus().OnEnter(Target({0, 0}).transform(), int(eTutorialFocusFlag::Object));
  EXPECT_FALSE(Focus().IsFingerShown()) << "without the finger the spotlight still shows";
  EXPECT_TRUE(Focus().gameObject().activeSelf());
}

TEST_F(TutorialOverlayTest, AFixedSpotlightGrowsOnNarrowScreensOnly) {
  StartProfile();
  // A copy of a real row, so the position and size set below do not change the loaded table.
  TableTutorialData row = *TableData::GetTutorialDataList(eTutorialType::Battle).front();
  row.focus_position = {100, -200};
  row.focus_size = {300, 150};
  const Vector2 reference = ResolutionManager::Instance().StarndardResolution;
  const float referenceAspect = reference.x / reference.y;
  struct Case {
    const char* screen;
    float widthFactor;  // of a screen as high as the reference's shape
  };
  // The factor scales the width at a fixed height. At 0.75 the reference width over the current
  // one is about 1 / 0.75 = 1.33; at 1.3 it would be about 0.77 and is held at 1.
  for (const Case& c : {Case{"narrow", 0.75f}, Case{"reference", 1.f}, Case{"wide", 1.3f}}) {
    const int height = 960;
    ResolutionManager::Instance().Initialize(int(height * referenceAspect * c.widthFactor), height);
    const float k = std::max(1.f, reference.x / ResolutionManager::Instance().CurrentResolution.x);
    Focus().Initialize();
    Focus().OnFocusLocation(row);
    // Guards the test itself: if the narrow screen did not give a factor well above 1, the checks
    // below would pass without any growth.
    EXPECT_GE(k, c.widthFactor < 1 ? 1.3f : 1.f) << c.screen;
    if (c.widthFactor >= 1) {
      EXPECT_FLOAT_EQ(k, 1.f) << c.screen << ": never scaled down";
    }
    EXPECT_NEAR(Focus().SpotPosition().x, 100 * k, 0.5f) << c.screen;
    EXPECT_NEAR(Focus().SpotPosition().y, -200 * k, 0.5f) << c.screen;
    // Position and size are scaled but the margin is not. With k = 1.33 the size comes to about
    // 300 * 1.33 + 50 = 450 by 150 * 1.33 + 50 = 250.
    EXPECT_NEAR(Focus().SpotSize().x, 300 * k + 50, 0.5f) << c.screen;
    EXPECT_NEAR(Focus().SpotSize().y, 150 * k + 50, 0.5f) << c.screen;
  }
}

}  // namespace
}  // namespace qm::lobbytest
