// The reward popup and the new card popup: each kind of reward committed at
// entry and never again, the view it is revealed in, the callbacks the flow
// runs, clicks during an opening, a new card interleaved, a reopening
// starting empty, a granted reward revealed as granted (nested contents in
// place, kinds nothing grants left out), the counters on real time at time
// scale 0, the first tutorials' gift, bad parameters, and a box reveal on screen.
#include <gtest/gtest.h>

#include "data/card_data.h"
#include "data/granted_reward.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/tutorial_data.h"
#include "data/user_data.h"
#include "engine/render/render_system.h"
#include "foundation/event_name.h"
#include "foundation/util_wait.h"
#include "offer_popup_fixture.h"
#include "popups/pvp_offers_settings/ui_new_card_popup.h"
#include "popups/pvp_offers_settings/ui_reward_popup.h"
#include "popups/pvp_offers_settings/ui_reward_summary_popup.h"
#include "ui/widgets/ui_card_progress.h"

namespace qm::offertest {
namespace {

// Opens the reward popup with different shapes of parameter and taps through the flow that
// follows: the reveal of each item, a new card's introduction laid over it, and a summary when
// there are two or more items. Rewards are granted while the popup opens, so the tests compare the
// profile saved as JSON right after the opening, or before it for rewards already granted, with
// the profile later on. The counters here record how often the flow runs the two callbacks handed
// to it.
struct Calls {
  int close = 0, confirm = 0;
  // Both lambdas hold this object's address, so it must stay in place until the flow has closed.
  PopupCallback Callback() {
    PopupCallback callback;
    callback.onCloseCallback = [this] { ++close; };
    callback.onConfirmCallback = [this] { ++confirm; };
    return callback;
  }
};

class RewardPopupTest : public OfferPopupTest {
 protected:
  UIRewardPopupState* Reward() const { return Top<UIRewardPopupState>(); }
  // Waits out the opening on show, then taps the frame once.
  void TapThroughOne() {
    // A tap during the opening would only speed it up, so the animation is waited out first. The
    // view is asked for again on every step because it may go away meanwhile, and 200 steps bound
    // the wait if the animation never ends.
    if (UIRewardPopupState* popup = Reward(); popup && popup->View())
      for (int i = 0; i < 200 && popup->View() && popup->View()->AnimationItemOpen()->IsPlaying(); ++i) engine.Step();
    TapScreen();
  }
  // A card the new profile does not own, and a box that always holds a card of its grade.
  // The new profile owns every first-arena character, so the second arena is reached first.
  static std::pair<std::string, eRewardType> UnownedCardAndBox() {
    // Raises the arena but never lowers it. This changes the profile, so call it before taking a
    // snapshot to compare with.
    Data::User().bestArena = std::max(Data::User().bestArena, 2);
    // The grade and the box belong together: the caller needs a box that can hold the card it
    // gets. When neither grade has an unowned card the pair is empty, and callers assert on the
    // key.
    for (auto [grade, box] : {std::pair{eGradeType::Normal, eRewardType::WoodBox}, std::pair{eGradeType::Rare, eRewardType::SilverBox}})
      if (std::string key = UnownedCard(grade); !key.empty()) return {key, box};
    return {};
  }
  // Returns the first character of the grade in table order that the reached arena allows and the
  // player lacks. A card with no entry in the game data counts as lacking, just like one whose
  // entry says it does not exist.
  static std::string UnownedCard(eGradeType grade) {
    for (const TableCardData& row : TableData::GetTableCardDictionary()) {
      const CardData* card = Data::Game().GetCardData(row.Key);
      if (row.grade_type == grade && row.card_type == eCardType::Character && row.gain_arena <= Data::User().bestArena &&
          (!card || !card->IsExist()))
        return row.Key;
    }
    return {};
  }
  // Taps every reveal, new card popup and summary away; the number of reveals.
  int TapThroughTheFlow() {
    int reveals = 0;
    // Runs until no popup is left, and 60 rounds bound it, so a popup that refuses to close ends
    // in a failed check instead of a hang.
    for (int guard = 0; guard < 60 && Depth() > 0; ++guard) {
      if (Top<UINewCardPopupState>()) {
        // The introduction ignores a tap as a close while it is still opening, so that time is
        // waited out first.
        StepReal(0.5);
        TapScreen();
      } else if (Reward()) {
        // Counts taps on the reward popup, not items. A new card takes two, one to introduce it
        // and one to move on, which is why callers compare with "at least".
        ++reveals;
        TapThroughOne();
      } else if (Top<UIGetRewardSummaryPopupState>()) {
        TapScreen();
        StepReal(0.1);
      } else {
        break;
      }
    }
    return reveals;
  }
};

TEST_F(RewardPopupTest, EachKindIsCommittedAtEntryAndTheRevealChangesNothingMore) {
  Start();
  struct Case {
    const char* name;
    // A function rather than a value, so that each reward is built only when its case runs.
    std::function<RewardData()> make;
    bool boxView;  // the reveal's view: the box's, else the single one
    bool summary;
  };
  const std::string card = UnownedCardAndBox().first;
  ASSERT_FALSE(card.empty());
  const Case cases[] = {
      {"gold", [] { return RewardData(eRewardType::Gold, 100, ""); }, false, false},
      {"card", [&] { return RewardData(eRewardType::Card, 5, card); }, false, false},
      {"bundle of three kinds", [] { return RewardData(eRewardType::RareCardBundle, 10, ""); },
       false, true},
      {"box", [] { return RewardData(eRewardType::WoodBox, 1, ""); }, true, true},
      {"one-entry box",
       [] {
         // The match function turns every card away, which leaves the gold. With a single entry
         // the reward gets the plain view and no summary, although its type is a box.
         RewardData box(eRewardType::WoodBox, 1, "");
         box.onMatchFunc = [](const std::string&) { return false; };  // no card passes: the gold alone
         return box;
       },
       false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Calls calls;
    // All cases share one game, so the messages are emptied to make the counts below belong to
    // this case alone.
    messages.clear();
    UIStateManager::Send(EventName::OpenRewardPopup, c.make(), calls.Callback());
    UIRewardPopupState* popup = Reward();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->View(), nullptr);
    EXPECT_EQ(dynamic_cast<UIRewardBoxPopupView*>(popup->View()) != nullptr, c.boxView);
    // Taken after the opening has granted the reward. An equal text at the end therefore proves
    // that neither the taps nor the summary granted it again.
    const std::string committed = Game().SaveToCloudJson();
    const int items = popup->Model->GetRewardListCount();
    EXPECT_EQ(items >= 2, c.summary) << items << " items";
    EXPECT_GE(TapThroughTheFlow(), items) << "a reveal an item (a new card takes one more)";
    EXPECT_EQ(Depth(), 0);
    EXPECT_EQ(Game().SaveToCloudJson(), committed) << "nothing after the entry changes the profile";
    EXPECT_EQ(Count(EventName::OpenRewardSummaryPopup), c.summary ? 1 : 0);
    EXPECT_EQ(Count(EventName::CloseRewardPopup), 1);
    EXPECT_EQ(calls.close, 1) << "the close action once, by the last popup of the flow";
    EXPECT_EQ(calls.confirm, c.summary ? 1 : 0) << "only the summary's end confirms";
  }
}

TEST_F(RewardPopupTest, AClickDuringAnOpeningOnlySpeedsItAndTheBackKeyWaitsForTheLastItem) {
  Start();
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::WoodBox, 1, ""));
  UIRewardPopupState* popup = Reward();
  ASSERT_TRUE(popup && popup->View());
  AnimationPlayer* open = popup->View()->AnimationItemOpen();
  ASSERT_TRUE(open->IsPlaying("UIRewardBoxPopup")) << "the first item opens the box";
  TapScreen();
  // The tap multiplies the speed by ten and leaves the index alone, so an impatient player sees
  // each item sooner but skips none.
  EXPECT_FLOAT_EQ(open->TimeScale, 10);
  EXPECT_EQ(popup->Model->currentIndex, 0);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Reward(), popup) << "the back key cannot close it during the reveal";
  TapThroughOne();
  EXPECT_EQ(popup->Model->currentIndex, 1);
  // The speed-up must not outlast the item it was meant for; the same player runs the next
  // opening.
  EXPECT_FLOAT_EQ(open->TimeScale, 1) << "the next opening plays at its own pace";
}

