// The player's castle from its template: entry fills the empty slots from
// the hand and places the turrets, the six touch handlers drive the slots
// and the display's joystick (also with a drag that leaves every raycast
// target), the castle picture by health, a launch from input-script pixels
// through the real event system, and the aim drawn on a rendered frame.
#include <gtest/gtest.h>

#include <cmath>

#include "aiming_fixture.h"
#include "app/pool_manager.h"
#include "app/resource_data.h"
#include "app/resource_manager.h"
#include "battle/flow/aiming/dungeon_castle.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/units/castle_actor.h"
#include "data/card_data.h"
#include "data/dungeon_castle_data.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/resources.h"
#include "engine/input/input_script.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/render/framebuffer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/pointer_event.h"
#include "ui/ui_base_root.h"
#include "ui/ui_manager.h"

namespace qm::testing {
namespace {

// The battle display's joystick as the castle drives it.
class JoystickView : public UIDungeonViewStandIn {
 public:
  bool shown = false;
  Vector2 base, knob;
  // Counts the calls, since the shown flag alone cannot tell a repeated hide from no hide at all.
  int hides = 0;
  void ShowJoyStick(Vector2 startPosition, Vector2 curPosition) override {
    shown = true;
    base = startPosition;
    knob = curPosition;
  }
  void HideJoyStick() override {
    shown = false;
    ++hides;
  }
};

// Being a component as well as the turrets interface, it can sit on an object under the castle and
// be assigned to the castle's turret field.
class CountingTurrets : public Component, public IDungeonCastleTurrets {
 public:
  PlayerUserData* placedFor = nullptr;
  int entries = 0;
  void OnEnter(PlayerUserData& userData) override {
    placedFor = &userData;
    ++entries;
  }
};

// Sets up a 540 x 960 screen with a camera at 100 pixels a unit, a display that records the
// joystick, and the castle template at (0, -4) with two slots. The castle has not been entered
// yet, so a test can still change the hand before it calls EnterAndPlay.
class CastleTest : public AimingTest {
 protected:
  void SetUp() override {
    AimingTest::SetUp();
    engine.SetScreenSize(540, 960);
    GameObject& camera = engine.world().CreateObject("Main Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 0, -10});
    Camera& cam = camera.AddComponent<Camera>();
    cam.SetOrthographicSize(4.8f);  // 100 pixels a unit on a 960-pixel screen
    cam.SetBackgroundColor(Color::FromRgba8(24, 40, 32, 255));

    // The castle is not handed the joystick view: it is reachable only through the UI manager's
    // root, so this chain has to stand before the first touch.
    GameObject& rootObject = engine.world().CreateObject("UIRootDungeonArena");
    GameObject& viewObject = engine.world().CreateObject("ArenaView", &rootObject.transform());
    view = &viewObject.AddComponent<JoystickView>();
    auto& root = rootObject.AddComponent<UIRootDungeonArena>();
    root.ArenaView = view;
    GameObject& managerObject = engine.world().CreateObject("UIManager");
    managerObject.AddComponent<UIManager>().uiRoot = &root;

    // Hand index and slot index go together: card 0 is for the left slot at x = -1.6 and card 1
    // for the right one at x = 1.6.
    dungeon().SetDungeonCard(eTeamType::Mine, 0, game().GetCardData("Card_70001"));
    dungeon().SetDungeonCard(eTeamType::Mine, 1, game().GetCardData("Card_70002"));
    GameObject* object = engine.FindService<Resources>()->Instantiate("Prefab/Castle/DungeonCastleControl");
    ASSERT_NE(object, nullptr);
    object->transform().SetPosition({0, -4, 0});
    castle = object->GetComponent<DungeonCastleControl>();
    ASSERT_NE(castle, nullptr);
    ASSERT_EQ(castle->ShotControllers.size(), 2u);
  }
  DungeonShotController& SlotAt(int i) { return *castle->ShotControllers[size_t(i)].Get(); }
  // Pointer data pressed on the castle's touch canvas whose raycast hit the
  // field at `world` (none: hit nothing).
  PointerEventData Touch(Vector2 world, bool hit = true) {
    PointerEventData data;
    // The press canvas is set even when the current raycast hit nothing, as for a finger that went
    // down on the field and then left it.
    data.pointerPressRaycast.canvas = FieldCanvas();
    if (hit) {
      data.pointerCurrentRaycast.gameObject = reinterpret_cast<GameObject*>(&data);  // any object: a hit
      data.pointerCurrentRaycast.canvas = FieldCanvas();
      data.pointerCurrentRaycast.worldPosition = {world.x, world.y, 0};
    }
    return data;
  }
  // Null when the castle has no child of that name.
  Canvas* FieldCanvas() {
    Transform* t = castle->transform().Find("TouchCanvas");
    return t ? t->gameObject().GetComponent<Canvas>() : nullptr;
  }
  // The run of 0.6 seconds lets the cards' appear animation finish, so the slots can be pressed
  // afterwards.
  void EnterAndPlay() {
    castle->OnEnter(SideOf(eTeamType::Mine));
    Run(0.6f);
  }

  JoystickView* view = nullptr;
  DungeonCastleControl* castle = nullptr;
};

TEST_F(CastleTest, EntryFillsTheEmptySlotsFromTheHandAndLeavesFilledOnesAlone) {
  auto& turrets = engine.world().CreateObject("Turrets", &castle->transform()).AddComponent<CountingTurrets>();
  castle->DungeonStageSectionTerret = &turrets;
  EnterAndPlay();
  EXPECT_EQ(turrets.placedFor, &SideOf(eTeamType::Mine));
  EXPECT_EQ(castle->TeamType(), eTeamType::Mine);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(SlotAt(i).teamType, eTeamType::Mine);
    EXPECT_EQ(SlotAt(i).CardData, dungeon().GetDungeonCard(eTeamType::Mine, i));
    ASSERT_TRUE(SlotAt(i).shotController);
    EXPECT_TRUE(SlotAt(i).shotController->IsShotActor());
    EXPECT_EQ(SlotAt(i).shotController->teamType, eTeamType::Mine);
  }
  ASSERT_TRUE(castle->CastleActor);
  EXPECT_EQ(actors().CastleActor.Get(), castle->CastleActor.Get()) << "filed as the player's castle";

