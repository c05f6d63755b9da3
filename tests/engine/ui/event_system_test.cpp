// Pointer events: the topmost raycast target takes them (by canvas order,
// then drawing order), they bubble to the nearest handler, canvas groups
// block or let them through, drags go to scroll views and cancel clicks, and
// event triggers can be copied and fired with a made-up event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_utility.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_test_support.h"

namespace qm {
namespace {

struct Clicks {
  std::vector<std::string> log;
  void Watch(Button& b) {
    std::string name = b.gameObject().name();
    b.onClick().AddListener([this, name] { log.push_back(name + ":click"); });
    b.onPress().AddListener([this, name] { log.push_back(name + ":press"); });
    b.onRelease().AddListener([this, name] { log.push_back(name + ":release"); });
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }
};

Button& MakeButton(test::UiWorld& w, const std::string& name, Transform& parent, Vector2 pos, Vector2 size) {
  RectTransform& rt = w.MakeRect(name, parent, pos, size);
  rt.gameObject().AddComponent<Image>();
  return rt.gameObject().AddComponent<Button>();
}

using Log = std::vector<std::string>;

TEST(EventSystem, ClickReachesOnlyTheTopmostButton) {
  test::UiWorld w;
  // Created first but sorted above: sorting order beats creation order.
  RectTransform& top = w.MakeCanvas("Popup", 5);
  RectTransform& base = w.MakeCanvas("Screen", 0);
  Clicks clicks;
  // Screen centre is (270, 480). A: x 170..370; B overlaps its right half: x 270..470.
  Button& a = MakeButton(w, "A", base, {0, 0}, {200, 100});
  Button& b = MakeButton(w, "B", base, {100, 0}, {200, 100});
  Button& c = MakeButton(w, "C", top, {-80, 0}, {20, 20});
  for (Button* x : {&a, &b, &c}) clicks.Watch(*x);

  w.Tap(320, 480);  // A and B overlap; B is drawn later
  EXPECT_EQ(clicks.Take(), (Log{"B:press", "B:release", "B:click"}));
  w.Tap(230, 480);  // A alone
  EXPECT_EQ(clicks.Take(), (Log{"A:press", "A:release", "A:click"}));
  w.Tap(190, 480);  // C's canvas sorts above A's
  EXPECT_EQ(clicks.Take(), (Log{"C:press", "C:release", "C:click"}));
  w.Tap(20, 20);  // nothing there
  EXPECT_TRUE(clicks.Take().empty());
}

TEST(EventSystem, EventsBubbleToTheNearestHandlerAndForeignGraphicsBlock) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  Clicks clicks;
  Button& button = MakeButton(w, "Button", canvas, {0, 0}, {200, 100});
  clicks.Watch(button);
  // A label inside the button is hit first and hands the click up.
  RectTransform& caption = w.MakeRect("Caption", button.transform(), {0, 0}, {100, 40});
  caption.gameObject().AddComponent<Label>().SetText("OK");
  w.Tap(270, 480);
  EXPECT_EQ(clicks.Take(), (Log{"Button:press", "Button:release", "Button:click"}));

  // A picture drawn over the button (not inside it) catches the pointer.
  RectTransform& cover = w.MakeRect("Cover", canvas, {50, 0}, {100, 100});
  Image& coverImage = cover.gameObject().AddComponent<Image>();
  w.Tap(300, 480);
  EXPECT_TRUE(clicks.Take().empty());
  // ... until it stops being a raycast target.
  coverImage.SetRaycastTarget(false);
  w.Tap(300, 480);
  EXPECT_EQ(clicks.Take(), (Log{"Button:press", "Button:release", "Button:click"}));

  // Released elsewhere: press and release, but no click.
  w.Press(270, 480);
  w.engine.Step();
  w.Release(20, 20);
  w.engine.Step();
  EXPECT_EQ(clicks.Take(), (Log{"Button:press", "Button:release"}));
}

TEST(EventSystem, CanvasGroupsBlockOrLetThePointerThrough) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  Clicks clicks;
  Button& below = MakeButton(w, "Below", canvas, {0, 0}, {200, 200});
  clicks.Watch(below);
  RectTransform& panel = w.MakeRect("Panel", canvas, {0, 0}, {300, 300});
  CanvasGroup& group = panel.gameObject().AddComponent<CanvasGroup>();
  Button& above = MakeButton(w, "Above", panel, {0, 0}, {100, 100});
  clicks.Watch(above);

  w.Tap(270, 480);
  EXPECT_EQ(clicks.Take(), (Log{"Above:press", "Above:release", "Above:click"}));