TEST_F(RewardPopupTest, ANewCardInABoxIsIntroducedBeforeTheRevealMovesOn) {
  Start();
  const auto [key, boxType] = UnownedCardAndBox();
  ASSERT_FALSE(key.empty());
  RewardData box(boxType, 1, "");
  // Only the unowned card passes, so the box is certain to hold it. The capture names `key` anew
  // because, before C++20, a lambda could not capture a structured binding directly.
  box.onMatchFunc = [key = key](const std::string& card) { return card == key; };
  UIStateManager::Send(EventName::OpenRewardPopup, box);
  UIRewardPopupState* popup = Reward();
  ASSERT_NE(popup, nullptr);
  // Stays -1 when the card is not in the list, and the check that follows rejects that as well as
  // a card in first place.
  int cardAt = -1;
  for (int i = 0; i < popup->Model->GetRewardListCount(); ++i)
    if (popup->Model->rewardList[size_t(i)].key == key) cardAt = i;
  ASSERT_GT(cardAt, 0) << "the gold first, then the card";
  while (popup->Model->currentIndex < cardAt) TapThroughOne();

  TapThroughOne();
  auto* intro = Top<UINewCardPopupState>();
  ASSERT_NE(intro, nullptr) << "the first click on the new card introduces it";
  EXPECT_EQ(popup->Model->currentIndex, cardAt) << "the reward popup stays on that item";
  // The mark is cleared by the introduction, so the next tap on the same item finds an ordinary
  // card and moves on.
  EXPECT_FALSE(Game().GetCardData(key)->isNew);
  const TableCardData* row = TableData::GetTableCardData(key);
  const TableCharacterData* character = TableData::GetTableCharacterData(row->card_key);
  ASSERT_NE(character, nullptr);
  EXPECT_EQ(intro->View()->TextName->text(), LocalizeManager::Localize(row->name_key));
  EXPECT_EQ(intro->View()->TextDesc->text(), LocalizeManager::Localize(character->battle_ability_desc_localize_key));
  TapScreen();  // during its opening: faster, still open
  EXPECT_EQ(Top<UINewCardPopupState>(), intro);
  StepReal(0.5);
  TapScreen();
  EXPECT_EQ(Top<UIRewardPopupState>(), popup) << "a click after the opening closes it";
  EXPECT_EQ(popup->Model->currentIndex, cardAt);
  TapThroughOne();
  // The card may be the last item of the box. Then there is no next index, and the same tap ends
  // the reveal and opens the summary.
  EXPECT_TRUE(popup->Model->currentIndex == cardAt + 1 || Top<UIGetRewardSummaryPopupState>())
      << "the next click advances";
}

