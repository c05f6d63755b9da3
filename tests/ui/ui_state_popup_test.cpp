// The popup stacks of the UI states: closing order, refusals and results,
// ClearPopup, the back-key close with its lock, the single and re-opening
// forms, reuse of stored popup objects, and re-activation after a removal
// below the top.
#include "ui/ui_state.h"

#include <gtest/gtest.h>

#include "foundation/event_name.h"
#include "tests/ui/ui_test_states.h"

namespace qm {
namespace {

using namespace uitest;
using Log = std::vector<std::string>;

// SetUp enters Lobby and then clears the log, so a test starts with an entered scene state and no
// lines from getting there. scene stays valid after Lobby is left, because the state object is
// stored and reused.
class UIPopupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gLog = &log;
    UIStateManager::Instance().SetNextStateImmediately<Lobby>();
    scene = dynamic_cast<Lobby*>(UIStateManager::Instance().GetCurState());
    log.clear();
  }
  void TearDown() override { gLog = nullptr; }
  Log Take() {
    Log out;
    out.swap(log);
    return out;
  }
  // Only the enter and exit hooks, to read closing order.
  Log Lifecycle() {
    Log out;
    for (const std::string& line : Take())
      if (line.ends_with(".enter") || line.ends_with(".exit")) out.push_back(line);
    return out;
  }

  Log log;
  Engine engine;
  Lobby* scene = nullptr;
};

TEST_F(UIPopupTest, OpeningEntersLinksAndDeactivatesTheCoveredPopup) {
  P1* p1 = scene->AddPopup<P1>();
  P2* p2 = scene->AddPopup<P2>(CreateEventParam(4));
  ASSERT_TRUE(p1 && p2);
  EXPECT_EQ(Take(), (Log{"P1.enter", "P2.enter"}));
  // Chain writes popups from bottom to top, marks an inactive one with a minus and puts a popup's
  // own popups in brackets after it. P1- P2 is thus an inactive P1 covered by an active P2.
  EXPECT_EQ(Chain(*scene), "P1- P2");
  EXPECT_EQ(scene->Popup, p2);
  EXPECT_EQ(p2->PreState, p1);
  EXPECT_EQ(p1->NextState, p2);
  EXPECT_EQ(p2->Parent, scene);
  EXPECT_TRUE(scene->IsActive) << "the scene state stays active";
  EXPECT_EQ(Cast<int>(p2->StateParams)->item1, 4);

  EXPECT_EQ(p1->AddPopup<C>(), nullptr) << "a covered popup opens nothing";
  C* c = p2->AddPopup<C>();
  ASSERT_NE(c, nullptr);
  scene->AddPopup<P3>();
  EXPECT_EQ(Chain(*scene), "P1- P2[C-] P3") << "covering a popup with popups deactivates its topmost one";
  EXPECT_TRUE(p2->IsActive);
  EXPECT_EQ(scene->AddPopup(UIStateType::Of<PlainState>()), nullptr) << "not a popup state";
  EXPECT_EQ(scene->FindSubPopup<P2>(), p2);
  // The parent of c is P2, whose machine holds just C, so P2 is not found there. The parent of p2
  // is the scene state, whose machine holds P3.
  EXPECT_EQ(c->FindPopup(UIStateType::Of<P2>()), nullptr) << "FindPopup looks in the parent's machine";
  EXPECT_EQ(p2->FindPopup(UIStateType::Of<P3>()), scene->Popup);
  EXPECT_TRUE(scene->IsCurrentPopupState(UIStateType::Of<UISubState_Base>()));
}

TEST_F(UIPopupTest, ClosePopupClosesTheInnermostTopmostPopupThenRunsTheHook) {
  P1* p1 = scene->AddPopup<P1>();
  P2* p2 = scene->AddPopup<P2>();
  p2->AddPopup<C>();
  Take();
  // Each row is one ClosePopup with the chain and the hooks it leaves. The topmost popup is
  // followed inward first, so C goes before the P2 that holds it; the fourth message finds nothing
  // to close and reaches the scene state's hook.
  const std::vector<std::pair<std::string, Log>> steps{
      {"P1- P2", {"C.exit"}},
      {"P1", {"P2.exit"}},
      {"", {"P1.exit"}},
      {"", {"Lobby.nothing"}},
  };
  for (const auto& [chain, hooks] : steps) {
    UIStateManager::Send(EventName::ClosePopup);
    Log seen;
    for (const std::string& line : Take())
      if (line.find(':') == std::string::npos) seen.push_back(line);
    EXPECT_EQ(seen, hooks);
    EXPECT_EQ(Chain(*scene), chain);
  }
  EXPECT_TRUE(p1->Parent == nullptr && p2->Parent == nullptr);
  EXPECT_TRUE(scene->IsActive);
}

