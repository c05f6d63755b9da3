// The town tab on the real lobby screen: what a tap on each building does by
// its state, how the widgets draw a building and its countdown on the shared
// keyed timer, and the citizens that walk and carry gold.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "data/building_mine_data.h"
#include "data/tavrendel_data.h"
#include "engine/render/render_system.h"
#include "foundation/event_param.h"
#include "foundation/global_data.h"
#include "town_fixture.h"

namespace qm::lobbytest {
namespace {

class TownTabTest : public TownFixture {};

// Each row sets a state, redraws, taps once and checks the result. The rows run in order on one
// lobby and may reuse a building, so a row's prepare step has to set both the built flag and the
// start stamp.
TEST_F(TownTabTest, ATapOnABuildingLeadsByItsState) {
  OpenTown();
  GameData& game = Game();
  struct Case {
    const char* name;
    int plot;  // -1: the castle
    std::function<void(BuildingData&)> prepare;
    std::string message;  // the request sent, or empty
    std::string toast;    // the toast shown, or empty
    bool builtAfter;
  };
  // The stamp is emptied as well as the flag because the last row reuses plot 1, which the row
  // before it left with 100 s still to run.
  auto idle = [](BuildingData& b) { b.isExist = false, b.startLevelUpTime = {}; };
  const Case cases[] = {
      {"unbuilt castle: built at once, its popup", -1, idle, "OpenTavrendelCastlePopup", "", true},
      {"built and idle: its popup", 0, [](BuildingData& b) { b.isExist = true, b.startLevelUpTime = {}; },
       "OpenTavrendelArtifactPopup", "", true},
      {"built and upgrading: its popup", 2, [](BuildingData& b) { b.isExist = true, StampLeft(b, 600); },
       "OpenTavrendelGemMinePopup", "", true},
      {"built, upgrade run out: the effect popup", 3, [](BuildingData& b) { b.isExist = true, StampLeft(b, -5); },
       "OpenTavrendelBuildingUpgradeEffectPopup", "", true},
      {"first build run out: the reward", 0, [](BuildingData& b) { b.isExist = false, StampLeft(b, -1); },
       "OpenRewardPopup", "", true},
      {"first build running: the toast", 1, [](BuildingData& b) { b.isExist = false, StampLeft(b, 100); }, "",
       "Construction is in progress.", false},
      {"unbuilt and idle: the build popup", 1, idle, "OpenTavrendelBuildPopup", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A plot number indexes both the model's list and the view's widgets, so the data prepared
    // here belongs to the widget tapped below. The castle is outside that numbering and has its
    // own accessor.
    BuildingData* b = c.plot < 0 ? static_cast<BuildingData*>(game.BuildingCastleData()) : town->Model->TavredelBuildList[size_t(c.plot)];
    c.prepare(*b);
    TownView().OnRefresh();
    UIBaseTavrendelBuilding* widget = c.plot < 0 ? Castle() : Plot(c.plot);
    // The records are emptied after the redraw, so the counts below hold only what the tap caused.
    messages.clear();
    toasts.clear();
    Tap(widget);
    engine.Step();
    EXPECT_EQ(Count(EventName::OnTavrendelBuildingClick), 1);
    if (!c.message.empty()) {
      EXPECT_EQ(Count(c.message), 1);
    }
    // For the toast row the expected message is empty, so no name is skipped and all six popups
    // must stay unrequested.
    for (const char* other : {"OpenTavrendelCastlePopup", "OpenTavrendelArtifactPopup", "OpenTavrendelGemMinePopup",
                              "OpenTavrendelBuildingUpgradeEffectPopup", "OpenRewardPopup", "OpenTavrendelBuildPopup"})
      if (other != c.message) {
        EXPECT_EQ(Count(other), 0) << other;
      }
    EXPECT_EQ(toasts.size(), c.toast.empty() ? 0u : 1u);
    if (!c.toast.empty() && !toasts.empty()) {
      EXPECT_EQ(toasts[0], c.toast);
    }
    EXPECT_EQ(b->IsExist(), c.builtAfter);
    // Whatever this row opened is closed here, so the next row starts from the bare town tab.
    UIStateManager::Send(EventName::ClearPopup);
    engine.Step();
  }
}

TEST_F(TownTabTest, AFinishedFirstBuildIsGrantedAndSavedBeforeTheRewardShowsThenItsPopupOpens) {
  OpenTown();
  BuildingData& skin = *Game().BuildingSkinData();
  skin.isExist = false;
  // A negative remainder puts the start at the full build time plus one second ago, so the step
  // ended a second before now.
  StampLeft(skin, -1);
  TownView().OnRefresh();
  EXPECT_TRUE(Shown(Plot(1)->GoName)) << "a finished step shows its plate";
  EXPECT_FALSE(Shown(Plot(1)->ImageFence)) << "and drops the fence";
  messages.clear();
  Tap(Plot(1));
  // These checks come before the next frame and before a reward is tapped, which pins the grant to
  // the tap itself. The empty stamp means that no step is left to collect.
  EXPECT_TRUE(skin.IsExist());
  EXPECT_EQ(skin.startLevelUpTime.Ticks, 0);
  EXPECT_EQ(skin.level, 1);
  EXPECT_EQ(User().noticeNewGoodsType, eShopType::Scroll) << "the shop's scrolls are new";
  engine.Step();
  ASSERT_EQ(Count(EventName::OpenRewardPopup), 1);
  // The reveal only shows what is granted.
  TapThroughRewards(3);
  Run(0.5);
  EXPECT_TRUE(skin.IsExist());
  EXPECT_EQ(skin.level, 1) << "granted once";
}

TEST_F(TownTabTest, AnEmptyPlotToastsAndTheNamePlateReadsLevelAndName) {
  OpenTown([] { Data::Game().BuildingArtifactData()->isExist = true; });
  // Four plots share this list by index. With the last entry gone, plot 3 has no data after the
  // redraw, while plots 0 to 2 keep theirs.
  town->Model->TavredelBuildList.pop_back();
  TownView().OnRefresh();
  UITavrendelBuildingNormal* empty = Plot(3);
  EXPECT_EQ(empty->TavrendelData, nullptr);
  EXPECT_TRUE(Shown(empty->ImageFence));
  EXPECT_FALSE(Shown(empty->GoName));
  toasts.clear();
  messages.clear();
  // A plot without data answers with a toast of its own and sends no building click, so no handler
  // is asked to process a null building.
  Tap(empty);
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0], "Nothing has been built here yet.");
  EXPECT_EQ(Count(EventName::OnTavrendelBuildingClick), 0);