TEST_F(RewardPopupTest, ASkillCardIsIntroducedByItsEffect) {
  Start();
  for (const TableCardData& row : TableData::GetTableCardDictionary()) {
    // The first card that is not a character is enough, so the loop returns after checking it.
    // Reaching the end means that nothing was tested, which counts as a failure.
    if (row.card_type == eCardType::Character) continue;
    CardData card(row.Key);
    const TableSkillData* skill = TableData::GetTableSkillData(row.card_key);
    ASSERT_NE(skill, nullptr) << row.Key;
    EXPECT_EQ(UINewCardPopupView::DescriptionKey(card), skill->skill_effect_desc_localize_key);
    return;
  }
  ADD_FAILURE() << "no skill card in the tables";
}

TEST_F(RewardPopupTest, AReopeningStartsEmptyOnAModelOfItsOwn) {
  Start();
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::WoodBox, 1, ""));
  UIRewardPopupState* first = Reward();
  ASSERT_NE(first, nullptr);
  const UIRewardPopupModel* firstModel = first->Model.get();
  // The box's close opens the next reward popup from inside the exit chain.
  TapThroughTheFlow();
  Calls calls;
  PopupCallback chain;
  chain.onCloseCallback = [] { UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Gem, 7, "")); };
  // A single gold item has no summary, so one tap ends the flow and runs the close action. The gem
  // popup is thus opened while the gold one is still leaving, and that exit must not clear the new
  // model or view.
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Gold, 5, ""), chain);
  TapThroughOne();
  UIRewardPopupState* next = Reward();
  ASSERT_NE(next, nullptr) << "the close action's popup is open";
  EXPECT_NE(next->Model.get(), firstModel);
  ASSERT_EQ(next->Model->GetRewardListCount(), 1);
  EXPECT_EQ(next->Model->currentIndex, 0);
  EXPECT_EQ(next->Model->rewardList[0].rewardType, eRewardType::Gem);
  ASSERT_NE(next->View(), nullptr) << "its view was not taken back by the exit before it";
  EXPECT_EQ(next->View()->TextCount->text(), "x7");
}