  // The actor's address is kept to prove below that the refresh left this slot's actor in place
  // and did not make an equal one.
  GameActor* left = SlotAt(0).shotController->ShotActor();
  // Only the right slot is emptied before its hand card changes, so the refresh has one slot to
  // fill and one to leave alone.
  SlotAt(1).OnClear();
  dungeon().SetDungeonCard(eTeamType::Mine, 1, game().GetCardData("Card_70004"));
  castle->OnRefreshDeck();
  Run(0.6f);
  EXPECT_EQ(SlotAt(0).shotController->ShotActor(), left) << "not replaced, not replayed";
  EXPECT_EQ(SlotAt(1).CardData->Key, "Card_70004");
}

TEST_F(CastleTest, PictureFollowsTheShareOfHealthLeft) {
  // The shipped castle catalogue: Castle_1..3 are the three castle pictures.
  EnterAndPlay();
  struct Case {
    float hp;
    const char* sprite;
  };
  // Each bound belongs to the lower picture: 80 of 100 already shows the second and 50 the third,
  // while 80.1 and 50.1 still show the one above. Zero health keeps the third picture.
  const Case cases[] = {{100, "Castle_Mine_1"}, {80.1f, "Castle_Mine_1"}, {80, "Castle_Mine_2"},
                        {50.1f, "Castle_Mine_2"}, {50, "Castle_Mine_3"}, {0, "Castle_Mine_3"}};
  DungeonCastleData& record = *dungeon().GetCastle(eTeamType::Mine);
  record.StageHPMAX = 100;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hp);
    record.StageHP = c.hp;
    castle->OnRefreshHP();
    ASSERT_NE(castle->SpriteCastle->sprite(), nullptr);
    EXPECT_EQ(castle->SpriteCastle->sprite()->name, c.sprite);
    EXPECT_TRUE(castle->AnimationCastle->isPlaying()) << "the hit shake plays";
  }
}

