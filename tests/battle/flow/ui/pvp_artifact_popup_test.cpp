// The PvP artifact choice, its reveal and the waiting popup: offers never
// below level 10, the pick by tap or by time-out stored on both sides, fewer
// PvP rows than three (or none), the reveal's wait only after a slow choice,
// and the waiting popup's allowance counted from the first absence.
#include <gtest/gtest.h>

#include <chrono>
#include <map>

#include "battle/flow/pvp_enemy_user_data.h"
#include "battle/flow/pvp_mine_user_data.h"
#include "battle/flow/ui/battle_freeze.h"
#include "battle/flow/ui/ui_pvp_artifact_popup.h"
#include "battle_ui_fixture.h"
#include "data/artifact_data.h"
#include "data/table_collection.h"
#include "app/localize_manager.h"
#include "data/user_data.h"
#include "engine/render/framebuffer.h"
#include "foundation/event_name.h"
#include "ui/widgets/ui_artifact.h"

namespace qm::testing {
namespace {

// Runs the PvP artifact popups through the hub: the choice, the reveal of the rival's artifact and
// the wait for an absent player. The choice offers artifacts based on the profile's records and,
// when it ends, stores one pick on each of the two PvP sides, so SetUp creates those sides before
// a popup opens. The choice and the waiting popup time themselves by the clock, which Wall moves;
// the reveal is stepped with Run alone. A derived fixture repeats the choice on tables with few or
// no PvP rows.
class ArtifactPopupTest : public BattleUITest {
 protected:
  // The offers depend on the rune rows marked is_pvp, so these tests need the full shipped tables.
  void LoadBattleTables() override { LoadShippedTables(); }
  void SetUp() override {
    BattleUITest::SetUp();
    game().PVPUserMineData = std::make_unique<PvPMineUserData>(game());
    game().PVPUserEnemyData = std::make_unique<PvPEnemyUserData>(game());
  }
  UIGamePvPArtifactSelectPopupState* OpenChoice() {
    PopupCallback callback;
    callback.onCloseCallback = [this] { ++choiceCloses; };
    auto* popup = hub->AddPopup<UIGamePvPArtifactSelectPopupState>(CreateEventParam(std::move(callback)));
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  ArtifactData* Chosen(std::unique_ptr<PlayerUserData>& side) {
    // The side is held as its base type, while the artifact belongs to the PvP type. Null
    // therefore means either a side of another type or no stored pick; the returned pointer stays
    // owned by the side.
    auto* pvp = dynamic_cast<PlayerPvPUserData*>(side.get());
    return pvp ? pvp->artifactData.get() : nullptr;
  }
  // Moves the game clock on in steps of 0.1 s, a frame each (the timers
  // read the clock, so a step need not be a frame's length).
  void Wall(float seconds) {
    // Adding 0.5 rounds to the nearest step, since a quotient just under a whole number would
    // otherwise lose one. Wall(14.5f) makes 145 steps, whose frames add up to only 2.9 s.
    for (int i = 0; i < int(seconds / 0.1f + 0.5f); ++i) {
      Advance(std::chrono::milliseconds(100));
      Run(0.02f);
    }
  }
  int choiceCloses = 0;
};

TEST_F(ArtifactPopupTest, OffersAreNeverBelowLevelTenAndTheFirstIsPicked) {
  // Every PvP record in turn: owned at 12, owned at 9, not owned.
  std::map<std::string, int> state;
  // Counts PvP records only, so the three kinds alternate evenly however many other artifacts lie
  // between them.
  int i = 0;
  for (auto& artifact : user().artifactDataList) {
    const TableRuneData* row = artifact->TableRuneData();
    if (!row || !row->is_pvp) continue;
    // Remainder 0 is owned at 12, 1 is owned at 9, and 2 is not owned, with level 9 as well.
    artifact->isExist = i % 3 != 2;
    artifact->level = i % 3 == 0 ? 12 : 9;
    state[artifact->Key] = i % 3;
    ++i;
  }
  // A full offer holds three artifacts, so fewer records would make the size check below fail for
  // the wrong reason.
  ASSERT_GE(state.size(), 3u);
  for (int round = 0; round < 6; ++round) {
    auto* popup = OpenChoice();
    UIGamePvPArtifactSelectPopupModel& model = *popup->Model;
    ASSERT_EQ(model.MineArtifactDataList.size(), 3u);
    EXPECT_EQ(model.SelectArfifact, model.MineArtifactDataList.front());
    ASSERT_NE(model.EnemyArtifactData, nullptr);
    EXPECT_TRUE(model.EnemyArtifactData->TableRuneData()->is_pvp);
    for (ArtifactData* offered : model.MineArtifactDataList) {
      SCOPED_TRACE(offered->Key);
      ASSERT_TRUE(state.count(offered->Key)) << "only PvP artifacts are offered";
      // This holds even for kind 2, which the profile does not own: the offer then carries a
      // separate record marked as owned.
      EXPECT_TRUE(offered->isExist);
      EXPECT_EQ(offered->level, state[offered->Key] == 0 ? 12 : 10);
      // Compares addresses, not keys. Kinds 1 and 2 are offered at level 10 through another
      // object, so the raised level is not written into the profile's own record.
      EXPECT_EQ(offered == game().GetArtifactData(offered->Key), state[offered->Key] == 0)
          << "the profile's own record only when it is level 10 or more";
    }
    // The choice refuses to be closed, so leaving the scene is what clears it for the next round.
    LeaveScene();
  }
}

TEST_F(ArtifactPopupTest, ATapMovesThePickAndTheTimeOutStoresIt) {
  auto* popup = OpenChoice();
  UIGamePvPArtifactSelectPopupView* view = popup->View();
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Artifacts.size(), 3u);
  UIArtifact* second = view->Artifacts[1].Get();
  second->OnFrameClick();  // the widget's tap
  EXPECT_EQ(popup->Model->SelectArfifact, popup->Model->MineArtifactDataList[1]);
  EXPECT_FALSE(view->Artifacts[0]->GoSelectOutline->activeSelf());
  EXPECT_TRUE(second->GoSelectOutline->activeSelf());
  EXPECT_FALSE(view->TextSelectAbility->text().empty());

