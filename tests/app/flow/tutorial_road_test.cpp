// The first start end to end, in-process on the stepped clock: a new player
// is led from the title through the battle tutorial's pages by touches at
// what each page marks (talk boxes, the slots' drag areas), the stage starts,
// the castle falls, the gift is granted and the defeat leads to the lobby; the profile on
// disk then has the battle tutorial complete.
#include <array>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/ui/ui_battle_find_invader.h"
#include "battle/flow/ui/ui_game_clear_popup.h"
#include "battle/flow/ui/ui_game_failed_popup.h"
#include "battle/units/actor_manager.h"
#include "battle/units/castle_actor.h"
#include "battle/units/castle_actor_model.h"
#include "battle/units/game_actor.h"
#include "battle/units/portal_actor.h"
#include "data/card_data.h"
#include "data/dungeon_data.h"
#include "data/table_card.h"
#include "data/table_progress.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "lobby/lobby_ui.h"
#include "lobby/ui_lobby_arena.h"
#include "lobby/tutorial/tutorial_battle_pages.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "lobby/tutorial/ui_tutorial_state.h"
#include "tests/app/flow/startup_fixture.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"

namespace qm {
namespace {

using testing::StartupTest;

// The player's finger on the real screen: presses, drags and releases in
// screen pixels, one frame apart.
class Finger {
 public:
  explicit Finger(testing::StartupHarness& run) : run_(run), input_(run.engine.Service<InputState>()) {}

  void Tap(Vector2 at) {
    input_.QueuePointer(PointerAction::Press, at.x, at.y);
    run_.Step();
    input_.QueuePointer(PointerAction::Release, at.x, at.y);
    run_.Step();
  }
  void Press(Vector2 at) {
    input_.QueuePointer(PointerAction::Press, at.x, at.y);
    run_.Step();
  }
  // From a press at `from`, pulled by `pull` over some frames, then let go.
  void PullAndRelease(Vector2 from, Vector2 pull) {
    constexpr int kSteps = 12;
    for (int i = 1; i <= kSteps; ++i) {
      const Vector2 at = from + pull * (float(i) / kSteps);
      input_.QueuePointer(PointerAction::Drag, at.x, at.y);
      run_.Step();
    }
    const Vector2 end = from + pull;
    input_.QueuePointer(PointerAction::Release, end.x, end.y);
    run_.Step();
  }

