// The artifact workshop popup as a player meets it: one row per three
// artifacts of the tables, the upgrade cell, the header's sort, taps on the
// cards opening their information, and the commit of a finished upgrade
// (raised once, saved before its level-up shows). Stray messages, missing
// rows and failed payments change nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/artifact_upgrade.h"
#include "data/card_data.h"
#include "data/user_data.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "popups/progress/progress_popups.h"
#include "popups/progress/ui_artifact_info_popup.h"
#include "popups/progress/ui_item_level_up_popup.h"
#include "popups/progress/ui_tavrendel_artifact_popup.h"
#include "town_popup_fixture.h"
#include "ui/tutorial_manager.h"

namespace qm::towntest {
namespace {

// Plays the artifact workshop through its popup state, recycled list and upgrade cell, with taps
// on controls and messages sent straight to the hub. A test starts the game, shapes the artifact
// list and the running upgrade, and only then calls Open; View, List and Row all reach through the
// workshop on top of the stack. The artifact list, the key of the upgrading artifact and its
// stored time are the shared state that the popup draws and a commit changes. Tests for refused
// actions record the level and stack depth beforehand and compare them afterwards.
class ArtifactWorkshopPopupTest : public TownPopupTest {
 protected:
  // The level-up popup opens through the router, as in the game.
  ArtifactWorkshopPopupTest() { RegisterProgressPopups(UIPopupRegistry::Current()); }
  UserData& User() { return Game().User(); }