TEST_F(RewardPopupTest, AGrantedRewardIsRevealedAsGrantedNestedContentsInPlace) {
  Start();
  const std::string key = UnownedCardAndBox().first;
  RewardData inner(eRewardType::BronzeBox, 1, "RewardBox_10002");
  // Flattened in order, the contents become gold 10, then gem 5 and card 2 from the inner box, and
  // last the rate, which is dropped. The inner box is never an item of its own.
  inner.rewardDataList = {RewardData(eRewardType::Gem, 5, ""), RewardData(eRewardType::Card, 2, key)};
  RewardData box(eRewardType::WoodBox, 1, "RewardBox_10001");
  box.rewardDataList = {RewardData(eRewardType::Gold, 10, ""), inner, RewardData(eRewardType::GoldRate, 2, "unscaled")};
  const std::string before = Game().SaveToCloudJson();
  int warnings = 0;
  // Listens only while the popup opens. It is removed straight afterwards because the lambda
  // refers to a local counter.
  const int id = Log::AddCallback([&](std::string_view, std::string_view, LogKind kind) { warnings += kind == LogKind::Warning; });
  // The GrantedReward wrapper selects the path that only reveals; a bare RewardData would be
  // granted on opening.
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{box}, std::shared_ptr<LogData>(), PopupCallback());
  Log::RemoveCallback(id);
  UIRewardPopupState* popup = Reward();
  ASSERT_NE(popup, nullptr);
  std::vector<std::pair<eRewardType, float>> shown;
  for (const RewardData& item : popup->Model->rewardList) shown.emplace_back(item.rewardType, item.amount);
  const std::vector<std::pair<eRewardType, float>> granted = {
      {eRewardType::Gold, 10}, {eRewardType::Gem, 5}, {eRewardType::Card, 2}};
  EXPECT_EQ(shown, granted) << "the inner box opened in place; the unscaled rate left out";
  EXPECT_EQ(warnings, 1) << "the left-out kind is told";
  EXPECT_EQ(Game().SaveToCloudJson(), before) << "revealed, never granted again";
  EXPECT_EQ(popup->Model->RewardData.rewardDataList.size(), 3u) << "the summary lays out the same items";

  // The commit's own path: a kind nothing grants is not revealed as received.
  UIStateManager::Send(EventName::ClosePopup);
  TapThroughTheFlow();
  // Sent without the wrapper, so this goes through the granting path, which must leave the rate
  // out of its list as well.
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::GemRate, 3, "unscaled"));
  ASSERT_NE(Reward(), nullptr);
  EXPECT_EQ(Reward()->Model->GetRewardListCount(), 0);
}

TEST_F(RewardPopupTest, TheCountersReachTheNewHoldingHalfASecondAfterTheOpeningAtTimeScaleZero) {
  Start();
  const int gold = User().gold;
  // Set before the opening, so the animation and the counter both have to run on real time from
  // their first frame.
  Util::SetTimeScale(0);
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::Gold, 300, ""));
  UIRewardPopupState* popup = Reward();
  ASSERT_TRUE(popup && popup->View());
  EXPECT_EQ(User().gold, gold + 300) << "committed before anything shows";
  UIRewardPopupView* view = popup->View();
  EXPECT_EQ(view->TextSubName->text(), LocalizeManager::Localize("Localize_Common_138"));
  EXPECT_EQ(view->TextCount->text(), "x300");
  EXPECT_EQ(view->TextGoods->text(), std::to_string(gold)) << "the holding before the grant";
  for (int i = 0; i < 300 && view->AnimationItemOpen()->IsPlaying(); ++i) engine.Step();
  ASSERT_FALSE(view->AnimationItemOpen()->IsPlaying()) << "the opening runs on real time";
  // Half of the counter's half second, so the number must lie strictly between the old and the new
  // holding.
  StepReal(0.25);
  const int midway = std::stoi(view->TextGoods->text());
  EXPECT_GT(midway, gold);
  EXPECT_LT(midway, gold + 300);
  // Brings the wait to 0.25 + 0.3 = 0.55 seconds, just past the end of the count.
  StepReal(0.3);
  EXPECT_EQ(view->TextGoods->text(), std::to_string(gold + 300));
  // The time scale is shared by the whole program, so it is put back for the tests that follow.
  Util::SetTimeScale(1);
}

