// The pause, result, special-ability, wave-clear and monster-information
// popups of an arena battle, and the lobby's pre-battle popup: the freeze
// count across two popups, giving up (the gold forfeited first), the sound
// switch, the chapter line, the monster information turned off per arena,
// the pre-battle lock, its re-draw for gems and its start.
#include <gtest/gtest.h>

#include "app/localize_manager.h"
#include "battle/flow/battle_records.h"
#include "battle/flow/ui/battle_freeze.h"
#include "battle/flow/ui/ui_battle_find_invader.h"
#include "battle/flow/ui/ui_battle_info_popups.h"
#include "battle/flow/ui/ui_dungeon_view.h"
#include "battle_ui_fixture.h"
#include "data/arena_data.h"
#include "data/user_data.h"
#include "foundation/event_name.h"
#include "ui/ui_alert_popup.h"

namespace qm::testing {
namespace {

// The battle's (and the lobby's) UI state as far as these popups need its router.
class InfoScene : public RecordingScene {
 public:
  // Static so the test can read it without a pointer to the scene. The value -1 means the give-up
  // message has not arrived, which keeps it apart from the 0 the test expects.
  static inline int goldAtGiveUp = -1;
  // The base records the message first, so Count sees the ones handled here too. The gold is
  // copied while the give-up message is being delivered, which lets a test tell what had already
  // happened by then.
  void OnEvent(EventMessage& msg) override {
    RecordingScene::OnEvent(msg);
    if (msg.Msg == EventName::OpenArenaMonsterInfoPopupView) AddPopup<UIArenaMonsterInfoPopupState>(msg.InParams);
    if (msg.Msg == EventName::OpenAlertPopup) AddPopup<UIAlertPopupState>(msg.InParams);
    if (msg.Msg == EventName::OnPauseFailedStage) goldAtGiveUp = Data::Game().ArenaGold;
  }
};

class BattleInfoPopupTest : public BattleUITest {
 protected:
  // With no argument this picks the overload taking a list of edits, here an empty one, so the
  // table text is loaded as it stands on disk.
  void LoadBattleTables() override { LoadShippedTables(); }
  void SetUp() override {
    BattleUITest::SetUp();
    InstallBattleMakers(game());
    // Must follow the base SetUp: LeaveScene reads hub, which is set there, and then points it at
    // the new InfoScene.
    LeaveScene<InfoScene>();
  }
  // Counts since received was last cleared, so a test that clears the list first counts just its
  // own messages.
  int Count(std::string_view name) {
    int n = 0;
    for (const RecordingScene::Entry& e : hub->received) n += e.msg == name ? 1 : 0;
    return n;
  }
};

TEST_F(BattleInfoPopupTest, TheBattleRunsAgainOnlyWhenTheLastFreezingPopupCloses) {
  // A start value other than 0 and 1 tells apart the three outcomes: frozen (0), put back as it
  // was (0.1) and reset to full speed (1).
  engine.time().timeScale = 0.1f;  // the player was aiming in slow motion
  auto* pause = hub->AddPopup<UIGamePausePopupState>();
  ASSERT_TRUE(pause && pause->View());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  // The second freezing popup goes over the pause, so two freezes are held at once.
  auto* info = hub->AddPopup<UIArenaMonsterInfoPopupState>(CreateEventParam(PopupCallback()));
  ASSERT_TRUE(info && info->View());
  // The close message takes down the top popup alone, here the monster information. One of the two
  // freezes remains, so the scale has to stay at 0.
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, pause);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0) << "the pause is still open";
  UIStateManager::Send(EventName::OnPausePopupContinue);
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1) << "continue plays at full speed, not in slow motion";

  // The back key closes the pause too.
  hub->AddPopup<UIGamePausePopupState>();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(BattleInfoPopupTest, GivingUpForfeitsTheGoldBeforeTheDefeat) {
  // The starting gold makes the order visible. If the defeat were announced before the gold was
  // taken, the scene would have noted 120; if it were not announced at all, the note would still
  // be -1.
  game().ArenaGold = 120;
  InfoScene::goldAtGiveUp = -1;
  hub->AddPopup<UIGamePausePopupState>();
  UIStateManager::Send(EventName::OnPausePopupHome);
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_EQ(InfoScene::goldAtGiveUp, 0);
  EXPECT_EQ(Count(EventName::OnPauseFailedStage), 1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
}

TEST_F(BattleInfoPopupTest, TheSoundButtonSwitchesBothSoundsTogether) {
  OptionData& option = Data::Option();
  // A mixed start shows that the button works on both flags as one. Music on and effects off
  // counts as on, so the first click turns both off; flipping each flag by itself would have given
  // off and on instead.
  option.isBGM = true;
  option.isSFX = false;
  auto* pause = hub->AddPopup<UIGamePausePopupState>();
  UIGamePausePopupView* view = pause->View();
  EXPECT_EQ(view->ImageSound->spriteName(), "Img_SoundOn_Icon") << "the music alone counts as on";
  view->OnSoundClick();
  EXPECT_FALSE(option.isBGM || option.isSFX);
  EXPECT_EQ(view->ImageSound->spriteName(), "Img_SoundOff_Icon");
  view->OnSoundClick();
  EXPECT_TRUE(option.isBGM && option.isSFX);
  EXPECT_EQ(view->ImageSound->spriteName(), "Img_SoundOn_Icon");
}

TEST_F(BattleInfoPopupTest, ResultSpecialAbilityAndWaveClear) {
  // Raises the trophies by 10 at a time until the arena index reaches 3, so the test does not
  // depend on the thresholds in the tables. The bound of 100000 ends the loop if that arena cannot
  // be reached, and the assertion after it then reports the failure.
  for (int trophy = 0; trophy < 100000 && game().GetCurrentArenaIndex() < 3; trophy += 10) user().trophy = trophy;
  ASSERT_EQ(game().GetCurrentArenaIndex(), 3);
  game().ArenaGold = 1234;
  auto* result = hub->AddPopup<UIGameResultPopupState>();
  ASSERT_TRUE(result && result->View());
  // The arena index counts from 0 and the chapter line from 1, so index 3 reads as chapter 4.
  EXPECT_EQ(result->View()->TextChapterName->text(), "Chapter 4");
  EXPECT_EQ(result->View()->TextGold->text(), "1234");
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  result->View()->OnConfirmClick();
  EXPECT_TRUE(hub->IsEmptyPopup());

  auto* ability = hub->AddPopup<UIGameSpecialAbilityPopupState>();
  ASSERT_TRUE(ability && ability->View());
  EXPECT_EQ(ability->View()->TextLevel->text(), "특수 어빌리티 선택");
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);

  // Drops what the earlier popups sent, so the single summon counted below comes from closing the
  // wave-clear popup.
  hub->received.clear();
  hub->AddPopup<UIGameWaveClearPopupState>();
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1) << "the wave clear does not freeze";
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Count(EventName::OnSummonMonster), 1) << "its close calls the next wave";
}