  // Only the built flag was set in the preparation, so the plate shows the level a building has
  // from the start, 1.
  EXPECT_EQ(Plot(0)->TextName->text(), "LV.1 Artifact Workshop");
  EXPECT_TRUE(Shown(Plot(0)->GoName));
  EXPECT_FALSE(Shown(Plot(0)->ImageFence));
}

TEST_F(TownTabTest, AnUnbuiltPlotWithItsConditionsMetShowsTheBuildableMarkAndFence) {
  OpenTown([] {
    Data::Game().BuildingCastleData()->isExist = true;
    Data::Game().BuildingCastleData()->level = 2;
  });
  UITavrendelBuildingNormal* artifact = Plot(0);
  // The mark depends on the upgrade conditions. Asserting them first makes a changed table row
  // fail here rather than look like a drawing error.
  ASSERT_TRUE(artifact->TavrendelData->IsUpgrade());
  EXPECT_TRUE(Shown(artifact->GoBuildable));
  EXPECT_TRUE(Shown(artifact->ImageFence));
  UITavrendelBuildingNormal* gemMine = Plot(2);  // needs castle level 2 and is met too; trophy shop needs trophies
  EXPECT_TRUE(Shown(gemMine->GoBuildable));
  EXPECT_FALSE(Shown(Plot(3)->GoBuildable)) << "the trophy shop wants trophies";
  messages.clear();
  Tap(artifact);
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenTavrendelBuildPopup), 1);
}