TEST_F(CastleTest, MissingPictureRecordLeavesThePicture) {
  ASSERT_NE(ResourceManager::Instance()->CastleData(), nullptr);
  // Both containers are emptied, so the record can be found neither by walking the list nor by
  // key.
  ResourceManager::Instance()->CastleData()->list.clear();
  ResourceManager::Instance()->CastleData()->dic.clear();
  EnterAndPlay();
  DungeonCastleData& record = *dungeon().GetCastle(eTeamType::Mine);
  record.StageHPMAX = 100;
  // With 10 of 100 health left the third picture would be due, so an unchanged sprite shows that
  // the lookup failed quietly and not that no change was wanted.
  record.StageHP = 10;
  const Sprite* before = castle->SpriteCastle->sprite();
  castle->OnRefreshHP();
  EXPECT_EQ(castle->SpriteCastle->sprite(), before);
}

TEST_F(CastleTest, TouchesDriveTheSlotsAndTheJoystick) {
  EnterAndPlay();
  SetMana(eTeamType::Mine, 10);
  DungeonShotController& right = SlotAt(1);
  Vector2 press{1.6f, -2.7f};
  PointerEventData down = Touch(press);
  castle->OnPointerDownRight(down);
  EXPECT_TRUE(view->shown);
  EXPECT_EQ(view->base, press);
  EXPECT_EQ(view->knob, press);

  // Past the full pull: the knob sits one unit from the base, opposite the launch.
  PointerEventData drag = Touch(press + Vector2{0, -3});
  castle->OnPointerDragRight(drag);
  EXPECT_NEAR((view->knob - view->base).Magnitude(), 1, 1e-5f);
  EXPECT_LT(view->knob.y, view->base.y);
  // The drag only notes the finger's point; the pull is worked out in the frame's update, so it is
  // read after a frame.
  Frames(1);
  Vector2 pull = right.shotController->direction;

  // A drag off every raycast target keeps the last point instead of the origin.
  PointerEventData lost = Touch({}, false);
  // The pull is compared right after the event, and the following frame then works it out again
  // from the kept point. The launch below must still carry the same value, which covers that
  // second step.
  castle->OnPointerDragRight(lost);
  EXPECT_EQ(right.shotController->direction, pull);
  Frames(1);

  PointerEventData up = Touch(press + Vector2{0, -3});
  castle->OnPointerUpRight(up);
  EXPECT_FALSE(view->shown);
  const Heard* shot = LastGame("CharacterShot");
  ASSERT_NE(shot, nullptr);
  // The items come in the order card, actor, status, slot position, pull and destination. The
  // types in the cast have to match what the sender packed.
  const auto& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params);
  EXPECT_EQ(record.item1->Key, "Card_70002");
  EXPECT_NEAR(record.item4.x, 1.6f, 1e-4f);
  EXPECT_EQ(record.item5, pull);
  EXPECT_TRUE(right.IsEmpty());
  EXPECT_FALSE(SlotAt(0).IsEmpty()) << "the left slot is untouched";
}

TEST_F(CastleTest, RefusedPressShowsNoJoystickButTheReleaseHidesIt) {
  EnterAndPlay();
  // Emptying the slot is what makes the press be refused.
  SlotAt(0).OnExit();
  PointerEventData down = Touch({-1.6f, -2.7f});
  castle->OnPointerDownLeft(down);
  EXPECT_FALSE(view->shown);
  // Hides may have been counted before this point, so the check compares against the count taken
  // here and not against zero.
  int hides = view->hides;
  castle->OnPointerUpLeft(down);
  EXPECT_EQ(view->hides, hides + 1);
  EXPECT_FALSE(view->shown);
}