  // Only the first `n` artifacts of the tables stay, as if the tables held no more.
  void KeepArtifacts(size_t n) {
    auto& list = User().artifactDataList;
    ASSERT_GE(list.size(), n);
    // The keys are read from the records, so the dictionary entries go first; the resize below
    // destroys those records.
    for (size_t i = n; i < list.size(); ++i) Game().ArtifactDic.erase(list[i]->Key);
    list.resize(n);
  }
  UITavrendelArtifactPopupState* Open() {
    // The workshop building has to exist before its popup is asked for.
    Building().SetExist();
    UIStateManager::Send(EventName::OpenTavrendelArtifactPopup);
    StepReal(0.5);
    return Top<UITavrendelArtifactPopupState>();
  }
  // Dereferences the top state unchecked, so it may be used only after Open has succeeded and
  // while the workshop is still on top.
  UITavrendelArtifactPopupView& View() { return *Top<UITavrendelArtifactPopupState>()->View(); }
  RecyclingList& List() { return *View().Scroll.Get(); }
  // Null when the list holds no cell for that row at the moment, so rows further down need a
  // scroll first.
  UIArtifactInvenFrame* Row(int index) { return dynamic_cast<UIArtifactInvenFrame*>(List().GetCellViewAtDataIndex(index)); }
  // The keys the row's shown slots hold, "-" for a hidden slot.
  static std::vector<std::string> Slots(const UIArtifactInvenFrame& row) {
    std::vector<std::string> keys;
    for (const auto& slot : row.CardList) {
      auto* card = dynamic_cast<UIArtifact*>(slot.get());
      const bool shown = card && card->gameObject().activeInHierarchy();
      // The condition covers both parts, so a shown slot without an artifact also reads "-".
      keys.push_back(shown && card->artifactData ? card->artifactData->Key : "-");
    }
    return keys;
  }
  void ScrollToEnd() {
    List().SetNormalizedScrollPosition(1);
    // Gives the list time to lay out cells for the new position before a test asks for a row.
    StepReal(0.1);
  }
  // An upgrade of `a` that ran its time `overBy` seconds ago (negative: still running).
  void Running(ArtifactData& a, double overBy) {
    a.SetExist();
    // Clears a previous upgrade first, since the key names the single artifact that is upgrading.
    User().artifactUpgradeKey.clear();
    ASSERT_TRUE(StartArtifactUpgrade(User(), a));
    // Moves the stored time back by the remaining time plus overBy. With 3600 seconds left, 5
    // moves it back 3605, so the upgrade ended 5 seconds ago; -600 moves it back 3000, so 600
    // seconds remain.
    User().artifactUpgradeTime = User().artifactUpgradeTime - User().GetArtifactUpgradeRemainTime(&a) -
                                 TimeSpan::FromSeconds(overBy);
  }
  // Takes a finished ParamSet, so a test can also send a message with no parameter or with one of
  // the wrong type.
  void Send(std::string_view msg, ParamSet params = {}) {
    hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
  }
  // The list holds pointers, so a reference taken here stays on the same artifact when a sort
  // moves it, while a later call may return another one.
  ArtifactData& First() { return *User().artifactDataList.front(); }
};

TEST_F(ArtifactWorkshopPopupTest, TenArtifactsMakeFourRowsOfThreeWhateverIsOwned) {
  Start();
  // Ten is three full rows and one left over, which gives both a fourth row and a last row with
  // hidden slots.
  KeepArtifacts(10);
  First().SetExist();  // one owned, nine not: the rows count the tables
  ASSERT_NE(Open(), nullptr);
  EXPECT_EQ(List().numberOfCells(), 4);
  EXPECT_EQ(View().GetCellViewSize(List(), 0), 350);
  ASSERT_NE(Row(0), nullptr);
  const auto& list = User().artifactDataList;
  EXPECT_EQ(Slots(*Row(0)), (std::vector<std::string>{list[0]->Key, list[1]->Key, list[2]->Key}));
  ScrollToEnd();
  ASSERT_NE(Row(3), nullptr);
  EXPECT_EQ(Slots(*Row(3)), (std::vector<std::string>{list[9]->Key, "-", "-"})) << "the last row shows one card";
}

TEST_F(ArtifactWorkshopPopupTest, TheWorkshopDrawsItsRowsAndTheReadyUpgradesCollectButton) {
  Start();
  for (size_t i = 0; i < 4; ++i) User().artifactDataList[i]->SetExist();
  ArtifactData& a = First();
  Running(a, 5);
  ASSERT_NE(Open(), nullptr);
  StepReal(0.8);  // the opening animation has ended
  const Framebuffer& shot = Frame();
  SaveShot(shot, "artifact_workshop");
  // Near the left edge, clear of the caption.
  auto pixel = [&](const Component& c) {
    const auto corners = static_cast<const RectTransform&>(c.transform()).GetWorldCorners();
    const float x = corners[0].x + (corners[2].x - corners[0].x) * 0.1f, y = (corners[0].y + corners[2].y) / 2;
    // World y grows upwards and frame rows grow downwards: in a frame 1000 high, y 0 is row 999.
    return shot.GetPixel(int(x), shot.height() - 1 - int(y));
  };
  UIArtifactLevelFrame& cell = *View().LevelFrame.Get();
  const Rgba8 collect = pixel(*cell.ButtonComplete.get());
  // Asks for green to lead clearly instead of matching one exact color; 76,175,106 would pass,
  // since 175 is above both 116 and 126.
  EXPECT_TRUE(collect.g > collect.r + 40 && collect.g > collect.b + 20)
      << "the green collect button: " << int(collect.r) << "," << int(collect.g) << "," << int(collect.b);
  EXPECT_TRUE(cell.Artifact->gameObject().activeInHierarchy()) << "the upgrading artifact stands on the stone";
  // The rows are drawn inside the list, below the header.
  ASSERT_NE(Row(0), nullptr);
  const auto rowCorners = static_cast<const RectTransform&>(Row(0)->CardList[0]->transform()).GetWorldCorners();
  const auto listCorners = static_cast<const RectTransform&>(List().transform()).GetWorldCorners();
  // Corner 1 is the top left and corner 0 the bottom left. The extra unit allows for rounding
  // where the row meets the top of the list.
  EXPECT_LT(rowCorners[1].y, listCorners[1].y + 1);
  EXPECT_GT(rowCorners[0].y, listCorners[0].y);
  const auto headerCorners = static_cast<const RectTransform&>(View().MiddleFrame->transform()).GetWorldCorners();
  EXPECT_LE(listCorners[1].y, headerCorners[0].y + 1) << "the list starts below the header";
}

TEST_F(ArtifactWorkshopPopupTest, ShippedTablesGiveCeilOfTheirArtifactsByThree) {
  Start();
  const int artifacts = int(Game().ArtifactDic.size());
  ASSERT_NE(Open(), nullptr);
  // Adding 2 before the integer division rounds up: 9 artifacts give 3 rows, while 10 and 11 give
  // 4.
  EXPECT_EQ(List().numberOfCells(), (artifacts + 2) / 3);
}

TEST_F(ArtifactWorkshopPopupTest, CollectingCommitsTheRunningUpgradeOnceSavedBeforeItsLevelUpShows) {
  Start();
  ArtifactData& a = First();
  ArtifactData& other = *User().artifactDataList[1];
  // Owned but not upgrading: it stands in for a wrong commit below and is the artifact whose
  // upgrade starts at the end.
  other.SetExist();
  Running(a, 5);
  // Copied before the tap, because a and other are references whose level would change along with
  // the record.
  const int level = a.level, otherLevel = other.level;
  ASSERT_NE(Open(), nullptr);
  UIArtifactLevelFrame& cell = *View().LevelFrame.Get();
  ASSERT_TRUE(cell.GoCompleteButton.get() && cell.GoCompleteButton->activeInHierarchy());

  Tap(*cell.ButtonComplete.get());
  EXPECT_EQ(a.level, level + 1);
  EXPECT_TRUE(User().artifactUpgradeKey.empty());
  auto* levelUp = Top<UIArtifactLevelUpPopupState>();
  ASSERT_NE(levelUp, nullptr) << "the level-up popup shows the raised artifact";
  EXPECT_EQ(levelUp->Model->ArtifactData(), &a);
  {
    // Reads the saved profile while the level-up popup is still open, so a save made only on
    // closing would fail here.
    auto saved = SavedProfile();
    EXPECT_EQ(saved->GetArtifactData(a.Key)->level, level + 1) << "saved before it is shown";
    EXPECT_TRUE(saved->User().artifactUpgradeKey.empty());
  }

  // A second commit, as from a second tap or the information popup: refused.
  const int depth = Depth();
  // The first commit emptied the upgrade key, so neither this message nor the next one names a
  // running upgrade.
  Send(EventName::OnArtifactLevelUpReward, CreateEventParam(&a));
  Send(EventName::OnArtifactLevelUpReward, CreateEventParam(&other));
  EXPECT_EQ(a.level, level + 1);
  EXPECT_EQ(other.level, otherLevel) << "an artifact that was not upgrading gains nothing";
  EXPECT_EQ(Depth(), depth) << "no second level-up popup";

  // Its close empties the upgrade cell, and a new upgrade may start at once.
  Tap(*levelUp->View()->Frame.get());
  Tap(*levelUp->View()->Frame.get());
  StepReal(0.5);
  ASSERT_NE(Top<UITavrendelArtifactPopupState>(), nullptr);
  EXPECT_EQ(Top<UITavrendelArtifactPopupState>()->Model->SlotData, nullptr);
  EXPECT_FALSE(cell.Artifact->gameObject().activeInHierarchy());
  // Starting succeeds only if the collected upgrade has left nothing behind that still occupies
  // the workshop.
  EXPECT_TRUE(StartArtifactUpgrade(User(), other));
}

TEST_F(ArtifactWorkshopPopupTest, AStrayCommitOfAnotherArtifactRaisesNothingAndKeepsTheRunningOne) {
  Start();
  ArtifactData& running = First();
  ArtifactData& stray = *User().artifactDataList[2];
  // Owned, so the refusal cannot be put down to a missing artifact; only the fact that another one
  // is upgrading is left as the reason.
  stray.SetExist();
  Running(running, -600);
  const int level = stray.level;
  ASSERT_NE(Open(), nullptr);
  const int depth = Depth();
  Send(EventName::OnArtifactLevelUpReward, CreateEventParam(&stray));
  EXPECT_EQ(stray.level, level);
  EXPECT_EQ(User().artifactUpgradeKey, running.Key);
  EXPECT_EQ(Depth(), depth);
}

TEST_F(ArtifactWorkshopPopupTest, MessagesOfAnotherParameterTypeAreIgnored) {
  Start();
  ArtifactData& a = First();
  // The upgrade is already finished, so a commit with the proper parameter would go through. Only
  // the parameter's type keeps the level unchanged.
  Running(a, 5);
  const int level = a.level;
  ASSERT_NE(Open(), nullptr);
  const int depth = Depth();
  CardData* card = Game().GetCardData("Card_10006");
  ASSERT_NE(card, nullptr);
  // The cases cover a key instead of a pointer, plain numbers and no parameter at all. The
  // BaseCardData case is the subtle one: its pointer type is the one OnArtifactInfo accepts, but
  // the object behind it is a card and not an artifact.
  const std::vector<std::pair<std::string_view, ParamSet>> cases = {
      {EventName::OnArtifactLevelUpReward, CreateEventParam(a.Key)},
      {EventName::OnArtifactLevelUpReward, CreateEventParam(7)},
      {EventName::OnArtifactLevelUpReward, {}},
      {EventName::OnArtifactInfo, CreateEventParam(static_cast<BaseCardData*>(card))},
      {EventName::OnArtifactInfo, CreateEventParam(card)},
      {EventName::OnArtifactSelect, CreateEventParam(&a)},
      {EventName::OpenArtifactInfoPopup, CreateEventParam(a.Key)},
      {EventName::OnArtifactUpgrade, CreateEventParam(1.5f)},
  };
  for (const auto& [msg, params] : cases) {
    Send(msg, params);
    EXPECT_EQ(Depth(), depth) << msg;
    EXPECT_EQ(Top<UITavrendelArtifactPopupState>()->Popup, nullptr) << msg << ": no child popup";
  }
  EXPECT_EQ(a.level, level);
  EXPECT_EQ(User().artifactUpgradeKey, a.Key);
}

TEST_F(ArtifactWorkshopPopupTest, ACardTapOrAnArtifactRecordOpensItsInformationAsTheWorkshopsChild) {
  Start();
  ASSERT_NE(Open(), nullptr);
  ASSERT_NE(Row(0), nullptr);
  auto* card = dynamic_cast<UIArtifact*>(Row(0)->CardList[1].get());
  ASSERT_NE(card, nullptr);
  Tap(*card);
  // The information popup hangs on the workshop's own Popup member, so the workshop remains the
  // top state while it is open.
  auto* info = dynamic_cast<UIArtifactInfoPopupState*>(Top<UITavrendelArtifactPopupState>()->Popup);
  ASSERT_NE(info, nullptr) << "the tapped card's information";
  EXPECT_EQ(info->Model->ArtifactData, User().artifactDataList[1].get());
  PressBackKey();
  StepReal(0.5);
  ASSERT_EQ(Top<UITavrendelArtifactPopupState>()->Popup, nullptr);

  ArtifactData& third = *User().artifactDataList[2];
  // The cast decides the type the parameter travels as; OnArtifactInfo is sent the base pointer
  // and has to find the artifact behind it.
  Send(EventName::OnArtifactInfo, CreateEventParam(static_cast<BaseCardData*>(&third)));
  info = dynamic_cast<UIArtifactInfoPopupState*>(Top<UITavrendelArtifactPopupState>()->Popup);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Model->ArtifactData, &third);
}

TEST_F(ArtifactWorkshopPopupTest, TheHeadersSortStepsTheOrderAndTwoStepsBringItBack) {
  Start();
  // Owning every second artifact and raising one of the owned (index 4) gives the sort differences
  // to work with; identical records could look the same in both orders.
  for (size_t i = 0; i < User().artifactDataList.size(); i += 2) User().artifactDataList[i]->SetExist();
  User().artifactDataList[4]->level = 5;
  ASSERT_NE(Open(), nullptr);
  // Copies the keys, so the starting order survives the sorts that rearrange the list itself.
  auto order = [&] {
    std::vector<std::string> keys;
    for (const auto& a : User().artifactDataList) keys.push_back(a->Key);
    return keys;
  };
  const auto start = order();
  const eArtifactSortType type = User().artifactSortType;
  UIArtifactMiddleFrame& header = *View().MiddleFrame.Get();
  const std::string startText = header.TextSort->text();
  Tap(*header.ButtonSort.get());
  EXPECT_NE(User().artifactSortType, type);
  EXPECT_NE(header.TextSort->text(), startText) << "the header names the new order";
  ASSERT_NE(Row(0), nullptr);
  EXPECT_EQ(Slots(*Row(0)).front(), User().artifactDataList.front()->Key) << "the rows follow the order";
  Tap(*header.ButtonSort.get());
  EXPECT_EQ(User().artifactSortType, type);
  // Comparing the whole key list also requires artifacts that tie in the sort to return to their
  // old places.
  EXPECT_EQ(order(), start);
  EXPECT_EQ(header.TextSort->text(), startText);
}

TEST_F(ArtifactWorkshopPopupTest, TheFirstSlotMarkerStaysOnTheFirstRowAndItsTapOpensTheFirstArtifact) {
  Start();
  ASSERT_NE(Open(), nullptr);
  // Returns the row that carries the marker, or -1 when no marker is registered.
  auto markerRow = [&]() -> int {
    TutorialFocusObject* marker = TutorialManager::GetFocusObject(UITavrendelArtifactPopupView::kFirstSlotFocus);
    if (!marker) return -1;
    for (RecyclingCell* cell : List().activeCells())
      if (marker->transform().IsChildOf(cell->transform())) return cell->dataIndex();
    return -2;  // registered, but on no row in view
  };
  EXPECT_EQ(markerRow(), 0) << "after the rows below it woke";
  ScrollToEnd();
  // Once scrolled away, the first row may have no cell, so -1 and -2 are accepted too; only the
  // last row must not carry the marker.
  EXPECT_NE(markerRow(), int(List().numberOfCells()) - 1) << "a recycled row never takes it";
  List().SetNormalizedScrollPosition(0);
  StepReal(0.1);
  // An assertion, because 0 also proves that a marker is registered, and it is dereferenced below.
  ASSERT_EQ(markerRow(), 0);

  // The tutorial's overlay passes its tap on as the marker's click.
  TutorialFocusObject* marker = TutorialManager::GetFocusObject(UITavrendelArtifactPopupView::kFirstSlotFocus);
  marker->gameObject().GetComponent<Button>()->onClick().Invoke();
  auto* info = dynamic_cast<UIArtifactInfoPopupState*>(Top<UITavrendelArtifactPopupState>()->Popup);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Model->ArtifactData, User().artifactDataList.front().get());