// The countdown timer is found by the building's key, so the widget and other screens hold the
// same object. How often it ticks is chosen from the time left when it is armed: every 2 frames at
// 45 s, every 10 at 5 minutes.
TEST_F(TownTabTest, TheCountdownArmsItsCadenceOnceAndSharesTheTimer) {
  OpenTown();
  BuildingData& artifact = *Game().BuildingArtifactData();
  artifact.isExist = true;
  artifact.level = 2;  // level 2 -> 3 takes 90 minutes
  struct Case {
    const char* name;
    double left;
    int frames;
  };
  for (const Case& c : {Case{"45 s left", 45, 2}, Case{"5 min left", 300, 10}}) {
    SCOPED_TRACE(c.name);
    // A refresh leaves the cadence of a running timer alone. Without this stop the second case
    // would still find the 2 frames armed by the first.
    TimerManager::Instance().StopTimer(artifact.Key);
    StampLeft(artifact, c.left);
    TownView().OnRefresh();
    Timer* timer = TimerManager::Instance().GetTimer(artifact.Key);
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->reflashFrame, c.frames);
    EXPECT_TRUE(Shown(Plot(0)->GoTime));
    EXPECT_TRUE(Shown(Plot(0)->GoConstruction));
    EXPECT_FALSE(Shown(Plot(0)->ImageBuilding));
    const double total = artifact.GetLevelUpTime().TotalSeconds();
    // The fill is the share already done. With 5400 s in total, 45 s left gives about 0.992 and
    // 300 s left gives about 0.944.
    EXPECT_NEAR(Plot(0)->ImageTimeFill->fillAmount(), 1.0 - c.left / total, 0.01);
  }
  // Another screen's actions on the same timer survive the widget's redraw and its exit.
  Timer* timer = TimerManager::Instance().GetTimer(artifact.Key);
  int ticks = 0;
  // The action is registered under this test and the number 1, a pair the widget does not use, so
  // it stands in for a popup's own countdown.
  timer->AddEvent(TimerEvent::Keyed(this, 1, [&ticks](double) { ++ticks; }));
  TownView().OnRefresh();
  EXPECT_EQ(timer->reflashFrame, 10) << "kept until it is armed again";
  UIStateManager::Send(EventName::OnArenaTab);
  Run(0.6);
  // The pointers are compared, not just the key: a timer stopped and made anew would have lost the
  // other screen's action.
  ASSERT_EQ(TimerManager::Instance().GetTimer(artifact.Key), timer) << "the timer runs on with the tab closed";
  const int before = ticks;
  for (int i = 0; i < 30; ++i) engine.Step();
  EXPECT_GT(ticks, before) << "a popup's countdown is not frozen by the tab";
  // The action holds a reference to the local tick counter, so it must be taken off before the
  // test returns. The owner and number are enough to find it, hence the null callback.
  timer->RemoveEvent(TimerEvent::Keyed(this, 1, nullptr));
}

TEST_F(TownTabTest, TheWidgetRedrawsWhenTheStepRunsOutAndTheTimerEnds) {
  OpenTown();
  BuildingData& artifact = *Game().BuildingArtifactData();
  artifact.isExist = true;
  artifact.level = 2;
  StampLeft(artifact, 1);
  TownView().OnRefresh();
  ASSERT_TRUE(Shown(Plot(0)->GoConstruction));
  // With the clock detached from the frames, only the jump below moves game time: 1 s left minus 2
  // s puts the step about a second past its end.
  engine.device().clock.SetFollowFrames(false);
  AdvanceClock(2);
  // Twelve frames are more than the 10-frame cadence, so the timer ticks at least once after the
  // jump and can notice the end.
  for (int i = 0; i < 12; ++i) engine.Step();
  EXPECT_TRUE(artifact.IsUpgradeComplete());
  EXPECT_FALSE(Shown(Plot(0)->GoConstruction));
  EXPECT_FALSE(Shown(Plot(0)->GoTime));
  EXPECT_TRUE(Shown(Plot(0)->ImageBuilding));
  EXPECT_EQ(TimerManager::Instance().GetTimer(artifact.Key), nullptr) << "the timer stops with the step";
}