TEST_F(CastleTest, ScriptedTouchLaunchesThroughTheEventSystem) {
  EnterAndPlay();
  SetMana(eTeamType::Mine, 10);
  // Screen pixels (bottom-left origin) are 270 + 100 x, 480 + 100 y: the
  // right slot at (1.6, -2.7) is pixel (430, 210); the finger is pulled one
  // unit down over two frames, held, then lifted.
  InputScriptParseResult script = ParseInputScript(
      "1 press 430 210\n"
      "2 drag 430 160\n"
      "3 drag 430 110\n"
      "5 release 430 110\n");
  ASSERT_TRUE(script.errors.empty());
  engine.Service<InputState>().PlayScript(std::move(script.script));
  Frames(6);
  const Heard* shot = LastGame("CharacterShot");
  ASSERT_NE(shot, nullptr);
  const auto& record = *Cast<CardData*, GameActor*, PCStatus*, Vector3, Vector2, Vector2>(shot->params);
  EXPECT_EQ(record.item1->Key, "Card_70002");
  EXPECT_NEAR(record.item5.x, 0, 1e-3f);
  EXPECT_NEAR(record.item5.y, -4, 1e-3f) << "a one-unit drag pulls 4";
  EXPECT_NEAR(record.item6.x, 1.6f, 1e-3f);
  // The launch goes against the pull: a pull of (0, -4) from the slot at y = -2.7 ends at y = 1.3.
  EXPECT_NEAR(record.item6.y, -2.7f + 4, 1e-3f);
  EXPECT_EQ(CountUI("ShotControllEnter"), 1);
  EXPECT_TRUE(SlotAt(1).IsEmpty());
}

TEST_F(CastleTest, RenderedAimShowsTheLineAndTheMarkerAtTheDestination) {
  EnterAndPlay();
  SetMana(eTeamType::Mine, 1);  // drawn without the banner's slow-down
  DungeonShotController& right = SlotAt(1);
  PointerEventData down = Touch({1.6f, -2.7f});
  castle->OnPointerDownRight(down);
  PointerEventData drag = Touch({1.45f, -3.7f});
  castle->OnPointerDragRight(drag);
  Frames(2);
  castle->OnPointerDragRight(drag);
  engine.Step();
  const Framebuffer& frame = engine.Service<RenderSystem>().framebuffer();
  // The picture is saved for looking at only when the variable is set; no check depends on it.
  if (const char* dir = std::getenv("QM_UI_SHOTS")) frame.SavePng(std::string(dir) + "/aim_castle.png");

  const Camera& camera = *Camera::main();
  Vector2 dest = right.shotController->worldDestPosition;
  auto pixel = [&](Vector2 world) {
    Vector3 p = camera.WorldToScreenPoint({world.x, world.y, 0});
    // Screen points count y from the bottom and the framebuffer counts rows from the top, hence
    // the flip. The world origin is screen point (270, 480) and so row 960 - 1 - 480 = 479.
    return frame.GetPixel(int(std::lround(p.x)), frame.height() - 1 - int(std::lround(p.y)));
  };
  // Compares with the camera's clear colour set in SetUp, (24, 40, 32), within 5 a channel. The
  // two places have to change together.
  auto isBackground = [](Rgba8 c) { return std::abs(c.r - 24) < 6 && std::abs(c.g - 40) < 6 && std::abs(c.b - 32) < 6; };
  // The finger is (-0.15, -1) from the press. Four times that, reversed, is (0.6, 4), and added to
  // the slot at (1.6, -2.7) it gives (2.2, 1.3).
  ASSERT_NEAR(dest.x, 2.2f, 0.01f);
  ASSERT_NEAR(dest.y, 1.3f, 0.01f);
  // The marker (pale body, red ring) covers the destination's screen point.
  int marked = 0;
  // A grid of 5 x 5 points, 0.08 units or 8 pixels apart, reaches 16 pixels to each side of the
  // destination. Red above 180 fits both the pale body and the red ring.
  for (int dx = -2; dx <= 2; ++dx)
    for (int dy = -2; dy <= 2; ++dy) {
      Rgba8 c = pixel(dest + Vector2{0.08f * float(dx), 0.08f * float(dy)});
      if (!isBackground(c) && c.r > 180) ++marked;
    }
  EXPECT_GE(marked, 20) << "of 25 points round the destination";
  // Somewhere on the dashed line between the slot and the destination.
  Vector2 slot{1.6f, -2.7f};
  int lit = 0;
  for (int i = 1; i < 20; ++i) {
    // The 19 samples run from 0.33 to 0.87 of the way, clear of the card in the slot and of the
    // marker at the end. Samples that fall in the gaps between dashes are not lit, so only more
    // than 4 are asked for.
    Vector2 at = slot + (dest - slot) * (0.3f + 0.03f * float(i));
    Rgba8 c = pixel(at);
    if (!isBackground(c) && c.r > 200 && c.g > 200 && c.b > 200) ++lit;
  }
  EXPECT_GT(lit, 4) << "dashes of the aim line";
  EXPECT_TRUE(isBackground(pixel({-2, 3}))) << "nothing drawn elsewhere";
}

}  // namespace
}  // namespace qm::testing