  // The first press closes the information popup, the second the workshop under it.
  PressBackKey();
  PressBackKey();
  StepReal(1);
  EXPECT_EQ(Top<UITavrendelArtifactPopupState>(), nullptr);
  EXPECT_EQ(TutorialManager::GetFocusObject(UITavrendelArtifactPopupView::kFirstSlotFocus), nullptr)
      << "the marker leaves with the popup";
}

TEST_F(ArtifactWorkshopPopupTest, AnArtifactWithoutItsRowDrawsBlankLoggedOnce) {
  Start();
  // With ten shipped artifacts, the added record is index 10 when sorted last: row 10 / 3 = 3,
  // slot 10 % 3 = 1, the slot read below.
  KeepArtifacts(10);
  auto lost = std::make_unique<ArtifactData>(std::string("Rune_NoLongerShipped"));
  lost->Bind(Game());
  User().artifactDataList.push_back(std::move(lost));
  int warnings = 0;
  // Forgets which messages were already logged once, so an earlier test cannot swallow the warning
  // counted here.
  Log::ResetOnce();
  const int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("Rune_NoLongerShipped") != std::string_view::npos) ++warnings;
  });
  ASSERT_NE(Open(), nullptr);
  ScrollToEnd();
  ASSERT_NE(Row(3), nullptr);
  auto* blank = dynamic_cast<UIArtifact*>(Row(3)->CardList[1].get());
  ASSERT_NE(blank, nullptr);
  EXPECT_EQ(blank->artifactData->Key, "Rune_NoLongerShipped") << "sorted behind the shipped ones";
  // This message and the next make the popup refresh its rows, which would repeat the warning if
  // it were logged on every draw.
  UIStateManager::Send(EventName::OnArtifactReflash);
  UIStateManager::Send(EventName::OnInvenSort);
  StepReal(0.2);
  Log::RemoveCallback(id);
  EXPECT_EQ(warnings, 1);
}

TEST_F(ArtifactWorkshopPopupTest, AFailedFinishNowPaymentChangesNothing) {
  Start();
  ArtifactData& a = First();
  // Ten minutes are left, so the cell offers the finish-now button instead of the collect button.
  Running(a, -600);
  const int level = a.level;
  User().gem = 0;
  ASSERT_NE(Open(), nullptr);
  UIArtifactLevelFrame& cell = *View().LevelFrame.Get();
  ASSERT_TRUE(cell.GoImmediatelyButton.get() && cell.GoImmediatelyButton->activeInHierarchy());
  const int depth = Depth();
  Tap(*cell.ButtonImmediately.get());
  StepReal(0.5);
  // Too few gems: the payment's own lack handling may open the shop, but the upgrade stays as it was.
  EXPECT_EQ(a.level, level);
  EXPECT_EQ(User().gem, 0);
  EXPECT_EQ(User().artifactUpgradeKey, a.Key);
  EXPECT_EQ(Top<UIArtifactLevelUpPopupState>(), nullptr);
  // Not an exact match, because a shop opened for the missing gems may add to the stack.
  EXPECT_GE(Depth(), depth);
}

}  // namespace
}  // namespace qm::towntest