  // Not interactable: the button still catches the pointer, so nothing below reacts.
  group.SetInteractable(false);
  w.engine.Step();
  EXPECT_FALSE(above.IsInteractable());
  w.Tap(270, 480);
  EXPECT_TRUE(clicks.Take().empty());
  EXPECT_EQ(above.targetGraphic()->transitionTint(), above.colors().disabledColor);

  // A group inside that ignores its parents is interactable again.
  RectTransform& island = w.MakeRect("Island", panel, {0, 0}, {40, 40});
  CanvasGroup& islandGroup = island.gameObject().AddComponent<CanvasGroup>();
  islandGroup.SetIgnoreParentGroups(true);
  Button& inner = MakeButton(w, "Inner", island, {0, 0}, {40, 40});
  clicks.Watch(inner);
  w.Tap(270, 480);
  EXPECT_EQ(clicks.Take(), (Log{"Inner:press", "Inner:release", "Inner:click"}));
  islandGroup.SetIgnoreParentGroups(false);

  // Not blocking raycasts: the pointer goes through the whole panel.
  group.SetBlocksRaycasts(false);
  w.Tap(270, 480);
  EXPECT_EQ(clicks.Take(), (Log{"Below:press", "Below:release", "Below:click"}));

  // A blocking overlay over everything (a popup's dimmer) stops it again.
  RectTransform& dimmer = w.MakeRect("Dimmer", canvas, {0, 0}, {540, 960});
  dimmer.gameObject().AddComponent<Image>().SetColor({0, 0, 0, 0.5f});
  w.Tap(270, 480);
  EXPECT_TRUE(clicks.Take().empty());
  EXPECT_TRUE(w.engine.Service<EventSystem>().IsPointerOverGameObject());
}

TEST(EventSystem, DragPastTheThresholdGoesToTheScrollViewAndCancelsTheClick) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  RectTransform& view = w.MakeRect("View", canvas, {0, 0}, {300, 300});
  view.gameObject().AddComponent<Image>();
  ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll.SetHorizontal(false);
  RectTransform& content = w.MakeRect("Content", view, {0, 0}, {300, 900}, {0.5f, 1}, {0.5f, 1});
  scroll.SetContent(&content);
  Clicks clicks;
  RectTransform& row = w.MakeRect("Row", content, {0, -50}, {300, 100}, {0.5f, 1});
  row.gameObject().AddComponent<Image>();
  Button& button = row.gameObject().AddComponent<Button>();
  clicks.Watch(button);
  EventSystem& events = w.engine.Service<EventSystem>();
  ASSERT_EQ(events.dragThreshold(), 10);

  // Under the threshold: still a click.
  w.Press(270, 580);
  w.engine.Step();
  w.Drag(270, 585);
  w.engine.Step();
  w.Release(270, 585);
  w.engine.Step();
  EXPECT_EQ(clicks.Take(), (Log{"Row:press", "Row:release", "Row:click"}));
  EXPECT_FLOAT_EQ(content.anchoredPosition().y, 0);

  // Past it: the button lets go, the content follows the pointer, no click.
  w.Press(270, 580);
  w.engine.Step();
  w.Drag(270, 600);  // starts the drag (20 px)
  w.engine.Step();
  EXPECT_TRUE(scroll.isDragging());
  w.Drag(270, 680);
  w.engine.Step();
  EXPECT_NEAR(content.anchoredPosition().y, 80, 0.01);  // from where the drag began
  w.Release(270, 680);
  w.engine.Step();
  EXPECT_EQ(clicks.Take(), (Log{"Row:press", "Row:release"}));
  EXPECT_FALSE(scroll.isDragging());
}

TEST(EventTrigger, TakesOnlyItsEventsAndItsEntriesCanBeCopiedAndInvoked) {
  test::UiWorld w;
  RectTransform& canvas = w.MakeCanvas();
  Clicks clicks;
  Button& button = MakeButton(w, "Button", canvas, {0, 0}, {200, 200});
  clicks.Watch(button);
  RectTransform& spot = w.MakeRect("Spot", button.transform(), {0, 0}, {50, 50});
  spot.gameObject().AddComponent<Image>();
  EventTrigger& trigger = spot.gameObject().AddComponent<EventTrigger>();
  std::vector<std::string> seen;
  trigger.Add(UiEventType::PointerDown, [&](PointerEventData& d) { seen.push_back("down@" + std::to_string(int(d.position.x))); });

  // The trigger takes the press; the click it has no entry for goes on to the button.
  w.Tap(270, 480);
  EXPECT_EQ(seen, (std::vector<std::string>{"down@270"}));
  EXPECT_EQ(clicks.Take(), (Log{"Button:click"}));

  // A tutorial copies the entries and fires them later with a made-up event.
  std::vector<EventTrigger::Entry> copied = trigger.triggers();
  PointerEventData fake;
  fake.position = {1, 2};
  for (const auto& e : copied) e.Invoke(fake);
  EXPECT_EQ(seen.back(), "down@1");
  trigger.Invoke(UiEventType::PointerDown, fake);
  EXPECT_EQ(seen.size(), 3u);
}