  ShowOnScreen(*view);
  RunReal(0.25f);  // past the popup's open clip
  const Framebuffer& frame = Frame();
  SaveShot(frame, "battle_artifact_choice");
  // The outline of the picked widget (the middle one) and none round the first.
  EXPECT_TRUE(Near(frame.GetPixel(270 - 47, 420), Rgba8{0xFF, 0xD1, 0x66, 255}, 40));
  EXPECT_FALSE(Near(frame.GetPixel(135 - 47, 420), Rgba8{0xFF, 0xD1, 0x66, 255}, 40));

  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, popup) << "the choice cannot be closed";
  // Keys are copied out now because the popup and its model must not be read after the time-out
  // has closed it.
  const std::string picked = popup->Model->SelectArfifact->Key;
  const std::string rival = popup->Model->EnemyArtifactData->Key;
  // The two waits bracket the 10 s limit: still open after 9.5 s, gone by 10.5 s.
  Wall(9.5f);
  EXPECT_EQ(hub->Popup, popup);
  Wall(1);
  EXPECT_TRUE(hub->IsEmptyPopup()) << "10 s ran out";
  EXPECT_EQ(choiceCloses, 1);
  ASSERT_NE(Chosen(game().PVPUserMineData), nullptr);
  EXPECT_EQ(Chosen(game().PVPUserMineData)->Key, picked) << "the last pick is kept";
  ASSERT_NE(Chosen(game().PVPUserEnemyData), nullptr);
  EXPECT_EQ(Chosen(game().PVPUserEnemyData)->Key, rival);
}

TEST_F(ArtifactPopupTest, TheRevealWaitsOnlyAfterASlowChoice) {
  // The first parameter is how long the choice took, which decides whether the reveal may pretend
  // to wait.
  auto open = [&](float seconds) {
    auto* popup = hub->AddPopup<UIGamePvPArtifactSelectAfterPopupState>(CreateEventParam(seconds, PopupCallback()));
    EXPECT_TRUE(popup && popup->View());
    return popup;
  };
  auto* quick = open(0.8f);
  EXPECT_FLOAT_EQ(quick->Model->waitSec, 0);
  EXPECT_TRUE(quick->View()->ArtifactEnemy->gameObject().activeSelf()) << "shown at once";
  // 0.9 s and then 0.2 s more straddle the 1 s for which the rival stays on show.
  Run(0.9f);
  EXPECT_EQ(hub->Popup, quick);
  Run(0.2f);
  EXPECT_TRUE(hub->IsEmptyPopup()) << "closes 1 s after the rival shows";

  int waited = 0;
  // The wait is drawn by chance, so both outcomes must turn up within 24 openings. With even,
  // independent draws, all 24 agreeing has a chance of 2 in 2^24, about one in 8 million.
  for (int round = 0; round < 24; ++round) {
    auto* slow = open(5);
    const float wait = slow->Model->waitSec;
    if (wait > 0) {
      ++waited;
      EXPECT_GE(wait, 1);
      EXPECT_LE(wait, 3);
      EXPECT_FALSE(slow->View()->ArtifactEnemy->gameObject().activeSelf());
      EXPECT_TRUE(slow->View()->GoEnemyQuestion->gameObject().activeSelf());
    }
    LeaveScene();
  }
  EXPECT_GT(waited, 0);
  EXPECT_LT(waited, 24) << "about half the time";
  // A drawn wait could reach 3 s, so a choice of 1.5 s puts the cap to use; a draw of no wait
  // passes as well.
  auto* capped = open(1.5f);
  EXPECT_LE(capped->Model->waitSec, 1.5f) << "never longer than the choice took";
}

TEST_F(ArtifactPopupTest, TheWaitingPopupCountsTheAllowanceFromTheFirstAbsence) {
  LocalizeText line;
  line.en = "Back in {0}";
  LocalizeManager::Instance().SetTexts({{"Localize_Common_325", line}});
  auto now = [&] { return DateTime::FromUnixMilliseconds(engine.device().clock.UnixMilliseconds()); };
  // The allowance is 30 s from the absence: 6 s are already gone, which leaves the 24 checked
  // below.
  const DateTime left = now() - TimeSpan::FromSeconds(6);
  auto* popup = hub->SetSinglePopup<UIPvPWaitngForPlayerPopupState>(CreateEventParam(left));
  ASSERT_TRUE(popup && popup->View());
  EXPECT_FLOAT_EQ(popup->Model->Duration, 24);
  EXPECT_EQ(popup->View()->TextDesc->text(), "Back in 24");
  EXPECT_FLOAT_EQ(engine.time().timeScale, 0);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(hub->Popup, popup);

  // Ten seconds later the player leaves again: still counted from the first time.
  Wall(10);
  // The same popup comes back and the new time is ignored: 24 - 10 = 14 s remain, where a restart
  // would give 30.
  EXPECT_EQ(hub->SetSinglePopup<UIPvPWaitngForPlayerPopupState>(CreateEventParam(now())), popup);
  EXPECT_NEAR(popup->Model->Duration, 14, 0.05);
  // Cleared so that the forfeit count covers only what the time-out sends.
  hub->received.clear();
  // The clock steps run the allowance down even though the popup holds the time scale at 0.
  Wall(14.5f);
  EXPECT_TRUE(hub->IsEmptyPopup()) << "the allowance ran out";
  int forfeits = 0;
  for (const auto& e : hub->received) forfeits += e.msg == EventName::OnPauseFailedStage ? 1 : 0;
  EXPECT_EQ(forfeits, 1);
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);