namespace qm::testing {
namespace {

TEST_F(CastleTest, CardWhoseActorCannotBeMadeHoldsItsSlotWhileTheOtherPlays) {
  // This has to happen before the castle is entered, because entry is when the slot asks for its
  // actor.
  PoolManager::ActorPool()->SpawnDic.erase("Skill");  // no skill actors to be had
  dungeon().SetDungeonCard(eTeamType::Mine, 0, game().GetCardData("Card_70020"));
  EnterAndPlay();
  SetMana(eTeamType::Mine, 10);
  DungeonShotController& left = SlotAt(0);
  EXPECT_EQ(left.CardData, game().GetCardData("Card_70020"));
  EXPECT_FALSE(left.shotController->IsShotActor());
  PointerEventData down = Touch({-1.6f, -2.7f});
  castle->OnPointerDownLeft(down);
  EXPECT_FALSE(view->shown);
  PointerEventData drag = Touch({-1.6f, -3.7f});
  // The drag and release still arrive after the refused press, as they would from a real finger,
  // and must neither launch the card nor empty the slot.
  castle->OnPointerDragLeft(drag);
  castle->OnPointerUpLeft(drag);
  EXPECT_EQ(LastGame("SkillShot"), nullptr);
  EXPECT_FALSE(left.IsEmpty());

  PointerEventData rightDown = Touch({1.6f, -2.7f});
  castle->OnPointerDownRight(rightDown);
  PointerEventData rightDrag = Touch({1.6f, -3.7f});
  castle->OnPointerDragRight(rightDrag);
  Frames(1);
  castle->OnPointerUpRight(rightDrag);
  EXPECT_NE(LastGame("CharacterShot"), nullptr);
}

// A finger dragged down over the screen-drawn display (its slot panels catch
// touches, and their hits are in screen pixels) still aims at the field
// point under it, seen through the field canvas's camera.
TEST_F(CastleTest, ADragOverTheScreenDrawnDisplayAimsAtTheFieldPointUnderTheFinger) {
  EnterAndPlay();
  SetMana(eTeamType::Mine, 10);
  DungeonShotController& right = SlotAt(1);
  Vector2 press{1.6f, -2.7f};
  PointerEventData down = Touch(press);
  castle->OnPointerDownRight(down);
  Vector2 under = press + Vector2{0, -1.5f};
  PointerEventData field = Touch(under);
  castle->OnPointerDragRight(field);
  Frames(1);
  // The pull from a plain field hit at this point is the reference for the same finger seen
  // through the display.
  Vector2 wanted = right.shotController->direction;

  Canvas& overlay = engine.world().CreateObject("Display").AddComponent<Canvas>();
  PointerEventData over = Touch({}, false);
  // The field point (1.6, -4.2) is pixel (270 + 160, 480 - 420) = (430, 60).
  over.position = {270 + under.x * 100, 480 + under.y * 100};  // 100 pixels a unit, centred
  over.pointerCurrentRaycast.gameObject = &overlay.gameObject();
  over.pointerCurrentRaycast.canvas = &overlay;
  // The hit on the display reports those pixels as its world position. Taken as a field point,
  // (430, 60) would lie far up and to the right and turn the pull round.
  over.pointerCurrentRaycast.worldPosition = {over.position.x, over.position.y, 0};
  castle->OnPointerDragRight(over);
  Frames(1);
  EXPECT_NEAR(right.shotController->direction.x, wanted.x, 1e-3f);
  EXPECT_NEAR(right.shotController->direction.y, wanted.y, 1e-3f);
  castle->OnPointerUpRight(over);
}

}  // namespace
}  // namespace qm::testing