TEST_F(TownTabTest, MessagesOfAnotherTypeAndABuildingWithoutItsRowChangeNothing) {
  OpenTown();
  messages.clear();
  // The click message normally carries a building. A number or a string in its place, even one
  // shaped like a key, must be ignored rather than read as building data.
  UIStateManager::Send(EventName::OnTavrendelBuildingClick, 7);
  UIStateManager::Send(EventName::OnTavrendelBuildingClick, std::string("Tavrendel_20001"));
  engine.Step();
  for (const char* m : {"OpenTavrendelBuildPopup", "OpenRewardPopup", "OpenTavrendelArtifactPopup"}) EXPECT_EQ(Count(m), 0);
  // This key has no table row, so the plate has a level but an empty name, which leaves the space
  // at the end of the text.
  BuildingCastleData stray("Tavrendel_99999");
  stray.isExist = true;
  Castle()->OnEnter(&stray);
  EXPECT_EQ(Castle()->TextName->text(), "LV.1 ");
  messages.clear();
  // The object is of the castle's class, built and idle, yet the castle popup stays shut: the C++
  // class alone does not decide which popup opens.
  town->OnBuildingProcess(stray);
  engine.Step();
  EXPECT_EQ(Count(EventName::OpenTavrendelCastlePopup), 0) << "a kind outside the five opens nothing";
  // The stray building lives on the stack, so the widget is given the game's own castle before the
  // stray is destroyed.
  Castle()->OnEnter(Game().BuildingCastleData());
}

// ---------------------------------------------------------------- citizens

class TownCitizenTest : public TownFixture {
 protected:
  // The wait list holds a single value, which makes the spawn times predictable, and both zones
  // are emptied of citizens that set out while the tab was opening.
  void SetUp() override {
    OpenTown();
    SetDefineList(UITavrendelCitizenZone::kWaitList, {5});
    for (int i = 0; i < 2; ++i) Zone(i)->OnExit();
  }
  // The list holds references that read null once their citizen is gone, so only those still
  // present are returned, in the list's order.
  std::vector<UITavrendelCitizen*> Walking(int zone) {
    std::vector<UITavrendelCitizen*> out;
    for (auto& ref : Zone(zone)->citizenList)
      if (ref.Get()) out.push_back(ref.Get());
    return out;
  }
  // Puts a zone back to the state before its first spawn. A wait of -10 counted from time 0 has
  // already passed, so the next frame sends a citizen.
  void Fresh(UITavrendelCitizenZone& zone) {
    zone.OnExit();
    zone.spawnTime = -10;
    zone.curTimeTime = 0;
  }
};

TEST_F(TownCitizenTest, TheFirstFrameSpawnsAndASingleWaitSpawnsAtExactlyIt) {
  UITavrendelCitizenZone& zone = *Zone(0);
  Fresh(zone);
  engine.Step();
  ASSERT_EQ(Walking(0).size(), 1u) << "at once";
  EXPECT_EQ(zone.spawnTime, 0.f) << "the next wait is chosen on the next frame";
  engine.Step();
  EXPECT_EQ(zone.spawnTime, 5.f);
  // The wait is counted from this stored moment, not from the spawn. The loop below also needs the
  // first citizen to be still walking when the second sets out, as it counts both.
  const float began = zone.curTimeTime;
  while (Walking(0).size() < 2) engine.Step();
  const float waited = float(engine.time().time) - began;
  EXPECT_GT(waited, 5.f);
  // The spawn falls on the first frame past the wait. At 60 frames a second that is at most about
  // 0.017 s late, and the bound allows one and a half frames, 0.025 s.
  EXPECT_LT(waited, 5.f + 1.5f / 60);
}

