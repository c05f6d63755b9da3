// The town's building popups over their shared bases: each building's popup
// opens with its upgrade section and keeper's line; the section follows the
// step (upgrade, upgrading with its countdown and finish-now price, complete,
// maximum); finish-now is priced again at the tap; collecting grants one
// level once; the help opens by itself on a first visit; the popup and the
// town tab each keep only their own actions on the building's countdown.
#include <gtest/gtest.h>

#include <functional>

#include "app/timer_manager.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "popups/progress/ui_tavrendel_build_popups.h"
#include "popups/progress/ui_tavrendel_artifact_popup.h"
#include "popups/progress/ui_tavrendel_building_popups.h"
#include "popups/progress/ui_tavrendel_mine_popups.h"
#include "popups/progress/ui_tavrendel_trophy_shop_popups.h"
#include "town_popup_fixture.h"

namespace qm::towntest {
namespace {

class TownBuildingPopupsTest : public TownPopupTest {
 protected:
  // Hides the base class's Start, so each test here gets the list of lines without asking. The
  // base must run first because it loads what Initialize reads.
  void Start() {
    TownPopupTest::Start();
    // As the game's start-up does once the texts are in: the keepers' lines are listed.
    LocalizeManager::Instance().Initialize(LocalizeManager::kEnglish);
  }
  // Moves only the device clock, cut to whole milliseconds, and runs no frame. A test that expects
  // a redrawn countdown has to call Run afterwards.
  void AdvanceClock(double seconds) { engine.device().clock.Advance(std::chrono::milliseconds(int64_t(seconds * 1000))); }
  // Writes into the loaded table row itself, so the new value holds for each later reader of that
  // row. The key must exist in the table.
  static void SetDefine(std::string_view key, float value) {
    const_cast<TableDefineValueData*>(TableData::GetTableDefineValueData(key))->value = value;
  }
  // Opens the artifact workshop's popup and returns its upgrade section.
  UITavrendelBuildingPopupFrame& OpenWorkshop() {
    UIStateManager::Send(EventName::OpenTavrendelArtifactPopup);
    auto* popup = Top<UITavrendelArtifactPopupState>();
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // function that returns a reference. The returned section belongs to the popup's view, so use
    // it only while that popup is open.
    EXPECT_TRUE(popup && popup->View() && popup->View()->BuildingFrame.Get());
    return *popup->View()->BuildingFrame.Get();
  }
  // A part counts as shown only if its parents are active too, so an active part under a hidden
  // section is reported as hidden.
  static bool Shown(const Slot<GameObject>& part) { return part.get() && part.get()->activeInHierarchy(); }
  // Which of the four parts shows: "upgrade", "upgrading", "complete", "max", or "" (none or several).
  static std::string Section(const UITavrendelBuildingPopupFrame& f) {
    const std::pair<const Slot<GameObject>*, const char*> parts[] = {
        {&f.GoUpgrade, "upgrade"}, {&f.GoUpgrading, "upgrading"}, {&f.GoUpgradeComplete, "complete"}, {&f.GoMaxLevel, "max"}};
    std::string shown;
    // The first visible part sets the name and a further one turns it into "several", which then
    // stays. With upgrade and complete both visible the result goes from "upgrade" to "several"
    // and is returned as "", so overlapping sections never pass for a valid one.
    for (const auto& [part, name] : parts)
      if (Shown(*part)) shown = shown.empty() ? name : "several";
    return shown == "several" ? "" : shown;
  }
  // The drawn colour at a control's centre (screen pixels are world units here).
  static Rgba8 PixelAt(const Framebuffer& frame, const Component& control) {
    // Corners 0 and 2 lie diagonally opposite each other, so their average is the centre of the
    // control.
    const auto corners = static_cast<const RectTransform&>(control.transform()).GetWorldCorners();
    const float x = (corners[0].x + corners[2].x) / 2, y = (corners[0].y + corners[2].y) / 2;
    // World y grows upwards while the rows of the frame count from the top, hence the flip: in a
    // frame 100 high, y 0 is read from row 99.
    return frame.GetPixel(int(x), frame.height() - 1 - int(y));
  }
  // Each close gets a second to finish before the depth is read again, so that one popup is closed
  // per round.
  void CloseAll() {
    while (Depth() > 0) {
      UIStateManager::Send(EventName::ClosePopup);
      StepReal(1);
    }
  }
};

TEST_F(TownBuildingPopupsTest, EachBuildingsPopupOpensWithItsSectionAndKeepersLine) {
  struct Case {
    const char* key;
    std::string_view message;
    // The opened popup's upgrade section and keeper's line.
    std::function<std::pair<UITavrendelBuildingPopupFrame*, Label*>(UISubState_Base*)> parts;
  };
  // One lambda serves all five state types. If the wrong popup is on top, the dynamic_cast in the
  // case gives null and this returns two nulls, which the ASSERT in the loop turns into a failure.
  auto frameOf = [](auto* state) -> std::pair<UITavrendelBuildingPopupFrame*, Label*> {
    if (!state || !state->View()) return {nullptr, nullptr};
    return {state->View()->BuildingFrame.Get(), state->View()->TextNPCScript.Get()};
  };
  Start();
  const Case cases[] = {
      {"Tavrendel_10001", EventName::OpenTavrendelCastlePopup,
       [&](UISubState_Base* s) { return frameOf(dynamic_cast<UITavrendelCastlePopupState*>(s)); }},
      {"Tavrendel_20001", EventName::OpenTavrendelArtifactPopup,
       [&](UISubState_Base* s) { return frameOf(dynamic_cast<UITavrendelArtifactPopupState*>(s)); }},
      {"Tavrendel_30001", EventName::OpenTavrendelSkinPopup,
       [&](UISubState_Base* s) { return frameOf(dynamic_cast<UITavrendelSkinPopupState*>(s)); }},
      {"Tavrendel_40001", EventName::OpenTavrendelGemMinePopup,
       [&](UISubState_Base* s) { return frameOf(dynamic_cast<UITavrendelGemMinePopupState*>(s)); }},
      {"Tavrendel_50001", EventName::OpenTavrendelTrophyShopPopup,
       [&](UISubState_Base* s) { return frameOf(dynamic_cast<UITavrendelTrophyShopPopupState*>(s)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    BuildingData& b = Building(c.key);
    b.SetExist();
    UIStateManager::Send(c.message);
    auto [frame, keeper] = c.parts(Top<UISubState_Base>());
    ASSERT_TRUE(frame && keeper);
    EXPECT_FALSE(keeper->text().empty());
    // Compares addresses, not contents: the section must work on the profile's own record, or a
    // level granted there would not show up in it.
    EXPECT_EQ(frame->BuildingData, &b);
    const std::string name = LocalizeManager::Localize(b.TableTavredelData()->name_key);
    EXPECT_EQ(frame->TextTitle->text(), "LV.1 " + name);
    EXPECT_EQ(Section(*frame), "upgrade");
    EXPECT_EQ(frame->TextCurrentLv->text(), "LV.1");
    EXPECT_EQ(frame->TextNextLv->text(), "LV.2");
    CloseAll();
  }
}

TEST_F(TownBuildingPopupsTest, AStepRunsFromStampToCollectionOnASteppedClock) {
  Start();
  // From here time passes only through AdvanceClock, so frames can be run and drawn without using
  // up the step.
  engine.device().clock.SetFollowFrames(false);
  BuildingData& b = Building();
  b.SetExist();
  UITavrendelBuildingPopupFrame& frame = OpenWorkshop();
  ASSERT_EQ(Section(frame), "upgrade");
  // The upgrade-info popup's paid request ends in this message.
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgrade, &b);
  const int64_t stamp = b.startLevelUpTime.Ticks;
  ASSERT_NE(stamp, 0);
  EXPECT_EQ(Section(frame), "upgrading");
  EXPECT_EQ(SavedProfile()->GetBuildingData(kArtifact)->startLevelUpTime.Ticks, stamp) << "saved";
  const double length = b.GetLevelUpTime().TotalSeconds();
  // The test spends 60 seconds inside the step and then expects it to be still running, so the
  // table's step must be clearly longer than that.
  ASSERT_GT(length, 120);
  const std::string before = frame.TextUpgradeTime->text();
  AdvanceClock(60);
  Run(0.5);
  EXPECT_NE(frame.TextUpgradeTime->text(), before) << "the countdown ticks";
  const Framebuffer& shot = Frame();
  SaveShot(shot, "town_upgrading_popup");
  // Drawn as the player sees it: the green finish-now button, not the yellow upgrade or complete one.
  const Rgba8 button = PixelAt(shot, *frame.ButtonImmediately.get());
  // Asks for green to lead red by more than 40 and blue by more than 20. That tells the finish-now
  // button from a yellow one, whose red is high as well, without tying the test to an exact shade.
  EXPECT_TRUE(button.g > button.r + 40 && button.g > button.b + 20)
      << int(button.r) << "," << int(button.g) << "," << int(button.b);
  // A pixel close to the frame's corner, away from the popup. The three channels together must
  // stay below 90 of a possible 765.
  const Rgba8 corner = shot.GetPixel(4, 4);
  EXPECT_LT(int(corner.r) + corner.g + corner.b, 90) << "the dim covers the town";
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgrade, &b);
  EXPECT_EQ(b.startLevelUpTime.Ticks, stamp) << "a running step keeps its start";
  // Only 60 seconds have passed, so the collect message arrives too early and must neither raise
  // the level nor open the effect popup.
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, &b);
  EXPECT_EQ(b.level, 1) << "a running, unpaid step is not collected";
  EXPECT_EQ(Top<UITavrendelBuildingUpgradeEffectPopupState>(), nullptr);

  // Sixty seconds were already spent, so adding the full length puts the clock 60 seconds past the
  // end.
  AdvanceClock(length);
  Run(0.5);
  EXPECT_EQ(Section(frame), "complete") << "the countdown's end shows the complete part";
  Tap(*frame.ButtonUpgradeComplete.get());
  ASSERT_NE(Top<UITavrendelBuildingUpgradeEffectPopupState>(), nullptr);
  EXPECT_EQ(b.level, 2);
  EXPECT_EQ(b.startLevelUpTime.Ticks, 0);
  // The timer is registered under the building's key. If it stayed after the grant, it would go on
  // counting a step that no longer exists.
  EXPECT_EQ(TimerManager::Instance().GetTimer(b.Key), nullptr) << "the countdown stops with the step";
  // Searching backwards from position 0 is a test for a prefix. The space after the 2 keeps a
  // title such as "LV.20" from matching.
  EXPECT_EQ(frame.TextTitle->text().rfind("LV.2 ", 0), 0u);
  EXPECT_EQ(Section(frame), "upgrade");
  UIStateManager::Send(EventName::OnTavrendelBuildingUpgradeComplete, &b);
  EXPECT_EQ(b.level, 2) << "a collected step is not granted again";
}

TEST_F(TownBuildingPopupsTest, FinishNowIsPricedAtTheTap) {
  struct Case {
    const char* name;
    double leftAtDrawing, leftAtTap;
    // shownPrice is what the button says when drawn and paid is what the tap takes; a paid value
    // of -1 marks a payment that must be refused.
    int gems, shownPrice, paid;
  };
  Start();
  // Fixes the rate so that the prices can be worked out: 3600 s at 0.01 cost 36 gems and 1800 s
  // cost 18, while 30 s come to 0.3 and are shown as 1.
  SetDefine("DefineValue_ARTIFACT_GEM_COST_RATE", 0.01f);
  engine.device().clock.SetFollowFrames(false);
  // In the third case the step ends between drawing and tap: the button says 1, but nothing is due
  // any more, so a player with 0 gems still gets the level.
  for (const Case c : {Case{"an hour at 0.01", 3600, 3600, 100, 36, 36}, Case{"cheaper by the tap", 3600, 1800, 100, 36, 18},
                       Case{"ran out after the drawing", 30, -5, 0, 1, 0}, Case{"too few gems", 3600, 3600, 10, 36, -1}}) {
    SCOPED_TRACE(c.name);
    BuildingData& b = Stamped(2, -c.leftAtDrawing);
    User().gem = c.gems;
    UITavrendelBuildingPopupFrame& frame = OpenWorkshop();
    ASSERT_EQ(Section(frame), "upgrading");
    EXPECT_EQ(frame.TextUpgradeImmediatelyPrice->text(), std::to_string(c.shownPrice));
    // Moves from the time left at drawing to the time left at the tap, for example 30 - (-5) = 35
    // seconds. No Run follows, so the tap meets a price that was worked out earlier.
    AdvanceClock(c.leftAtDrawing - c.leftAtTap);
    Tap(*frame.ButtonImmediately.get());
    if (c.paid < 0) {
      EXPECT_EQ(b.level, 2) << "a failed payment changes nothing";
      EXPECT_TRUE(b.IsUpgrading());
      EXPECT_EQ(User().gem, c.gems);
    } else {
      EXPECT_EQ(b.level, 3) << "granted once";
      EXPECT_EQ(User().gem, c.gems - c.paid);
      EXPECT_EQ(b.startLevelUpTime.Ticks, 0);
    }
    CloseAll();
    // Takes back the granted level and clears the stamp that a refused payment leaves, so the next
    // case does not inherit them.
    b.level = 2;
    b.startLevelUpTime = SerializeDateTime();
  }
}

TEST_F(TownBuildingPopupsTest, TheHelpOpensOnceOnAFirstVisitButNotDuringTheTownTutorial) {
  Start();
  Building().SetExist();
  // The checks below compare with this count, so openings before this point do not matter.
  const int before = Count(EventName::OpenContentsInfoPopup);
  OpenWorkshop();
  EXPECT_EQ(Count(EventName::OpenContentsInfoPopup), before) << "not in the opening frame";
  StepReal(0.1);
  EXPECT_EQ(Count(EventName::OpenContentsInfoPopup), before + 1);
  CloseAll();
  // The second visit uses the same profile, which has already seen this building's help, so the
  // count must not move.
  OpenWorkshop();
  StepReal(0.1);
  EXPECT_EQ(Count(EventName::OpenContentsInfoPopup), before + 1) << "once per profile";
  CloseAll();

  Game().SetTutorialData(eTutorialType::Tavrendel);
  ASSERT_TRUE(Game().IsTutorial(eTutorialType::Tavrendel));
  // The castle is opened because its help has not been seen yet; with the workshop the count would
  // stay the same even without the tutorial, and the test would prove nothing.
  UIStateManager::Send(EventName::OpenTavrendelCastlePopup);
  StepReal(0.1);
  EXPECT_EQ(Count(EventName::OpenContentsInfoPopup), before + 1) << "the town tutorial explains it itself";
  EXPECT_TRUE(User().IsContenstsFirstOpen(eContentsInfoType::Castle)) << "still unseen";
}

TEST_F(TownBuildingPopupsTest, ThePopupKeepsOnlyItsOwnActionsOnTheCountdown) {
  Start();
  BuildingData& b = Stamped(2, -600);
  // The town tab's widget counts already with its own actions.
  int townTicks = 0;
  // Registered under the building's key, as the popup's own countdown is, so opening the workshop
  // has to find this timer and join it.
  TimerRealtime& timer = TimerManager::Instance().SetTimerRealtime(b.Key, DateTime(b.startLevelUpTime), b.GetLevelUpTime(), 2);
  // Keyed to the test object, which keeps this action apart from the popup's: the popup can take
  // its own away without touching this one.
  timer.AddEvent(TimerEvent::Keyed(this, 1, [&](double) { ++townTicks; }));
  timer.OnBuild();
  UITavrendelBuildingPopupFrame& frame = OpenWorkshop();
  EXPECT_EQ(TimerManager::Instance().GetTimer(b.Key), &timer) << "joined, not re-armed";
  // One action from the test and one from the popup. After closing, only the test's may be left; 0
  // would mean that the popup cleared the whole list.
  EXPECT_EQ(timer.onEvent.size(), 2u);
  EXPECT_FALSE(frame.TextUpgradeTime->text().empty());
  UIStateManager::Send(EventName::OpenTavrendelArtifactPopup);  // already open: no second frame joins
  CloseAll();
  // ASSERT, because the lines below go on using the timer reference, which is good only while the
  // manager still holds that timer.
  ASSERT_EQ(TimerManager::Instance().GetTimer(b.Key), &timer) << "closing leaves the countdown running";
  EXPECT_EQ(timer.onEvent.size(), 1u);
  const int ticks = townTicks;
  Run(0.5);
  EXPECT_GT(townTicks, ticks) << "the town tab's countdown goes on";
}

}  // namespace
}  // namespace qm::towntest
