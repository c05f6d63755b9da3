// Selector groups and the lobby's menu tabs: widths that fill the bar, the
// selected tab raised with its name, animated and forced selection, indices
// outside the group, destroyed items, and tabs following the content locks.
#include <gtest/gtest.h>

#include "foundation/global_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "foundation/game_clock.h"
#include "game_data_fixture.h"
#include "ui/lock_contents_manager.h"
#include "ui/ui_selector_group.h"
#include "ui_fixture.h"

namespace qm::uitest {
namespace {

// Keeps the whole sequence of answers, so a test can tell an item that was told false from one
// that was not told at all.
class RecordingSelector : public IUISelector {
 public:
  std::vector<bool> calls;
  void OnSelectChange(bool isSelect) override { calls.push_back(isSelect); }
};

class MenuTabTest : public UIFixture {
 protected:
  MenuTabTest() {
    // The data lives in a scratch folder and takes its time from the fixture's server; both are
    // set before the game data is initialised.
    engine.device().persistentDataPath = folder.path();
    UtilTime::BindServerClock(&server);
    // An EXPECT, because the fatal ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(Data::Tables().LoadText(testing::ProfileTables().Text(), "tab fixture").ok);
    GlobalData::Data().IsContentLock = true;
    Data::Game().Initialize();
    Data::Game().OnStart();
    // Locking and level are both set before the bar is created, since its tabs take their first
    // lock state when they wake up.
    Data::User().level = 1;
    manager = &MakeManager("Prefab/UI/UIRootLobby", eSceneType::Lobby);
    GameObject* bar = engine.FindService<Resources>()->Instantiate("Prefab/UI/UIMenuBar", manager->UICanvasRoot());
    group = bar->GetComponent<UISelectorGroupMenuTab>();
    bar->GetComponentsInChildren(tabs);
    // Added in the order they were found, so an index in the group and an index in tabs mean the
    // same item.
    for (UIMenuTab* tab : tabs) group->AddSelector(tab);
  }
  // The locking switch and the clock are shared with other tests. The clock is unbound here
  // because the server it points to is a member and is destroyed right after this body.
  ~MenuTabTest() override {
    GlobalData::Data().IsContentLock = false;
    UtilTime::BindServerClock(nullptr);
  }
  // The width as a share of the bar: 0.2 is a fifth of it, whatever the bar measures in pixels.
  float Width(UIMenuTab* tab) { return tab->rectTransform()->anchorMax().x - tab->rectTransform()->anchorMin().x; }
  testing::ScratchFolder folder;
  testing::DeviceClockServer server;
  UIManager* manager = nullptr;
  UISelectorGroupMenuTab* group = nullptr;
  std::vector<UIMenuTab*> tabs;
};

TEST_F(MenuTabTest, ForcedSelectionFillsTheBarAtOnceWithTheSelectedTabRaised) {
  ASSERT_EQ(tabs.size(), 5u);
  EXPECT_EQ(group->Count(), 5);
  group->AddSelector(tabs[0]);
  EXPECT_EQ(group->Count(), 5) << "an item already listed is not added again";
  // Four tabs take r / 5 each and the selected one takes the rest. With r = 0.8 that is four times
  // 0.16 plus 0.36, which fills the bar exactly.
  const float r = group->minAnchorXRate;
  group->OnSelectForce(tabs[2]);
  float sum = 0, left = 0;
  for (UIMenuTab* tab : tabs) {
    // Each tab must start where the one before it ended, so a gap or an overlap fails even if the
    // widths add up to 1.
    EXPECT_NEAR(tab->rectTransform()->anchorMin().x, left, 1e-5f) << "left to right without gaps";
    left = tab->rectTransform()->anchorMax().x;
    sum += Width(tab);
    const bool selected = tab == tabs[2];
    EXPECT_NEAR(Width(tab), selected ? 1 - 4 * r / 5 : r / 5, 1e-5f);
    EXPECT_FLOAT_EQ(tab->rectIcon->size().y, selected ? 160 : 130);
    EXPECT_FLOAT_EQ(tab->TextName->transform().localScale().x, selected ? 1 : 0);
  }
  EXPECT_NEAR(sum, 1, 1e-5f);
  EXPECT_NEAR(group->ImageForground->anchorMin().x, tabs[2]->rectTransform()->anchorMin().x, 1e-5f);
  EXPECT_EQ(group->GetSelector(), tabs[2]);
}

TEST_F(MenuTabTest, AnimatedSelectionMovesInThreeTenthsOfASecond) {
  group->OnSelectForce(tabs[2]);
  group->OnSelect(tabs[0]);
  // No frame has run since OnSelect, so the tab still has the narrow width left by the forced
  // selection of the third tab.
  EXPECT_NEAR(Width(tabs[0]), group->minAnchorXRate / 5, 1e-5f) << "not moved yet";
  // A little longer than the 0.3 seconds of the animation, so its end is reached whatever the last
  // frame's length.
  engine.StepSeconds(0.35);
  EXPECT_NEAR(Width(tabs[0]), 1 - 4 * group->minAnchorXRate / 5, 1e-4f);
  EXPECT_NEAR(group->ImageForground->anchorMin().x, 0, 1e-4f);
  EXPECT_NEAR(group->ImageForground->offsetMin().x, 0, 1e-4f) << "the highlight fills its anchors";
  EXPECT_FLOAT_EQ(tabs[0]->rectIcon->size().y, 160);
  EXPECT_FLOAT_EQ(tabs[2]->rectIcon->size().y, 130);

  group->OnSelect(tabs[0]);  // again: the same layout
  engine.StepSeconds(0.35);
  EXPECT_NEAR(Width(tabs[0]), 1 - 4 * group->minAnchorXRate / 5, 1e-4f);
  // With five tabs the valid indices are 0 to 4; both calls must leave the earlier selection in
  // place.
  group->OnSelect(7);
  group->OnSelect(-1);
  EXPECT_EQ(group->GetSelector(), tabs[0]) << "an index outside the group is ignored";
  const Framebuffer& frame = Frame();
  SaveShot(frame, "menu_tabs");
}

TEST_F(MenuTabTest, ThePlainGroupTellsEveryItemAndSkipsDestroyedOnes) {
  GameObject& object = engine.world().CreateObject("Group");
  UISelectorGroup& plain = object.AddComponent<UISelectorGroup>();
  RecordingSelector a, b;
  std::vector<IUISelector*> picked;
  plain.onSelect = [&](IUISelector* s) { picked.push_back(s); };
  plain.AddSelector(&a);
  plain.AddSelector(&b);
  plain.AddSelector(tabs[4]);
  // Every listed item is told, the chosen one true and the others false, while the callback hears
  // only of the chosen one.
  plain.OnSelect(1);
  EXPECT_EQ(a.calls, std::vector<bool>{false});
  EXPECT_EQ(b.calls, std::vector<bool>{true});
  EXPECT_EQ(picked, std::vector<IUISelector*>{&b});
  // The count falls from 3 to 2 without an explicit removal. The next selection walks the list
  // again and must not reach the destroyed tab.
  engine.world().DestroyImmediate(tabs[4]->gameObject());
  EXPECT_EQ(plain.Count(), 2);
  plain.OnSelect(0);
  EXPECT_EQ(a.calls.back(), true);
}

TEST_F(MenuTabTest, ALockedTabShowsItsLockAndLevelUntilUnlocked) {
  engine.Step();  // the tabs' first frame writes their lock levels
  UIMenuTab* shop = tabs[0];
  ASSERT_EQ(shop->LockContentsType, eLockContentsType::ShopTab);
  EXPECT_TRUE(shop->GoLock->gameObject().activeSelf());
  EXPECT_FALSE(shop->rectIcon->gameObject().activeSelf());
  // The expected text is taken from the game data, so the test still holds if the fixture's lock
  // level changes.
  EXPECT_EQ(shop->TextLockLevel->text(), std::to_string(Data::Game().GetLockContentsLevel(eLockContentsType::ShopTab)));
  Data::User().level = 10;
  // The tab changes its look when the registry is checked; lock and icon then trade places.
  LockContentsManager::Instance().CheckLockContentsAll();
  EXPECT_FALSE(shop->GoLock->gameObject().activeSelf());
  EXPECT_TRUE(shop->rectIcon->gameObject().activeSelf());
}

}  // namespace
}  // namespace qm::uitest