TEST_F(TownCitizenTest, GoldBagsFollowTheChanceAndTheDailyLimitOfCollections) {
  // A chance of 1 removes luck from the test, so only the daily limit can leave a newly spawned
  // citizen without gold. The long walk set below keeps the carriers on the road until they are
  // tapped.
  SetDefine(UITavrendelCitizenZone::kGoldRate, 1);
  SetDefine(UITavrendelCitizenZone::kDailyGoldCount, 3);
  SetDefine(UITavrendelCitizenZone::kGoldRewardRate, 0.5f);
  SetDefine("DefineValue_CITIZEN_MOVE_DURATION", 100);
  const int bag = UITavrendelCitizenZone::BagGold();
  EXPECT_EQ(bag, int(0.5 * Game().GetBestArenaRewardGold()));
  UITavrendelCitizenZone& zone = *Zone(0);
  Fresh(zone);
  // Sending citizens directly passes over the wait, the chance and the limit, which is how five
  // bags can be out under a limit of three.
  for (int i = 0; i < 5; ++i) zone.OnGoCitizen(eCitizenDirectionType::Left, bag);
  std::vector<UITavrendelCitizen*> carriers = Walking(0);
  ASSERT_EQ(carriers.size(), 5u);
  User().citizenGoldRewardCount = 0;
  const int gold = User().gold;
  for (int i = 0; i < 3; ++i) Tap(carriers[size_t(i)]->ImageButton.get());
  EXPECT_EQ(User().citizenGoldRewardCount, 3);
  // New citizens carry nothing now; those already walking still pay.
  Fresh(zone);
  zone.spawnTime = 1000;  // no walker of its own meanwhile
  zone.curTimeTime = float(engine.time().time);
  zone.OnGoCitizen(eCitizenDirectionType::Left, bag);  // a bag already on the way
  UITavrendelCitizen* onTheWay = Walking(0)[0];
  std::vector<UITavrendelCitizen*> after;
  // The collection count belongs to the player, so bags collected in the first zone also stop gold
  // in this one, which is left free to spawn by its own rules.
  UITavrendelCitizenZone& other = *Zone(1);
  Fresh(other);
  engine.Step();
  for (auto& ref : other.citizenList) after.push_back(ref.Get());
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0]->gold, 0) << "three collected: the limit is reached";
  EXPECT_FALSE(Shown(after[0]->GoGold));
  Tap(onTheWay->ImageButton.get());
  EXPECT_EQ(User().citizenGoldRewardCount, 4) << "a bag on the way still pays";
  // Three bags from the first group and this one make four. The limit of 3 is weighed when a
  // citizen sets out, not when the bag is collected.
  EXPECT_EQ(User().gold, gold + 4 * bag);
  const int paid = User().gold;
  Tap(onTheWay->ImageButton.get());
  EXPECT_EQ(User().gold, paid) << "a collected citizen pays once";
  EXPECT_FALSE(onTheWay->ImageButton->raycastTarget());

  // The count is back at 0 and the chance is still 1, so the missing gold can only come from the
  // limit: 0 means no gold, not an unlimited amount.
  SetDefine(UITavrendelCitizenZone::kDailyGoldCount, 0);
  User().citizenGoldRewardCount = 0;
  Fresh(other);
  engine.Step();
  EXPECT_EQ(other.citizenList[0].Get()->gold, 0) << "a limit of 0 never gives gold";
}

TEST_F(TownCitizenTest, TheBagIsTruncatedAndTheGoldEffectShowsIt) {
  SetDefine(UITavrendelCitizenZone::kGoldRewardRate, 0.5f);
  // Best arena gold is a table value; the truncation is what counts.
  const int best = Game().GetBestArenaRewardGold();
  EXPECT_EQ(UITavrendelCitizenZone::BagGold(), int(0.5 * best));
  // Half of 75 is 37.5, which truncates to 37 where rounding would give 38. The same 37 is then
  // used as the bag below.
  EXPECT_EQ(int(std::trunc(0.5 * 75)), 37);
  UITavrendelCitizenZone& zone = *Zone(0);
  Fresh(zone);
  zone.OnGoCitizen(eCitizenDirectionType::Right, 37);
  UITavrendelCitizen* citizen = Walking(0)[0];
  const int gold = User().gold;
  messages.clear();
  Tap(citizen->ImageButton.get());
  EXPECT_EQ(User().gold, gold + 37);
  EXPECT_EQ(Count(EventName::OnGold), 1);
  UICitizenGoldEffect* effect = zone.gameObject().GetComponentInChildren<UICitizenGoldEffect>();
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->TextGold->text(), "37");
}