  // The other way out: the resume button closes the popup early and must lift the freeze too.
  popup = hub->SetSinglePopup<UIPvPWaitngForPlayerPopupState>(CreateEventParam(now()));
  popup->View()->OnResumeClick();
  EXPECT_TRUE(hub->IsEmptyPopup());
  EXPECT_FLOAT_EQ(engine.time().timeScale, 1);
  EXPECT_FALSE(BattleFreeze::IsFrozen());
}

// Tables with fewer PvP rows than an offer holds.
class FewPvPRowsTest : public ArtifactPopupTest {
 protected:
  void LoadBattleTables() override { LoadShippedTables(); }
  // Only the first `rows` rune rows stay PvP artifacts.
  void Load(int rows) {
    // The edit is made on the table text as it is loaded, so the game sees the lowered number of
    // rows from the start.
    LoadShippedTables([rows](std::string& tables) {
      const std::string on = R"("is_pvp": true)", off = R"("is_pvp": false)";
      int kept = 0;
      // Walks the matches in order and leaves the first `rows` of them alone; with 2, the third
      // and later ones are switched off. A replaced match no longer fits the search text, so going
      // on from at + 1 cannot find it again.
      for (size_t at = tables.find(on); at != std::string::npos; at = tables.find(on, at + 1))
        if (kept++ >= rows) tables.replace(at, on.size(), off);
    });
    // Comes after the tables and before the sides, so the profile's artifact records are made from
    // the edited rows.
    StartNewProfile(game());
    // The sides read the rows of the tables they were made with.
    game().PVPUserMineData = std::make_unique<PvPMineUserData>(game());
    game().PVPUserEnemyData = std::make_unique<PvPEnemyUserData>(game());
  }
};

TEST_F(FewPvPRowsTest, OneOrTwoRowsOfferWhatThereIsAndNoneSkipsTheArtifacts) {
  for (int rows : {1, 2}) {
    SCOPED_TRACE(rows);
    Load(rows);
    auto* popup = OpenChoice();
    EXPECT_EQ(popup->Model->MineArtifactDataList.size(), size_t(rows));
    ASSERT_NE(popup->Model->SelectArfifact, nullptr);
    ASSERT_NE(popup->Model->EnemyArtifactData, nullptr);
    // Confirming stores the pick at once, without the 10 s wait.
    popup->View()->OnConfirmClick();
    EXPECT_TRUE(hub->IsEmptyPopup());
    // Load made new sides in this round, so a pick left from the round before cannot satisfy the
    // check.
    EXPECT_NE(Chosen(game().PVPUserMineData), nullptr);
  }
  Load(0);
  // The confirms in the loop above have already raised the counter.
  choiceCloses = 0;
  OpenChoice();
  // The empty choice is given one frame to end by itself; no click or clock step is needed.
  Run(0.02f);
  EXPECT_TRUE(hub->IsEmptyPopup()) << "no PvP artifact: the choice ends at once";
  EXPECT_EQ(choiceCloses, 1) << "and the battle goes on to its start";
  // The sides are new from Load(0), so null shows that ending without an offer stores nothing.
  EXPECT_EQ(Chosen(game().PVPUserMineData), nullptr);
}

}  // namespace
}  // namespace qm::testing