TEST_F(UIPopupTest, RemovalResultsAndWhatStaysOpen) {
  struct Case {
    const char* what;
    std::function<void(UIState&)> build;
    std::function<RemoveType(UIState&)> act;
    // The values are flags that combine: Popup | Child says that the closed popup sat inside
    // another one, Block | Child that the refusing one did.
    RemoveType result;
    std::string chainAfter;
    int blocks;  // refused attempts seen by the refusing popup
  };
  auto refuse = [](UISubState_Base* p) { p->SetPossibleClose(false); };
  const std::vector<Case> cases{
      {"nothing open", [](UIState&) {}, [](UIState& s) { return s.RemovePopup(true); }, RemoveType::Nothing, "", 0},
      {"a child goes first", [](UIState& s) { s.AddPopup<P1>()->AddPopup<C>(); },
       [](UIState& s) { return s.RemovePopup(true); }, RemoveType::Popup | RemoveType::Child, "P1", 0},
      {"a grandchild goes first", [](UIState& s) { s.AddPopup<P1>()->AddPopup<C>()->AddPopup<D>(); },
       [](UIState& s) { return s.RemovePopup(true); }, RemoveType::Popup | RemoveType::Child, "P1[C]", 0},
      {"the top refuses", [&](UIState& s) { refuse(s.AddPopup<P1>()); }, [](UIState& s) { return s.RemovePopup(true); },
       RemoveType::Block, "P1", 1},
      {"RemoveAllPopup empties the chain", [](UIState& s) {
         s.AddPopup<P1>();
         s.AddPopup<P2>()->AddPopup<C>();
       },
       [](UIState& s) { return s.RemoveAllPopup(); }, RemoveType::Nothing, "", 0},
      {"RemoveAllPopup stops at a refusing child", [&](UIState& s) { refuse(s.AddPopup<P1>()->AddPopup<C>()); },
       [](UIState& s) { return s.RemoveAllPopup(); }, RemoveType::Block | RemoveType::Child, "P1[C]", 1},
      {"ClearPopup stops at a refusing popup", [&](UIState& s) {
         // P3 closes and P2 stays as the active top. The expected count is 0 because a refuser in
         // the scene's own chain gets no block hook from ClearPopup, while the refusing child in
         // the next row does log one.
         s.AddPopup<P1>();
         refuse(s.AddPopup<P2>());
         s.AddPopup<P3>();
       },
       [](UIState& s) {
         // ClearPopup is called through UIState_Base, and s is the Battle entered for this row, so
         // the downcast holds. The outcome is read from the chain; the returned Nothing just fills
         // the row's result.
         static_cast<UIState_Base&>(s).ClearPopup();
         return RemoveType::Nothing;
       },
       RemoveType::Nothing, "P1- P2", 0},
      {"ClearPopup stops at a refusing child", [&](UIState& s) { refuse(s.AddPopup<P1>()->AddPopup<C>()); },
       [](UIState& s) {
         UIStateManager::Send(EventName::ClearPopup);
         return RemoveType::Nothing;
       },
       RemoveType::Nothing, "P1[C]", 1},
      {"by type, in the middle and as a child", [](UIState& s) {
         // One call takes out both C popups, the one in the chain and the one inside P2, and
         // reports plain Popup without Child. P2 is left on top and P1 stays covered.
         s.AddPopup<P1>();
         s.AddPopup<C>();
         s.AddPopup<P2>()->AddPopup<C>();
       },
       [](UIState& s) { return s.RemovePopup<C>(true); }, RemoveType::Popup, "P1- P2", 0},
      {"by type, none open", [](UIState& s) { s.AddPopup<P1>(); }, [](UIState& s) { return s.RemovePopup<P2>(true); },
       RemoveType::Nothing, "P1", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // From the second row on this requests the type that is already running: the old Battle exits,
    // closing its popups, and another Battle object enters with an empty chain. The reference
    // below is therefore read anew for each row.
    UIStateManager::Instance().SetNextStateImmediately<Battle>();
    UIState& s = *UIStateManager::Instance().GetCurState();
    c.build(s);
    EXPECT_EQ(c.act(s), c.result);
    EXPECT_EQ(Chain(s), c.chainAfter);
    int blocks = 0;
    for (const std::string& line : Take()) blocks += line.ends_with(".block");
    EXPECT_EQ(blocks, c.blocks);
    // Let the refusers go, so the switch to the next case closes everything.
    for (auto* state : s.PopupFSM->CurrentStates) static_cast<UIState*>(state)->SetPossibleClose(true);
    // The refusers in these rows sit at most one level down, like the C in P1[C], so one nested
    // pass reaches them. A row with a refuser deeper than that would need a further pass here.
    for (auto* state : s.PopupFSM->CurrentStates)
      for (auto* inner : static_cast<UIState*>(state)->PopupFSM->CurrentStates)
        static_cast<UIState*>(inner)->SetPossibleClose(true);
  }
}

TEST_F(UIPopupTest, APopupClosingItselfWhileAMessageIsOfferedDoesNotStopTheWalk) {
  scene->AddPopup<P1>();
  P2* p2 = scene->AddPopup<P2>();
  P3* p3 = scene->AddPopup<P3>();
  // Each handler closes its own popup while the message is still moving down the chain. The chain
  // shrinks from three popups to one during the walk, and P1 and the scene state must still be
  // offered the message.
  p3->onMessage = [p3](EventMessage&) { p3->SelfRemove(true); };
  p2->onMessage = [p2](EventMessage&) { p2->SelfRemove(true); };
  Take();
  UIStateManager::Send("Done");
  EXPECT_EQ(Take(), (Log{"P3:Done", "P3.exit", "P2:Done", "P2.exit", "P1:Done", "Lobby:Done"}));
  EXPECT_EQ(Chain(*scene), "P1");
}

TEST_F(UIPopupTest, ARefusingPopupStaysAndHearsEveryAttempt) {
  scene->AddPopup<P1>();
  P2* p2 = scene->AddPopup<P2>();
  p2->SetPossibleClose(false);
  UIStateManager::Send(EventName::ClosePopup);
  UIStateManager::Send(EventName::ClosePopup);
  p2->SelfRemove(true);
  EXPECT_EQ(p2->blocks, 3);
  EXPECT_EQ(Chain(*scene), "P1- P2");

  // SelfRemove stops when its own popups refuse.
  p2->SetPossibleClose(true);
  // P2 itself is willing to close now, but its child C is not, and the refusal one level down
  // keeps both open.
  p2->AddPopup<C>()->SetPossibleClose(false);
  p2->SelfRemove(true);
  EXPECT_EQ(Chain(*scene), "P1- P2[C]");
}

TEST_F(UIPopupTest, TheCloseLockStopsClosePopupButNotClearPopup) {
  scene->AddPopup<P1>();
  scene->AddPopup<P2>();
  UIStateManager::Send(EventName::SetLockClosePopup, true);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Chain(*scene), "P1- P2");
  scene->ClearPopup();
  EXPECT_EQ(Chain(*scene), "");
  Take();
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Take(), (Log{"Lobby:ClosePopup"})) << "no popup, and still no hook while locked";
  UIStateManager::Send(EventName::SetLockClosePopup, false);
  UIStateManager::Send(EventName::ClosePopup);
  EXPECT_EQ(Take(), (Log{"Lobby:SetLockClosePopupSetting", "Lobby.nothing", "Lobby:ClosePopup"}));
}