 private:
  testing::StartupHarness& run_;
  InputState& input_;
};

// Where a UI rectangle shows on the screen: the centre of its corners.
Vector2 ScreenCentre(const RectTransform& rect) {
  Vector2 sum;
  for (const Vector3& corner : rect.GetWorldCorners()) sum += WorldToScreenPoint(rect, corner);
  return sum * 0.25f;
}

bool Shown(const Component* c) { return c && c->gameObject().activeInHierarchy(); }

UITutorialState* TutorialState() {
  return UIStateManager::IsValid() ? UIStateManager::Instance().GetSubState<UITutorialState>() : nullptr;
}
BaseTutorialStateData* TutorialRun() {
  UITutorialState* state = TutorialState();
  return state && state->Model ? state->Model->CurrentTutorialData.get() : nullptr;
}
// The row of the page now showing; null between pages and when no run goes.
const TableTutorialData* ShowingRow() {
  BaseTutorialStateData* run = TutorialRun();
  if (!run || !run->CurPage || run->CurPage->CurrentTableTutorialData != run->CurrentTableTutorialData) return nullptr;
  if (run->leaveTaskHandle.valid() && Engine::Get().tasks().IsRunning(run->leaveTaskHandle)) return nullptr;
  return run->CurrentTableTutorialData;
}

const Framebuffer& Frame() {
  Engine::Get().Step();
  return Engine::Get().Service<RenderSystem>().framebuffer();
}
// Writes the frame for a developer to look at when QM_UI_SHOTS names a folder.
void SaveShot(const Framebuffer& frame, const std::string& name) {
  if (const char* dir = std::getenv("QM_UI_SHOTS")) frame.SavePng(std::string(dir) + "/" + name + ".png");
}
// A pixel at a screen point (from the bottom left).
Rgba8 PixelAt(const Framebuffer& frame, Vector2 screen) {
  return frame.GetPixel(int(screen.x), frame.height() - 1 - int(screen.y));
}

bool Near(Rgba8 a, Rgba8 b, int tolerance) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

// The field shows as it is inside the spotlight's hole and dimmed outside
// it; the finger's light disc is drawn beside the hole.
void ExpectSpotlight(const Framebuffer& frame, const UICutsceneFocus& focus, Vector2 portal) {
  ASSERT_NE(focus.RectSpot.Get(), nullptr);
  ASSERT_NE(focus.RectImageFinger.Get(), nullptr);
  const RectTransform& spot = *focus.RectSpot.Get();
  const std::array<Vector3, 4> corners = spot.GetWorldCorners();
  const Vector2 low = WorldToScreenPoint(spot, corners[0]), high = WorldToScreenPoint(spot, corners[2]);
  const float middle = 0.5f * (low.y + high.y);
  EXPECT_NEAR(0.5f * (low.x + high.x), portal.x, 4) << "the hole is on the portal";
  EXPECT_NEAR(middle, portal.y, 4);
  // The ground is textured, so the hole is told by its light: the field in
  // it as bright as the ground is, around it under the overlay's dim.
  auto luma = [&](Vector2 at) {
    const Rgba8 p = PixelAt(frame, at);
    return 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
  };
  const float inside = luma({low.x + 10, middle});
  EXPECT_GT(inside, 85) << "inside the hole, beside the portal";
  EXPECT_LT(luma({low.x - 40, middle}), 70) << "the field left of the hole";
  EXPECT_LT(luma({0.5f * (low.x + high.x), low.y - 120}), 70) << "the field below it";
  EXPECT_GT(inside, 1.6f * luma({low.x - 40, middle}));
  const Vector2 finger = ScreenCentre(*focus.RectImageFinger.Get());
  EXPECT_GT(finger.x, high.x) << "the finger sits right of the hole";
  EXPECT_LT(finger.y, low.y + 20) << "and at its foot";
  EXPECT_TRUE(Near(PixelAt(frame, finger + Vector2{-22, 0}), {0xFF, 0xF4, 0xD6, 255}, 24)) << "the finger's disc";
}

TEST_F(StartupTest, ANewPlayerIsLedThroughTheFirstBattleToTheGift) {
  GlobalData::Data().IsShowTutorial = true;
  run.PlantProfile([](GameData&) {});
  run.hub->autoAnswerSeconds = 0;
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("DungeonState_Running", 60 * 60));
  ASSERT_TRUE(run.StepUntil([] { return ShowingRow() != nullptr; }, 60 * 12)) << "the battle starts its tutorial";
  EXPECT_TRUE(Data::Game().IsLockSaveData) << "no save while the tutorial runs";
  const int cardsBefore = Data::Game().GetCardData("Card_10001") ? Data::Game().GetCardData("Card_10001")->cardCount : -1;

