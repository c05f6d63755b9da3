// The workshop list cells from their templates: rows of three artifacts and
// skins (the last row partly hidden, a null entry hidden rather than showing
// the slot's old item), the upgrade cell's stone, price and buttons, a
// recycled cell that no longer hears its old artifact's timer, and the
// header rows' texts and buttons.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "data/building_artifact_data.h"
#include "engine/assets/resources.h"
#include "foundation/number_format.h"
#include "popups/progress/ui_artifact_list_cells.h"
#include "popups/progress/ui_skin_list_cells.h"

namespace qm::collectiontest {
namespace {

// Builds single list cells from their templates and checks what they draw from the profile and the
// popup models, with no popup around them. SetUp opens the owner popup on a new profile, Make
// instantiates a cell, and each test then drives it through OnEnter, and in places
// RefreshCellView, as a list would. Cells read the live profile, so a test changes data first and
// refreshes after. Taps come back either as recorded messages or through the owner popup, which
// performs the collect.
class CollectionCellsTest : public CollectionFixture {
 protected:
  void SetUp() override {
    OpenOwner();
    // Has to follow OpenOwner, which starts a new profile; the workshop then stands built at level
    // 3 for every test here.
    Game().BuildingArtifactData()->isExist = true;
    Game().BuildingArtifactData()->level = 3;
  }
  // Instantiates under the popup root and runs one frame before handing the cell over. The path is
  // printed when the template yields no object.
  template <class T>
  T& Make(const std::string& path) {
    GameObject* made = engine.FindService<Resources>()->Instantiate(path, UIManager::PopupRootOrNull());
    EXPECT_NE(made, nullptr) << path;
    T* cell = made->GetComponent<T>();
    EXPECT_NE(cell, nullptr);
    engine.Step();
    return *cell;
  }
  // Turns a row into keys, with "-" for a slot that is null, inactive or without card data, so one
  // comparison covers both visibility and content. It hides the fixture's Shown overloads, which
  // is why the tests below call those as CollectionFixture::Shown.
  static std::vector<std::string> Shown(const std::vector<Slot<IUICard>>& cards) {
    std::vector<std::string> out;
    for (const Slot<IUICard>& c : cards)
      out.push_back(c && c->gameObject().activeSelf() && c->GetBaseCardData() ? c->GetBaseCardData()->Key : "-");
    return out;
  }
};

TEST_F(CollectionCellsTest, RowsOfThreeHideWhatIsPastTheEndOrMissing) {
  // Rows round up: seven items in threes fill two rows and leave one item for a third, while six
  // need exactly two and none need no row.
  EXPECT_EQ(UIArtifactInvenFrame::RowCount(7, 3), 3);
  EXPECT_EQ(UIArtifactInvenFrame::RowCount(6, 3), 2);
  EXPECT_EQ(UIArtifactInvenFrame::RowCount(0, 3), 0);
  auto& artifacts = User().artifactDataList;
  ASSERT_GE(artifacts.size(), 7u);
  // The list owns its artifacts, so the surplus is parked here instead of being destroyed while
  // exactly seven remain.
  std::vector<std::unique_ptr<ArtifactData>> kept;
  while (artifacts.size() > 7) {
    kept.push_back(std::move(artifacts.back()));
    artifacts.pop_back();
  }
  auto& row = Make<UIArtifactInvenFrame>("ui/town/UIArtifactInvenFrame");
  ASSERT_EQ(row.CardList.size(), 3u);
  // Row 2 begins at index 2 * 3 = 6, the last of the seven, so its other two slots lie past the
  // end.
  row.OnEnter(2);
  EXPECT_EQ(Shown(row.CardList), (std::vector<std::string>{artifacts[6]->Key, "-", "-"}));
  row.OnEnter(0);
  EXPECT_EQ(Shown(row.CardList), (std::vector<std::string>{artifacts[0]->Key, artifacts[1]->Key, artifacts[2]->Key}));
  // A null entry: the slot is hidden, not left on the artifact it held.
  std::unique_ptr<ArtifactData> second = std::move(artifacts[1]);
  // No new OnEnter is given: the cell remembers its row and reads the list again, where index 1
  // now holds null.
  row.RefreshCellView();
  EXPECT_EQ(Shown(row.CardList), (std::vector<std::string>{artifacts[0]->Key, "-", artifacts[2]->Key}));
  artifacts[1] = std::move(second);
  for (auto& a : kept) artifacts.push_back(std::move(a));

  UITavrendelSkinPopupModel skins;
  for (const char* key : {"Skin_1000101", "Skin_1000102", "Skin_1000103", "Skin_1000201"})
    skins.SkinDataList.push_back(Game().GetSkinData(key));
  auto& skinRow = Make<UISkinInvenFrame>("ui/town/UISkinInvenFrame");
  // With four skins, row 1 begins at index 3 and holds only the fourth.
  skinRow.OnEnter(&skins, 1);
  EXPECT_EQ(Shown(skinRow.CardList), (std::vector<std::string>{"Skin_1000201", "-", "-"}));
  skinRow.OnEnter(&skins, 0);
  // The model is changed behind the cell's back; the refresh must hide the third slot, which
  // showed Skin_1000103 until now.
  skins.SkinDataList[2] = nullptr;
  skinRow.RefreshCellView();
  EXPECT_EQ(Shown(skinRow.CardList), (std::vector<std::string>{"Skin_1000101", "Skin_1000102", "-"}));
}

TEST_F(CollectionCellsTest, TheUpgradeCellShowsTheRunningUpgradeAndARecycledOneHearsNoOldTimer) {
  // Fixes the price factor for this test, so the expected prices don't depend on the shipped
  // table; the old value returns when the scope ends.
  ScopedDefine rate("DefineValue_ARTIFACT_GEM_COST_RATE", 0.5f);
  ArtifactData& a = *Game().GetArtifactData("Rune_UserHP");
  a.isExist = true;
  a.level = 3;
  const double total = a.GetNextLevelData()->CostUpgradeTime();
  User().artifactUpgradeKey = a.Key;
  // Dates the start back so that 59.2 seconds are left. At a rate of 0.5 that is 29.6, shown as
  // 30.
  User().artifactUpgradeTime = UtilTime::Now() - TimeSpan::FromSeconds(total - 59.2);
  UITavrendelArtifactPopupModel model;
  // Looks up the running upgrade from the profile's key, so the key and the start time must be set
  // before it.
  model.ReflashSlotData();
  ASSERT_EQ(model.SlotData, &a);
  auto& cell = Make<UIArtifactLevelFrame>("ui/town/UIArtifactLevelFrame");
  cell.OnEnter(&model);
  EXPECT_EQ(TextOf(cell.TextPrice), "30") << "written before the first tick";
  EXPECT_TRUE(CollectionFixture::Shown(cell.GoImmediatelyButton));
  EXPECT_FALSE(CollectionFixture::Shown(cell.GoCompleteButton));
  ASSERT_NE(cell.AnimationStone.get(), nullptr);
  EXPECT_TRUE(cell.AnimationStone->IsPlaying(std::string(UIArtifactLevelFrame::kClipUpgrading)));
  Run(10.0);
  // After ten seconds 49.2 remain, and half of that is 24.6, shown as 25.
  EXPECT_EQ(TextOf(cell.TextPrice), "25");

  // Recycled for a workshop with nothing running: the old artifact's ticks reach it no more.
  UITavrendelArtifactPopupModel idle;
  cell.OnEnter(&idle);
  // A marker text: a tick still bound to the old artifact would overwrite it with a price within
  // the next two seconds.
  cell.TextPrice->SetText("kept");
  Run(2.0);
  EXPECT_EQ(TextOf(cell.TextPrice), "kept");
  EXPECT_FALSE(CollectionFixture::Shown(cell.GoImmediatelyButton));
  EXPECT_TRUE(cell.AnimationStone->IsPlaying(std::string(UIArtifactLevelFrame::kClipIdle)) ||
              !cell.AnimationStone->IsPlaying(std::string(UIArtifactLevelFrame::kClipUpgrading)));

  // Due: collect, through the owner, raises it once.
  cell.OnEnter(&model);
  // One second past the full duration, so the upgrade is due.
  User().artifactUpgradeTime = UtilTime::Now() - TimeSpan::FromSeconds(total + 1);
  // The start time was changed directly in the profile, so the cell must be refreshed to swap its
  // buttons.
  cell.RefreshCellView();
  ASSERT_TRUE(CollectionFixture::Shown(cell.GoCompleteButton));
  CollectionFixture::Tap(cell.ButtonComplete.get());
  // The second tap must change nothing. The owner counts a collect only when
  // CollectArtifactUpgrade accepts it, so one count and level 4 show that the level rose from 3
  // just once.
  CollectionFixture::Tap(cell.ButtonComplete.get());
  EXPECT_EQ(a.level, 4);
  EXPECT_EQ(owner->collects, 1);
}

TEST_F(CollectionCellsTest, TheHeaderRowsCountAndAnswerTheirButtons) {
  auto& header = Make<UIArtifactMiddleFrame>("ui/town/UIArtifactMiddleFrame");
  struct Case {
    eArtifactSortType sort;
    std::string text;
  };
  // The last case casts 7 to the sort type and expects an empty label rather than the text left by
  // the case before it.
  for (const Case& c : {Case{eArtifactSortType::Open, Text("Localize_Common_54")}, Case{eArtifactSortType::Level, Text("Localize_Common_51")},
                        Case{eArtifactSortType(7), ""}}) {
    User().artifactSortType = c.sort;
    header.OnEnter();
    EXPECT_EQ(TextOf(header.TextSort), c.text);
  }
  EXPECT_EQ(TextOf(header.TextCardList), Text("Localize_Rune_3") + Format(" ({0}/{1})", User().GetOpenArtifactCount(),
                                                                          int(User().artifactDataList.size())));
  messages.clear();
  CollectionFixture::Tap(header.ButtonSort.get());
  CollectionFixture::Tap(header.ButtonAtkInfo.get());
  // Searches the record instead of comparing it whole, because two taps were made and other
  // messages may stand beside theirs.
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(EventName::OnInvenSort)), messages.end());
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(EventName::OnPopover)), messages.end());

  auto& skinHeader = Make<UISkinMiddleFrame>("ui/town/UISkinMiddleFrame");
  skinHeader.OnEnter();
  EXPECT_EQ(TextOf(skinHeader.TextCardList), Text("Localize_Common_210") + Format(" ({0}/{1})", User().GetOpenSkinCount(),
                                                                                  int(User().skinDataList.size())));
  // The rate is a fraction shown as a percentage with at most two decimals: 0.125 would read
  // 12.5%.
  EXPECT_EQ(TextOf(skinHeader.TextHPRate), Format("{0:0.##}%", Game().GetSkinHPRate() * 100));
  messages.clear();
  CollectionFixture::Tap(skinHeader.ButtonSort.get());
  EXPECT_EQ(messages, std::vector<std::string>{std::string(EventName::OnInvenSort)}) << "the shared bar's sort";
  messages.clear();
  CollectionFixture::Tap(skinHeader.ButtonHPInfo.get());
  EXPECT_EQ(messages, std::vector<std::string>{std::string(EventName::OnPopover)}) << "the health bonus's explanation";
  auto& elem = Make<UISkinCardElem>("ui/town/UISkinCardElem");
  elem.OnEnter({eCardElemType::Card, "Card_10001"});
  messages.clear();
  CollectionFixture::Tap(&elem);
  EXPECT_NE(std::find(messages.begin(), messages.end(), std::string(EventName::OnSkinTabScroll)), messages.end());
  // The material follows ownership: a card the player has is drawn normally, a missing one in
  // grey.
  EXPECT_EQ(elem.ImageCard->materialName(), Game().GetCardData("Card_10001")->isExist ? "Default" : "Grayscale");
}

}  // namespace
}  // namespace qm::collectiontest
