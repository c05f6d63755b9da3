// The artifact and skin level-up popups on the stepped clock with their
// 120-frame opening clip: the level label turns at frame 91; a tap at frame
// 20 gives the final texts with the new level and the next closes; the back
// key is refused while it runs; the value counts from the old level's to the
// new one's; a stopped clip never holds the presentation; the artifact's
// close action runs once.
#include <gtest/gtest.h>

#include "collection_fixture.h"
#include "data/table_card.h"
#include "data/table_collection.h"

namespace qm::collectiontest {
namespace {

class ItemLevelUpPopupTest : public CollectionFixture {
 protected:
  ArtifactData& Raised(int level = 2) {
    ArtifactData& a = *Game().GetArtifactData("Rune_UserHP");
    a.isExist = true;
    a.level = level;
    return a;
  }
  SkinData& RaisedSkin(int level = 2) {
    SkinData& s = *Game().GetSkinData("Skin_1000101");
    s.isExist = true;
    s.level = level;
    return s;
  }
  UIArtifactLevelUpPopupView& Artifact() { return *Top<UIArtifactLevelUpPopupState>()->View(); }
  UISkinLevelUpPopupView& Skin() { return *Top<UISkinLevelUpPopupState>()->View(); }
  std::string ArtifactLabel() { return TextOf(Artifact().Artifact->TextLevel); }
};

TEST_F(ItemLevelUpPopupTest, TheArtifactsLabelTurnsAtFrameNinetyOneThenItsValueCountsAndItCompletes) {
  OpenOwner();
  ArtifactData& a = Raised(3);
  int reflashes = 0;
  PopupCallback callback;
  callback.onCloseCallback = [&] { ++reflashes; };
  Send(EventName::OpenArtifactLevelupPopup, CreateEventParam(&a, callback));
  ASSERT_NE(Top<UIArtifactLevelUpPopupState>(), nullptr);
  ASSERT_NE(Artifact().OpenAnimation.Get(), nullptr);
  EXPECT_EQ(ArtifactLabel(), "LV. 2");
  EXPECT_EQ(TextOf(Artifact().TextPrevValue), a.GetAbilityText(2));
  Steps(85);
  EXPECT_EQ(ArtifactLabel(), "LV. 2") << "the old level until frame 91";
  BackKey();
  EXPECT_NE(Top<UIArtifactLevelUpPopupState>(), nullptr) << "the back key is refused while it runs";
  Steps(10);
  EXPECT_EQ(ArtifactLabel(), "LV. 3");
  Steps(120 - 97 + 24);  // the clip has ended; the count is under way
  const std::string counting = TextOf(Artifact().TextCurrentValue);
  EXPECT_NE(counting, a.GetAbilityText(3));
  EXPECT_NE(counting, a.GetAbilityText(2));
  EXPECT_TRUE(Top<UIArtifactLevelUpPopupState>()->Model->IsAnimation);
  Run(1.4);
  EXPECT_FALSE(Top<UIArtifactLevelUpPopupState>()->Model->IsAnimation);
  EXPECT_EQ(TextOf(Artifact().TextCurrentValue), a.GetAbilityText(3));
  EXPECT_TRUE(Shown(Artifact().TextSkip));
  Tap(Artifact().Frame.get());
  Run(0.5);
  EXPECT_EQ(owner->Popup, nullptr);
  EXPECT_EQ(reflashes, 1) << "the close action runs once";
}

TEST_F(ItemLevelUpPopupTest, ATapAtFrameTwentyGivesTheFinalTextsForBothItems) {
  OpenOwner();
  ArtifactData& a = Raised(2);
  Send(EventName::OpenArtifactLevelupPopup, CreateEventParam(&a));
  Steps(19);
  ASSERT_LT(Artifact().OpenAnimation->GetAnimationFrame(), 35.f);
  Tap(Artifact().Frame.get());
  EXPECT_FALSE(Top<UIArtifactLevelUpPopupState>()->Model->IsAnimation);
  EXPECT_EQ(ArtifactLabel(), "LV. 2");
  EXPECT_EQ(TextOf(Artifact().TextPrevValue), a.GetAbilityText(1));
  EXPECT_EQ(TextOf(Artifact().TextCurrentValue), a.GetAbilityText(2));
  Run(2.0);
  EXPECT_EQ(ArtifactLabel(), "LV. 2") << "nothing runs on after the skip";
  BackKey();
  Run(0.5);
  EXPECT_EQ(owner->Popup, nullptr) << "complete, the back key closes it";

  SkinData& s = RaisedSkin(2);
  Send(EventName::OpenSkinLevelUpPopup, CreateEventParam(&s));
  ASSERT_NE(Top<UISkinLevelUpPopupState>(), nullptr);
  EXPECT_EQ(TextOf(Skin().TextLevel), "LV. 1");
  const TableSkinData* row = s.TableSkinData();
  ASSERT_NE(row, nullptr);
  const std::string cardName = Text(TableData::GetTableCardData(row->card_key)->name_key);
  EXPECT_NE(TextOf(Skin().TextAbility).find(cardName), std::string::npos) << "the card the skin dresses is named";
  Steps(19);
  Tap(Skin().Frame.get());
  EXPECT_EQ(TextOf(Skin().TextLevel), "LV. 2");
  EXPECT_EQ(TextOf(Skin().TextCurrentValue), s.GetAbilityText(1)) << "the old value stays";
  EXPECT_EQ(TextOf(Skin().TextNextValue), s.GetAbilityText(2));
  EXPECT_FALSE(Skin().UISkinSmall->isClickEnable);
}

TEST_F(ItemLevelUpPopupTest, AStoppedClipHoldsNothingAndAMissingItemClosesAtOnce) {
  OpenOwner();
  SkinData& s = RaisedSkin(3);
  Send(EventName::OpenSkinLevelUpPopup, CreateEventParam(&s, PopupCallback()));
  ASSERT_NE(Top<UISkinLevelUpPopupState>(), nullptr);
  Skin().OpenAnimation->OnStop();
  Run(1.7);
  EXPECT_FALSE(Top<UISkinLevelUpPopupState>()->Model->IsAnimation) << "no wait outlasts a stopped clip";
  EXPECT_EQ(TextOf(Skin().TextLevel), "LV. 3");
  Send(EventName::ClosePopup);
  Run(0.5);

  // A parameter of another type: nothing to present, nothing holds the popup.
  Send(EventName::OpenArtifactLevelupPopup, CreateEventParam(std::string("Rune_UserHP")));
  ASSERT_NE(Top<UIArtifactLevelUpPopupState>(), nullptr);
  EXPECT_FALSE(Top<UIArtifactLevelUpPopupState>()->Model->IsAnimation);
  BackKey();
  Run(0.5);
  EXPECT_EQ(owner->Popup, nullptr);
}

}  // namespace
}  // namespace qm::collectiontest