TEST_F(UIPopupTest, AddSinglePopupHandsTheTopPopupItsNewParameters) {
  P1* p1 = scene->AddSinglePopup<P1>(CreateEventParam(1));
  ParamSet second = CreateEventParam(2);
  EXPECT_EQ(scene->AddSinglePopup<P1>(second), p1);
  // opens records the parameters handed to a popup that is already open; entering does not add to
  // it. Hence p1 has one entry after two calls, and its StateParams still hold the 1 it was opened
  // with.
  EXPECT_EQ(p1->opens, (std::vector<ParamSet>{second}));
  EXPECT_EQ(Cast<int>(p1->StateParams)->item1, 1) << "not re-entered";
  EXPECT_EQ(Chain(*scene), "P1");

  scene->AddPopup<P2>();
  P1* upper = scene->AddSinglePopup<P1>();
  EXPECT_NE(upper, p1) << "the same type lower down does not count";
  EXPECT_EQ(Chain(*scene), "P1- P2- P1");

  EXPECT_EQ(scene->SetSinglePopup<P1>(second), upper);
  EXPECT_EQ(upper->opens.size(), 1u);
}

TEST_F(UIPopupTest, SetPopupReopensInPlace) {
  struct Case {
    const char* what;
    std::function<void(UIState&)> build;
    std::function<UISubState_Base*(UIState&)> act;
    Log hooks;
    std::string chainAfter;
  };
  // The rows compare the order of the hooks as well as the chain. In the first, P3 stands above
  // the match and closes before P2 is re-entered; in the second, C is re-entered inside P2 and P3
  // closes afterwards.
  const std::vector<Case> cases{
      {"in the middle of the chain", [](UIState& s) {
         s.AddPopup<P1>();
         s.AddPopup<P2>();
         s.AddPopup<P3>();
       },
       [](UIState& s) { return s.SetPopup<P2>(CreateEventParam(9)); }, {"P3.exit", "P2.exit", "P2.enter"}, "P1- P2"},
      {"a child of a popup with another above it", [](UIState& s) {
         s.AddPopup<P1>();
         s.AddPopup<P2>()->AddPopup<C>();
         s.AddPopup<P3>();
       },
       [](UIState& s) { return s.SetPopup<C>(CreateEventParam(9)); }, {"C.exit", "C.enter", "P3.exit"}, "P1- P2[C]"},
      {"asked from inside the tree", [](UIState& s) {
         // The call is made on the C inside P2, while the match P1 is at the bottom of the scene's
         // chain. The search has to leave the popup it is asked on, and that popup is itself
         // closed on the way down to P1.
         s.AddPopup<P1>();
         s.AddPopup<P2>()->AddPopup<C>();
       },
       [](UIState& s) { return s.Popup->Popup->SetPopup<P1>(CreateEventParam(9)); },
       {"C.exit", "P2.exit", "P1.exit", "P1.enter"}, "P1"},
      {"the same type twice: only the upper one", [](UIState& s) {
         // With P1, P2, P1 open, the match is the topmost P1. Had the lower one been taken, P2 and
         // the upper P1 would have closed with it.
         s.AddPopup<P1>();
         s.AddPopup<P2>();
         s.AddPopup<P1>();
       },
       [](UIState& s) { return s.SetPopup<P1>(CreateEventParam(9)); }, {"P1.exit", "P1.enter"}, "P1- P2- P1"},
      {"not open: on top", [](UIState& s) { s.AddPopup<P1>(); },
       [](UIState& s) { return s.SetPopup<P2>(CreateEventParam(9)); }, {"P2.enter"}, "P1- P2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIStateManager::Instance().SetNextStateImmediately<Battle>();
    UIState& s = *UIStateManager::Instance().GetCurState();
    c.build(s);
    Take();
    UISubState_Base* result = c.act(s);
    EXPECT_EQ(Lifecycle(), c.hooks);
    EXPECT_EQ(Chain(s), c.chainAfter);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(Cast<int>(result->StateParams)->item1, 9);
    EXPECT_NE(result->Parent, nullptr) << "the result is open";
  }
}

TEST_F(UIPopupTest, SetPopupSearchesOnlyUnderASceneState) {
  SubA* sub = UIStateManager::Instance().AddSubStateImmediately<SubA>();
  P1* first = sub->AddPopup<P1>();
  EXPECT_NE(sub->SetPopup<P1>(), first);
  EXPECT_EQ(Chain(*sub), "P1- P1") << "on a sub-state it stacks";
}

TEST_F(UIPopupTest, SetPopupOnARefusingMatchGivesBackAClosedPopup) {
  scene->AddPopup<P1>();
  P2* refuser = scene->AddPopup<P2>();
  refuser->SetPossibleClose(false);
  Take();
  // A non-null result does not mean an open popup: when the match refuses, the P2 just opened is
  // closed again and given back with a null Parent. A caller that needs an open popup has to look
  // at Parent.
  UISubState_Base* result = scene->SetPopup<P2>();
  ASSERT_NE(result, nullptr);
  EXPECT_NE(result, refuser);
  EXPECT_EQ(Lifecycle(), (Log{"P2.enter", "P2.exit"})) << "the popup opened above the refuser closes at once";
  EXPECT_EQ(result->Parent, nullptr);
  // Closed without re-activation, so the refuser is left inactive too.
  EXPECT_EQ(Chain(*scene), "P1- P2-");
}

TEST_F(UIPopupTest, ReopeningReusesTheStoredObjectUntilTheOwnerIsRequestedAgain) {
  P1* p1 = scene->AddPopup<P1>();
  // The field is set by hand and survives exit and enter, so it tells a reused object (42) from a
  // fresh one (0) in the checks below.
  p1->field = 42;
  p1->SelfRemove(true);
  EXPECT_EQ(Chain(*scene), "");
  P1* again = scene->AddPopup<P1>();
  EXPECT_EQ(again, p1);
  EXPECT_EQ(again->field, 42) << "fields survive in storage";

  UIStateManager& hub = UIStateManager::Instance();
  Take();
  hub.SetNextStateImmediately<Battle>();
  EXPECT_EQ(Lifecycle(), (Log{"Lobby.exit", "P1.exit", "Battle.enter"})) << "a leaving scene state closes its popups";
  hub.SetNextStateImmediately<Lobby>();
  ASSERT_EQ(hub.GetCurState(), scene);
  EXPECT_EQ(scene->AddPopup<P1>()->field, 0) << "a new popup machine after SetParams";
}

TEST_F(UIPopupTest, RemovingAPopupBelowTheTopReactivatesNothingThatIsStillCovered) {
  struct Case {
    const char* what;
    std::function<void(UIState&, UISubState_Base* middle)> remove;
  };
  const std::vector<Case> cases{
      {"SelfRemove", [](UIState&, UISubState_Base* middle) { middle->SelfRemove(true); }},
      {"by type", [](UIState& s, UISubState_Base*) { s.RemovePopup<P2>(true); }},
      {"by object", [](UIState& s, UISubState_Base* middle) { s.RemovePopup(middle, true); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    UIStateManager::Instance().SetNextStateImmediately<Battle>();
    UIState& s = *UIStateManager::Instance().GetCurState();
    P1* p1 = s.AddPopup<P1>();
    P2* p2 = s.AddPopup<P2>();
    P3* p3 = s.AddPopup<P3>();
    c.remove(s, p2);
    EXPECT_EQ(Chain(s), "P1- P3") << "one active popup, the top";
    EXPECT_EQ(p3->PreState, p1);
    EXPECT_EQ(p1->NextState, p3);
    // P1 stays inactive because P3 still covers it, and an inactive popup opens nothing. Were P1
    // re-activated when P2 went, the chain would have two active popups and this call would
    // succeed.
    EXPECT_EQ(p1->AddPopup<C>(), nullptr);
    // The bottom popup under a cover: the scene state was active all along.
    s.RemovePopup(p1, true);
    EXPECT_EQ(Chain(s), "P3");
    EXPECT_EQ(p3->PreState, nullptr);
    s.RemovePopup(true);
    EXPECT_TRUE(s.IsActive);
  }
}

TEST_F(UIPopupTest, CloseThenOpenVariants) {
  P1* p1 = scene->AddPopup<P1>();
  scene->AddPopup<P2>();
  Take();
  ASSERT_NE(scene->CloseAddPopup(UIStateType::Of<P3>()), nullptr);
  EXPECT_EQ(Lifecycle(), (Log{"P2.exit", "P3.enter"}));
  EXPECT_EQ(Chain(*scene), "P1- P3") << "P1 was not re-activated in between";
  EXPECT_FALSE(p1->IsActive);

  // The form with two types names the popup to close, here the covered P1 and not the top, and
  // then opens C above P3, which becomes inactive.
  ASSERT_NE(scene->CloseAddPopup(UIStateType::Of<P1>(), UIStateType::Of<C>()), nullptr);
  EXPECT_EQ(Lifecycle(), (Log{"P1.exit", "C.enter"}));
  EXPECT_EQ(Chain(*scene), "P3- C");

  scene->Popup->SetPossibleClose(false);
  EXPECT_EQ(scene->CloseSetPopup(UIStateType::Of<P2>()), nullptr) << "a refused close opens nothing";
  EXPECT_EQ(Chain(*scene), "P3- C");

  C* top = dynamic_cast<C*>(scene->Popup);
  // C must be willing to close again, because re-opening P3 at the end closes what stands above
  // it, C included.
  top->SetPossibleClose(true);
  // One step up from C is the scene state, so D opens in the scene's chain above C, giving P3- C-
  // D. Two steps up from D would go past the scene state, which has no parent, and the call gives
  // null.
  D* d = dynamic_cast<D*>(top->RecursiveAddParentPopup(1, UIStateType::Of<D>()));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->Parent, scene);
  EXPECT_EQ(d->RecursiveAddParentPopup(2, UIStateType::Of<P1>()), nullptr) << "no parent two steps up";
  EXPECT_NE(d->SetParentPopup(UIStateType::Of<P3>()), nullptr);
  EXPECT_EQ(Chain(*scene), "P3") << "re-opened in place: what stood above it closed";
}

}  // namespace
}  // namespace qm