TEST_F(BattleInfoPopupTest, TurningTheMonsterInformationOffHidesTheButtonOfThatArenaOnly) {
  // The pointer is kept because the loop at the end finds this arena again by its address.
  ArenaData* arena = game().GetCurrentArenaData();
  ASSERT_NE(arena, nullptr);
  GameObject* root = MakeRoot("Prefab/UI/UIRootDungeonArena");
  auto* hud = root->GetComponentInChildren<UIDungeonArenaView>();
  UIDungeonArenaModel model;
  model.OnEnter();
  // Whether the arena has monsters to describe depends on the shipped tables, so a table without
  // them skips the test instead of failing it.
  if (!model.IsAppearMonsterView()) GTEST_SKIP() << "the first arena describes no monsters";
  hud->OnEnter(model);
  EXPECT_TRUE(hud->GoMonsterInfoButton->gameObject().activeSelf());
  // The click travels through the hub: InfoScene opens the popup when the HUD's message arrives,
  // so the popup is looked for on the hub and not on the HUD.
  hud->OnMonsterInfoClick();
  auto* info = dynamic_cast<UIArenaMonsterInfoPopupState*>(hub->Popup);
  ASSERT_TRUE(info && info->View());
  EXPECT_FALSE(info->View()->TextTitle->text().empty());
  EXPECT_FALSE(info->Model->appaerMonsterKeyList.empty());
  info->View()->OnDontReplayClick();
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_FALSE(arena->isMonsterInfo);
  EXPECT_FALSE(hud->GoMonsterInfoButton->gameObject().activeSelf()) << "the HUD hides its button";
  for (const auto& other : user().arenaList) {
    // Compares addresses, not keys, to leave out the arena that was just switched off. The others
    // must have kept their flag.
    if (&*other == arena) continue;
    EXPECT_TRUE(other->isMonsterInfo) << other->Key;
  }
}