  Finger finger(run);
  std::vector<int> pages;
  bool summoned = false, castleHit = false;
  int areasMarked = 0;
  for (int guard = 0; guard < 60 * 90 && TutorialRun(); ++guard) {
    const TableTutorialData* row = ShowingRow();
    if (!row) {
      run.Step();
      continue;
    }
    if (pages.empty() || pages.back() != row->page_num) pages.push_back(row->page_num);
    UITutorialOverlay* view = FindTutorialOverlay();
    ASSERT_NE(view, nullptr);
    auto moved = [&] { return !TutorialRun() || ShowingRow() != row; };
    switch (row->exception_num) {
      case 1:
      case 3: {
        // The slot's drag area is marked; the finger goes down there and pulls back.
        auto* page = dynamic_cast<TutorialStatePageBattleSling*>(TutorialRun()->CurPage);
        ASSERT_NE(page, nullptr) << "page " << row->page_num;
        RectTransform* area = page->area.Get();
        ASSERT_NE(area, nullptr) << "page " << row->page_num << " marks its drag area";
        ++areasMarked;
        EXPECT_TRUE(Shown(view->CutSceneFocusDrag.Get())) << "the drag hint shows";
        ASSERT_NE(Data::Dungeon(), nullptr);
        EXPECT_EQ(Data::Dungeon()->GetCastleMP(eTeamType::Mine), float(TableData::GetTableCardData(row->exception_num == 1 ? "Card_10001" : "Card_10002")->cost))
            << "the castle holds the card's mana";
        if (row->exception_num == 1) SaveShot(Frame(), "battle_tutorial_drag_area");
        const Vector2 at = ScreenCentre(*area);
        finger.Press(at);
        EXPECT_FALSE(Shown(view->CutSceneFocusDrag.Get())) << "the hint hides while the finger is down";
        EXPECT_FALSE(Shown(view->CutSceneSystem.Get()));
        // Pulled back, staying above the display's bottom panels.
        finger.PullAndRelease(at, {0, -70});
        EXPECT_EQ(page->area.Get(), nullptr) << "the shot takes the area back to its pool";
        ASSERT_TRUE(run.StepUntil(moved, 60 * 8)) << "page " << row->page_num << " ends with the unit's slide";
        break;
      }
      case 2: {
        // The portal in the spotlight with the finger on it, over the field.
        run.StepSeconds(0.5);
        UICutsceneFocus* focus = view->CutSceneFocus.Get();
        ASSERT_TRUE(Shown(focus));
        ASSERT_TRUE(focus->IsFingerShown());
        const Framebuffer& frame = Frame();
        SaveShot(frame, "battle_tutorial_spotlight");
        GameActor* portal = ActorManager::Instance().PortalActor.Get();
        ASSERT_NE(portal, nullptr);
        ASSERT_NE(Camera::main(), nullptr);
        const Vector3 portalOnScreen = Camera::main()->WorldToScreenPoint(portal->transform().position());
        ExpectSpotlight(frame, *focus, {portalOnScreen.x, portalOnScreen.y});
        // The portal summons while the player watches; the landing moves on.
        summoned = run.StepUntil(moved, 60 * 20);
        ASSERT_TRUE(summoned) << "the summoned wave lands";
        break;
      }
      case 5: {
        // The stage runs; the castle falls under a blow as heavy as its health.
        auto* castle = dynamic_cast<CastleActor*>(ActorManager::Instance().CastleActor.Get());
        ASSERT_NE(castle, nullptr);
        run.StepSeconds(1);
        ASSERT_NE(castle->Model(), nullptr);
        castle->OnDamage(castle->Model()->HPMAX() * 2, eDamageFlags::Normal);
        castleHit = true;
        ASSERT_TRUE(run.StepUntil(moved, 60 * 5)) << "the castle's fall ends the tutorial";
        break;
      }
      default: {
        // A talk page: a tap on its box.
        UICutsceneTalk* talk = (row->script_object_key.find("Top") != std::string::npos ? view->CutSceneTalkTop : view->CutSceneTalkBottom).Get();
        ASSERT_TRUE(Shown(talk)) << "page " << row->page_num << " talks";
        ASSERT_NE(talk->AnimationTalkBox.Get(), nullptr);
        run.StepFrames(20);
        auto* box = dynamic_cast<RectTransform*>(talk->AnimationTalkBox.Get());
        ASSERT_NE(box, nullptr);
        finger.Tap(ScreenCentre(*box));
        ASSERT_TRUE(run.StepUntil(moved, 60)) << "a tap on page " << row->page_num << "'s talk moves on";
        break;
      }
    }
  }
  EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
  EXPECT_EQ(areasMarked, 2);
  EXPECT_TRUE(summoned);
  EXPECT_TRUE(castleHit);
  EXPECT_EQ(run.CountOf("CharacterShot"), 2) << "both guided shots launched";

  GameData& game = Data::Game();
  EXPECT_TRUE(game.IsTutorialComplete(eTutorialType::Battle));
  EXPECT_FALSE(game.IsLockSaveData);
  ASSERT_NE(game.GetCardData("Card_10001"), nullptr);
  EXPECT_EQ(game.GetCardData("Card_10001")->cardCount, cardsBefore + 3) << "the gift's cards";
  EXPECT_GE(Data::User().gold, TableData::GetTableCardLevelData("CardLevel_10002")->cost_gold_normal);

  // The profile on disk has the tutorial done.
  run.StepFrames(3);
  ASSERT_NE(Data::Autosave(), nullptr);
  EXPECT_GT(Data::Autosave()->writtenCount(), 0);
  auto saved = std::make_unique<GameData>();
  saved->Initialize();
  saved->LoadData();
  saved->OnStart();
  EXPECT_TRUE(saved->IsTutorialComplete(eTutorialType::Battle)) << "completion is saved at once";