TEST(EventSystem, WorldSpaceCatcherReportsTheWorldPointUnderThePointer) {
  test::UiWorld w(540, 960);
  GameObject& camObj = w.engine.world().CreateObject("Main Camera");
  camObj.SetTag("MainCamera");
  camObj.transform().SetPosition({0, 0, -10});
  Camera& camera = camObj.AddComponent<Camera>();
  camera.SetOrthographicSize(5);  // 96 pixels per unit on a 960-pixel screen

  GameObject& field = w.engine.world().CreateObject("Field", nullptr, std::make_unique<RectTransform>());
  Canvas& canvas = field.AddComponent<Canvas>();
  canvas.SetRenderMode(CanvasRenderMode::WorldSpace);
  // World units from here on: the canvas covers the camera's view.
  auto& rt = static_cast<RectTransform&>(field.transform());
  rt.SetLocalScale({1, 1, 1});
  rt.SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {5.625f, 10});
  RectTransform& panel = w.MakeRect("SlotPanel", rt, {0, 0}, {5.625f, 10});
  panel.gameObject().AddComponent<Image>().SetColor(Color::Clear());
  EventTrigger& trigger = panel.gameObject().AddComponent<EventTrigger>();
  std::vector<Vector3> points;
  auto record = [&](PointerEventData& d) { points.push_back(d.worldPosition()); };
  trigger.Add(UiEventType::PointerDown, record);
  trigger.Add(UiEventType::Drag, record);
  trigger.Add(UiEventType::PointerUp, record);

  w.Press(270 + 96, 480);
  w.engine.Step();
  w.Drag(270, 480 - 192);
  w.engine.Step();
  w.Release(270, 480 - 192);
  w.engine.Step();
  ASSERT_EQ(points.size(), 3u);
  EXPECT_NEAR(points[0].x, 1, 1e-3);
  EXPECT_NEAR(points[0].y, 0, 1e-3);
  EXPECT_NEAR(points[1].x, 0, 1e-3);
  EXPECT_NEAR(points[1].y, -2, 1e-3);
  EXPECT_NEAR(points[2].y, -2, 1e-3);
  EXPECT_TRUE(w.engine.Service<EventSystem>().IsPointerOverGameObject());
}

TEST(EventSystem, SeesThisFramesInputEvenWhenAddedBeforeTheInputState) {
  Engine engine(test::UiWorld::MakeConfig(540, 960));
  // Added first on purpose: it brings in the input state ahead of itself.
  engine.Service<EventSystem>();
  InstallUi(engine);
  GameObject& canvasObj = engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  canvasObj.AddComponent<Canvas>();
  GameObject& obj = engine.world().CreateObject("Button", &canvasObj.transform(), std::make_unique<RectTransform>());
  obj.AddComponent<Image>();
  Button& button = obj.AddComponent<Button>();
  engine.Step();
  engine.Service<InputState>().QueuePointer(PointerAction::Press, 270, 480);
  engine.Step();
  EXPECT_TRUE(button.isPressed());  // the same frame the press was applied
}

TEST(RectUtility, ScreenPointsMapIntoRectanglesThroughTheCanvasScale) {
  test::UiWorld w(540, 960);
  GameObject& obj = w.engine.world().CreateObject("Canvas", nullptr, std::make_unique<RectTransform>());
  obj.AddComponent<CanvasScaler>();  // 1080 x 1920 reference: half scale
  obj.AddComponent<Canvas>();
  w.engine.Step();
  RectTransform& box = w.MakeRect("Box", obj.transform(), {100, 200}, {200, 100});
  Vector2 local;
  ASSERT_TRUE(ScreenPointToLocalPointInRectangle(box, {270 + 50, 480 + 100}, local));
  EXPECT_NEAR(local.x, 0, 1e-3);  // screen (320, 580) is the box's centre in canvas units
  EXPECT_NEAR(local.y, 0, 1e-3);
  EXPECT_TRUE(RectangleContainsScreenPoint(box, {270 + 50 + 49, 480 + 100}));
  EXPECT_FALSE(RectangleContainsScreenPoint(box, {270 + 50 + 51, 480 + 100}));
}

}  // namespace
}  // namespace qm
