// The help bubbles on their shipped templates: each topic's four lines (PvP
// with titles, in its own template), an unknown topic showing none, the
// bubble growing from the button's point and closing once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/localize_manager.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_contents_info_popup.h"

namespace qm::offertest {
namespace {

// Each test opens a bubble by sending OpenContentsInfoPopup and then reads the spawned view, so
// the event, the state, the view and the shipped template are checked together. Shown keeps only
// the labels active in the hierarchy, and Lines builds the matching expectation from the
// localisation table. The two are compared as whole lists, so a missing, extra or misplaced line
// fails. Tests that open several bubbles empty the scene in between, so that Top finds the newest
// one.
class ContentsInfoPopupTest : public OfferPopupTest {
 protected:
  void SetUp() override { Start(); }
  UIContentsInfoPopupState* Open(eContentsInfoType topic, Vector3 at = {270, 480, 0}) {
    UIStateManager::Send(EventName::OpenContentsInfoPopup, topic, at);
    return Top<UIContentsInfoPopupState>();
  }
  static std::vector<std::string> Shown(const std::vector<Ref<Label>>& labels) {
    std::vector<std::string> out;
    for (const Ref<Label>& l : labels)
      if (l && l->gameObject().activeInHierarchy()) out.push_back(l->text());
    return out;
  }
  static std::vector<std::string> Lines(const std::string& middle) {
    std::vector<std::string> out;
    // The number starts at 1, so "DailyQuest" asks for Localize_Contentsinfo_DailyQuest_1 up to
    // Localize_Contentsinfo_DailyQuest_4.
    for (int i = 1; i <= 4; ++i) out.push_back(LocalizeManager::Localize("Localize_Contentsinfo_" + middle + "_" + std::to_string(i)));
    return out;
  }
};

TEST_F(ContentsInfoPopupTest, EachTopicShowsItsFourLinesAndPvPItsTitlesInItsOwnTemplate) {
  struct Case {
    eContentsInfoType topic;
    const char* middle;
  };
  // The key part often differs from the enumerator: Quest reads DailyQuest, Castle reads
  // KingCastle and Skin reads SkinShop.
  const Case cases[] = {{eContentsInfoType::LevelQuest, "LevelQuest"}, {eContentsInfoType::Quest, "DailyQuest"},
                        {eContentsInfoType::Castle, "KingCastle"},     {eContentsInfoType::Skin, "SkinShop"},
                        {eContentsInfoType::PvP, "PvP"},               {eContentsInfoType::TrophyShop, "TrophyShop"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.middle);
    UIContentsInfoPopupState* popup = Open(c.topic);
    ASSERT_TRUE(popup && popup->View());
    EXPECT_EQ(Shown(popup->View()->TextInfos), Lines(c.middle));
    // The cast gives null for the plain view, so it tells which template was spawned without
    // relying on the popup's name.
    auto* titled = dynamic_cast<UIContentsInfoWithTitlePopupView*>(popup->View());
    EXPECT_EQ(titled != nullptr, c.topic == eContentsInfoType::PvP);
    EXPECT_EQ(popup->PopupName(), c.topic == eContentsInfoType::PvP ? "UIContentsInfoWithTitlePopup" : "UIContentsInfoPopup");
    if (titled) {
      EXPECT_EQ(Shown(titled->TextTitleInfos), Lines("PvPTitle"));
    }
    scene->RemoveAllPopup();
  }
}

TEST_F(ContentsInfoPopupTest, AnUnknownTopicShowsNoLinesAndIsLoggedOnce) {
  int warnings = 0;
  int listener = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Warning && text.find("ContentsInfo: topic 999") != std::string_view::npos) ++warnings;
  });
  // Opening PvP first gives the view lines to leave behind, so an unknown topic that merely kept
  // the old text would be caught below.
  ASSERT_NE(Open(eContentsInfoType::PvP), nullptr);
  scene->RemoveAllPopup();
  // Two openings against one expected warning show that the report is made once for the topic and
  // not once for each opening.
  for (int i = 0; i < 2; ++i) {
    UIContentsInfoPopupState* popup = Open(eContentsInfoType(999));
    ASSERT_TRUE(popup && popup->View());
    EXPECT_TRUE(Shown(popup->View()->TextInfos).empty()) << "not the last topic's lines";
    scene->RemoveAllPopup();
  }
  // The listener writes to a local counter by reference, so it has to be removed before the test
  // returns.
  Log::RemoveCallback(listener);
  EXPECT_EQ(warnings, 1);
}

TEST_F(ContentsInfoPopupTest, TheBubbleGrowsFromTheButtonAndAClosePressedTwiceClosesOnce) {
  int closes = 0;
  // A button near the bottom-left corner of the 540 x 960 screen.
  UIStateManager::Send(EventName::OpenContentsInfoPopup, eContentsInfoType::Quest,
                       PopupCallback().SetCloseCallback([&] { ++closes; }));
  scene->RemoveAllPopup();
  EXPECT_EQ(closes, 1) << "the callback form keeps the opener's close action";

  // The point is turned into a share of the screen: 27 / 540 = 0.05 across and 48 / 960 = 0.05 up,
  // which are the pivot values expected below.
  UIContentsInfoPopupState* popup = Open(eContentsInfoType::Quest, {27, 48, 0});
  ASSERT_TRUE(popup && popup->View());
  UIBaseContentsInfoPopupView& view = *popup->View();
  RectTransform* bubble = view.RTPopup.Get();
  ASSERT_NE(bubble, nullptr);
  EXPECT_NEAR(bubble->pivot().x, 0.05f, 1e-3);
  EXPECT_NEAR(bubble->pivot().y, 0.05f, 1e-3);
  StepReal(0.5);

  Tap(view.GoCloseButton);
  // The second tap reaches a bubble that is already closing or closed, and must not take a further
  // popup off the stack.
  Tap(view.GoCloseButton);
  EXPECT_EQ(Top<UIContentsInfoPopupState>(), nullptr);
  EXPECT_EQ(Depth(), 0);
  EXPECT_NEAR(bubble->pivot().x, 0.05f, 1e-3) << "it shrinks back into the same point";
}

}  // namespace
}  // namespace qm::offertest