TEST_F(BattleInfoPopupTest, ThePreBattlePopupLocksTheBackKeyAndRedrawsForFiveGems) {
  // Opening the popup is enough to prepare the arena battle; the test sets neither the dungeon
  // type nor the monsters itself.
  auto* find = hub->AddPopup<UIBattleFindInvaderState>();
  ASSERT_TRUE(find && find->View());
  UIBattleFindInvaderView* view = find->View();
  EXPECT_EQ(game().DungeonType, eDungeonType::Arena) << "the arena battle is prepared";
  DungeonData* dungeon = game().GetDungeonData();
  ASSERT_NE(dungeon, nullptr);
  ASSERT_NE(dungeon->GetPortalMonsterList(), nullptr);
  ASSERT_FALSE(dungeon->GetPortalMonsterList()->empty());
  // rfind with start position 0 can match at index 0 alone, so this checks that the text begins
  // with the prefix.
  EXPECT_EQ(view->TextTip->text().rfind("Tip. ", 0), 0u);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, find) << "the back key does nothing";

  struct Case {
    int gems;
    bool redraws;
  };
  // The two balances sit on either side of the price. With 4 gems the purchase is refused and 4
  // remain; with 5 it goes through and leaves 5 - 5 = 0.
  for (Case c : {Case{4, false}, Case{5, true}}) {
    SCOPED_TRACE(c.gems);
    user().gem = c.gems;
    hub->received.clear();
    view->OnReflashMonsterClick();
    auto* alert = dynamic_cast<UIAlertPopupState*>(hub->Popup);
    ASSERT_NE(alert, nullptr);
    ASSERT_TRUE(alert->View());
    if (c.redraws) {
      alert->View()->OnPurchaseClick();
      EXPECT_EQ(user().gem, 0);
      EXPECT_EQ(Count(EventName::OnToast), 0);
      const DungeonData::MonsterList* monsters = game().GetDungeonData()->GetPortalMonsterList();
      ASSERT_NE(monsters, nullptr);
      EXPECT_EQ(Count(EventName::OnBattleInvaderMonsterReflash), 1);
    } else {
      // The lock belongs to the pre-battle popup and not to the back key: the alert on top closes
      // normally. It is then opened again to try the purchase that 4 gems cannot pay for.
      UIStateManager::Send(EventName::ClosePopup);
      EXPECT_EQ(hub->Popup, find) << "with the alert on top the back key closes the alert";
      view->OnReflashMonsterClick();
      dynamic_cast<UIAlertPopupState*>(hub->Popup)->View()->OnPurchaseClick();
      EXPECT_EQ(user().gem, 4) << "no gems spent";
      EXPECT_EQ(Count(EventName::OnToast), 1);
    }
    EXPECT_EQ(hub->Popup, find);
    UIStateManager::Send(EventName::ClosePopup);
    EXPECT_EQ(hub->Popup, find) << "locked again once it is the top popup";
  }
  // Cleared so that the one scene change counted comes from the start button.
  hub->received.clear();
  view->OnStartBattleClick();
  EXPECT_EQ(Count(EventName::ArenaScene), 1);
}

}  // namespace
}  // namespace qm::testing