TEST_F(TownCitizenTest, WalksAreLevelMirroredWhenGoingRightAndTheLowerOneIsDrawnOver) {
  SetDefine("DefineValue_CITIZEN_MOVE_DURATION", 2);
  UITavrendelCitizenZone& zone = *Zone(0);
  Fresh(zone);
  zone.OnGoCitizen(eCitizenDirectionType::Right, 0);
  zone.OnGoCitizen(eCitizenDirectionType::Left, 0);
  std::vector<UITavrendelCitizen*> walkers = Walking(0);
  ASSERT_EQ(walkers.size(), 2u);
  for (UITavrendelCitizen* c : walkers) {
    EXPECT_EQ(c->start.y, c->dest.y) << "level";
    EXPECT_LE(std::abs(c->start.y), zone.heightRange + 0.01f);
    const bool right = c->start.x < c->dest.x;
    // The picture is used as it is for a walk to the left, and a negative x scale turns it round
    // for a walk to the right.
    EXPECT_EQ(c->ImageCitizen->transform().localScale().x, right ? -1.f : 1.f);
    const std::string sprite = c->ImageCitizen->spriteName();
    EXPECT_EQ(sprite.rfind("Tavrenedl_npc", 0), 0u) << sprite;
  }
  // Highest first in the list and the zone, so the lower is drawn later, over it.
  EXPECT_GE(walkers[0]->transform().position().y, walkers[1]->transform().position().y);
  EXPECT_LT(walkers[0]->transform().GetSiblingIndex(), walkers[1]->transform().GetSiblingIndex());
  // A walk ends after its duration and the citizen goes back to the pool.
  Run(2.2);
  // The zone's own citizen sets out on the first frame of this run and the next is 5 s away.
  // Nothing spawns after the walkers return at 2 s, so a pooled one cannot reappear in the list.
  for (auto& ref : zone.citizenList) EXPECT_NE(ref.Get(), walkers[0]);
}

TEST_F(TownCitizenTest, TheSameSeedWalksTheSameCitizens) {
  auto walk = [this](uint64_t seed) {
    // The seed is set before the zone is reset, so draws made by the walk before cannot shift this
    // one.
    engine.randoms().SetSeed(seed);
    UITavrendelCitizenZone& zone = *Zone(0);
    Fresh(zone);
    // Three different waits make the spawn times random as well, so the comparison covers them
    // along with the positions and the gold.
    SetDefineList(UITavrendelCitizenZone::kWaitList, {1, 2, 3});
    std::vector<std::string> seen;
    for (int i = 0; i < 60 * 8; ++i) {
      engine.Step();
      if (!zone.citizenList.empty()) {
        UITavrendelCitizen* last = zone.citizenList.back().Get();
        // The list is ordered by height, so its last entry is the lowest citizen, not the newest.
        // A frame's record changes when another citizen takes that place.
        seen.push_back(std::to_string(last->start.x) + "/" + std::to_string(last->start.y) + "/" + std::to_string(last->gold));
      }
    }
    return seen;
  };
  EXPECT_EQ(walk(5), walk(5));
}

}  // namespace
}  // namespace qm::lobbytest