  // The defeat's popup follows the castle's fall.
  auto failed = [] {
    UIState_Base* scene = UIStateManager::Instance().GetCurState();
    return scene ? dynamic_cast<UIGameFailedPopupState*>(scene->Popup) : nullptr;
  };
  ASSERT_TRUE(run.StepUntil([&] { return failed() != nullptr && failed()->View() != nullptr; }, 60 * 5));
  run.StepSeconds(1);
  failed()->View()->OnCloseClick();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running", 60 * 20)) << "the defeat's confirm leads to the lobby";
  ASSERT_TRUE(run.StepUntil([] { return UIStateManager::Instance().IsState<LobbyUI_Running>(); }, 60 * 10));
  run.StepSeconds(1);
  EXPECT_EQ(engine.scenes().activeSceneName(), "LobbyScene");
  EXPECT_TRUE(Data::Game().IsTutorialComplete(eTutorialType::Battle));
  EXPECT_FALSE(Data::Game().IsTutorial(eTutorialType::Battle));
}

// With tutorials off: from the lobby through the pre-battle popup into an
// arena battle, one launch, the portal's fall, the win's result and back to
// the lobby, whose flights count the trophies in.
TEST_F(StartupTest, WithTutorialsOffTheLobbysBattleButtonLeadsToABattleAndItsResult) {
  run.AcceptTerms();
  run.hub->autoAnswerSeconds = 0;
  run.Boot();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running", 60 * 60));
  ASSERT_TRUE(run.StepUntil([] { return UIStateManager::Instance().IsState<LobbyUI_Running>(); }, 60 * 10));
  run.StepSeconds(2);

  UIStateManager::Send("OpenBattleFindInvaderPopup");
  auto popup = [] {
    UIState_Base* scene = UIStateManager::Instance().GetCurState();
    return scene ? dynamic_cast<UIBattleFindInvaderState*>(scene->Popup) : nullptr;
  };
  ASSERT_TRUE(run.StepUntil([&] { return popup() && popup()->View(); }, 60 * 2)) << "the pre-battle popup opens";
  popup()->View()->OnStartBattleClick();
  ASSERT_TRUE(run.StepUntilState("DungeonState_Running", 60 * 20));
  EXPECT_EQ(Data::Game().DungeonType, eDungeonType::Arena);
  ASSERT_TRUE(run.StepUntil([&] { return run.CountOf("OnStartStage") > 0; }, 60 * 15)) << "the stage starts by itself";

  // One launch from the right slot, by touch.
  TutorialFocusObject* slot = TutorialManager::GetFocusObject("Focus_Battle_SlingRight");
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(Camera::main(), nullptr);
  run.StepSeconds(3);  // mana for the card
  const Vector3 onScreen = Camera::main()->WorldToScreenPoint(slot->transform().position());
  Finger finger(run);
  finger.Press({onScreen.x, onScreen.y - 10});
  finger.PullAndRelease({onScreen.x, onScreen.y - 10}, {0, -60});
  EXPECT_EQ(run.CountOf("CharacterShot") + run.CountOf("SkillShot"), 1) << "the card in the slot is launched";

  // The portal falls under a blow as heavy as its health; the win is written and shown.
  run.StepSeconds(1);
  auto* portal = dynamic_cast<PortalActor*>(ActorManager::Instance().PortalActor.Get());
  ASSERT_NE(portal, nullptr);
  ASSERT_NE(Data::Dungeon(), nullptr);
  portal->OnDamage(Data::Dungeon()->GetPortalHP() * 2, eDamageFlags::Normal);
  auto cleared = [] {
    UIState_Base* scene = UIStateManager::Instance().GetCurState();
    return scene ? dynamic_cast<UIGameClearPopupState*>(scene->Popup) : nullptr;
  };
  ASSERT_TRUE(run.StepUntil([&] { return cleared() != nullptr; }, 60 * 6)) << "the win's popup";
  const int trophies = Data::Game().ArenaTropy;
  EXPECT_GT(trophies, 0) << "the win's trophies wait for the lobby's flights";
  ASSERT_NE(cleared()->View(), nullptr);

  // Skipped and confirmed, the lobby takes over and its flights count the trophies in.
  run.StepSeconds(1);
  cleared()->View()->OnSkipClick();
  run.StepSeconds(1);
  cleared()->View()->OnConfirmClick();
  ASSERT_TRUE(run.StepUntilState("LobbyState_Running", 60 * 20)) << "the result's confirm leads to the lobby";
  ASSERT_TRUE(run.StepUntil([] { return UIStateManager::Instance().IsState<LobbyUI_Running>(); }, 60 * 10));
  const int trophyMessages = run.CountOf("OnTrophy");
  run.StepSeconds(6);
  EXPECT_EQ(Data::Game().ArenaTropy, 0) << "the flights took the battle's trophies";
  EXPECT_GT(run.CountOf("OnTrophy"), trophyMessages + 1) << "each arriving part refreshes the counter";
  UILobbyArenaState* tab = UIStateManager::Instance().GetSubState<UILobbyArenaState>();
  ASSERT_NE(tab, nullptr) << "the arena tab is current";
  UILobbyArenaView* arena = tab->View();
  ASSERT_NE(arena, nullptr);
  ASSERT_NE(arena->TextScore.Get(), nullptr);
  EXPECT_EQ(arena->TextScore->text(), std::to_string(Data::User().trophy)) << "the trophy counter shows the new count";
  EXPECT_GE(Data::User().trophy, trophies);
}

}  // namespace
}  // namespace qm