TEST_F(RewardPopupTest, TheFirstTutorialsGiftIsTheSecondItemAndWhatIsGranted) {
  // Set before the start, so the content already begins with the tutorials on.
  GlobalData::Data().IsShowTutorial = true;
  Start();
  // The gift belongs to the stretch after the battle tutorial and before the card upgrade one, so
  // the first is completed here and the second checked to be open.
  Game().SetTutorialComplete(eTutorialType::Battle);
  ASSERT_FALSE(Game().IsTutorialComplete(eTutorialType::CardUpgrade));
  const CardData* gift = nullptr;
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::WoodBox, 1, ""));
  UIRewardPopupState* popup = Reward();
  ASSERT_TRUE(popup && popup->Model->GetRewardListCount() >= 2);
  // The gold comes first, so the gift is at index 1, whatever else the box holds.
  const RewardData& second = popup->Model->rewardList[1];
  EXPECT_EQ(second.rewardType, eRewardType::Card);
  EXPECT_FLOAT_EQ(second.amount, 3);
  gift = Game().GetCardData(second.key);
  ASSERT_NE(gift, nullptr);
  EXPECT_TRUE(gift->IsExist()) << "the gift's pick is the card granted";
  // At least 3, not exactly, since the same card may have been held already or be in the box
  // again.
  EXPECT_GE(gift->cardCount, 3);
}

TEST_F(RewardPopupTest, ParametersOfAnotherShapeGrantNothingAndCloseAtTheFirstClick) {
  Start();
  const std::string before = Game().SaveToCloudJson();
  // A plain number carries no reward. The popup still opens, but with nothing to reveal, so the
  // first tap ends it instead of leaving the player stuck.
  UIStateManager::Send(EventName::OpenRewardPopup, 42);
  ASSERT_NE(Reward(), nullptr);
  TapThroughOne();
  EXPECT_EQ(Depth(), 0);
  EXPECT_EQ(Game().SaveToCloudJson(), before);
}

TEST_F(RewardPopupTest, ABoxRevealShowsTheBoxTheItemAndItsCount) {
  Start();
  UIStateManager::Send(EventName::OpenRewardPopup, RewardData(eRewardType::BronzeBox, 1, ""));
  UIRewardPopupState* popup = Reward();
  ASSERT_TRUE(popup && popup->View());
  auto* view = dynamic_cast<UIRewardBoxPopupView*>(popup->View());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->ImageCardPackUp->spriteName(), "Img_Chest_Bronze_Up");
  EXPECT_EQ(view->ImageCardPackDown->spriteName(), "Img_Chest_Bronze_Down");
  // The number on the box is what is still inside: with four items and the first on show, it reads
  // 3.
  EXPECT_EQ(view->TextBoxItemCount->text(), std::to_string(popup->Model->GetRewardListCount() - 1));
  // Gives the opening time to settle, because the pixels checked below are at fixed places in the
  // finished layout.
  StepReal(1.5);
  // The colours are compared with a tolerance, so slight shading or blending at these points does
  // not fail the test, while a missing chest or plate does.
  const Framebuffer& frame = Frame();
  SaveShot(frame, "reward_box_reveal");
  // The bronze chest's body above the item, the gold goods plate below it.
  EXPECT_TRUE(uitest::Near(frame.GetPixel(270, 250), Rgba8{0x7A, 0x4A, 0x1E, 255}, 40)) << "the chest";
  EXPECT_TRUE(uitest::Near(frame.GetPixel(350, 730), Rgba8{0x33, 0x40, 0x5E, 255}, 30)) << "the goods plate";
}

}  // namespace
}  // namespace qm::offertest