namespace qm::lobbytest {
namespace {

// The drawn town, read at a widget's centre (plus an offset in pixels).
class TownScreenTest : public TownFixture {
 protected:
  // Turned off before the lobby opens, so that no tutorial overlay covers the pixels the tests
  // read.
  TownScreenTest() { GlobalData::Data().IsShowTutorial = false; }
  // World units to pixels: the lobby's full-screen view spans the frame.
  float Scale() {
    const Framebuffer& frame = engine.Service<RenderSystem>().framebuffer();
    auto corners = static_cast<const RectTransform&>(View()->transform()).GetWorldCorners();
    return float(frame.width()) / (corners[2].x - corners[0].x);
  }
  // Measures from the view's lower left corner and scales to pixels. World y grows upwards while
  // frame rows count from the top, hence the flip: in a frame 960 high, y 0 reads row 959.
  Rgba8 At(const Component& c, Vector2 offset = {0, 0}) {
    const Framebuffer& frame = engine.Service<RenderSystem>().framebuffer();
    const float k = Scale();
    auto corners = static_cast<const RectTransform&>(View()->transform()).GetWorldCorners();
    const Vector2 at{(Centre(c).x - corners[0].x) * k + offset.x, (Centre(c).y - corners[0].y) * k + offset.y};
    return frame.GetPixel(int(at.x), frame.height() - 1 - int(at.y));
  }
  // Uses a fixed half instead of the measured scale, so the result is in frame pixels only while
  // one layout unit is drawn as half a pixel.
  float Width(const Component& c) { return float(static_cast<const RectTransform&>(c.transform()).rect().width) * 0.5f; }
};

TEST_F(TownScreenTest, AConstructionCountdownAnEmptyPlotAndTwoRowsOfCitizensAreDrawn) {
  OpenTown([] {
    GameData& game = Data::Game();
    game.BuildingCastleData()->isExist = true;
    game.BuildingCastleData()->level = 3;
    game.BuildingArtifactData()->isExist = true;
  });
  BuildingData& artifact = *Game().BuildingArtifactData();
  StampLeft(artifact, artifact.GetLevelUpTime().TotalSeconds() * 0.4);  // 60 % done
  town->Model->TavredelBuildList.pop_back();  // the trophy shop's plot stands empty
  TownView().OnRefresh();
  // At 60 frames a second the 240 frames below are 4 s of a 10 s walk, so the citizens are on
  // their way and not yet back in the pool.
  SetDefine("DefineValue_CITIZEN_MOVE_DURATION", 10);
  for (int z = 0; z < 2; ++z) {
    Zone(z)->OnExit();
    Zone(z)->OnGoCitizen(eCitizenDirectionType::Right, z == 0 ? 10 : 0);
  }
  for (int i = 0; i < 240; ++i) engine.Step();  // the citizens walk on screen
  const Framebuffer& shot = Frame();
  SaveShot(shot, "town_tab");

  // The countdown bar: filled (green) on its left, empty (dark) at its right end.
  UIBaseTavrendelBuilding& building = *Plot(0);
  ASSERT_TRUE(Shown(building.GoTime));
  qm::Image& fill = *building.ImageTimeFill.get();
  const float w = Width(fill);
  // Offsets are from the bar's centre: -0.3 of the width is 20 % along it and +0.4 is 90 %. With
  // the build 60 % done, the first lies in the fill and the second on the bare track.
  const Rgba8 filled = At(fill, {-w * 0.3f, 0}), empty = At(fill, {w * 0.4f, 0});
  EXPECT_GT(filled.g, filled.r + 40) << "green fill: " << int(filled.r) << "," << int(filled.g) << "," << int(filled.b);
  EXPECT_LT(empty.g, 80) << "dark track";
  EXPECT_TRUE(Shown(building.GoConstruction));

  // The empty plot: the question mark in its slate colour, no name plate.
  UITavrendelBuildingNormal& plot = *Plot(3);
  EXPECT_EQ(plot.ImageSymbol->spriteName(), "Tavrendel_QuestionMark");
  const Rgba8 mark = At(*plot.ImageSymbol.get(), {-Width(*plot.ImageSymbol.get()) * 0.3f, 0});
  EXPECT_TRUE(uitest::Near(mark, {0x55, 0x60, 0x7A, 255}, 30)) << int(mark.r) << "," << int(mark.g) << "," << int(mark.b);
  EXPECT_FALSE(Shown(plot.GoName));

  // A citizen in each row, drawn where it walks: not the ground's green there.
  const Rgba8 ground = At(*Zone(0), {-500, 0});
  for (int z = 0; z < 2; ++z) {
    ASSERT_EQ(Zone(z)->citizenList.size(), 1u);
    UITavrendelCitizen& c = *Zone(z)->citizenList[0].Get();
    EXPECT_FALSE(uitest::Near(At(*c.ImageCitizen.get(), {0, 5}), ground, 20)) << "row " << z;
  }
  EXPECT_TRUE(Shown(Zone(0)->citizenList[0].Get()->GoGold)) << "the upper one carries a bag";
}

}  // namespace
}  // namespace qm::lobbytest
