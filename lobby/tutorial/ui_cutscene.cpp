/*
 * Draws what a tutorial row asks for: a spotlight with a pointing finger, a drag hint, a system
 * text and two talk boxes, all held by one overlay. LoadFields keeps the template's paths and
 * Awake turns them into references, so it must run first. A page then calls OnEnter, or
 * OnFocusLocation for a bare location, on the parts its row uses. The spotlight covers its target
 * and replays the target's click itself, and taps report back through UIStateManager messages. The
 * row is held by pointer, so it must outlive its showing.
 */
#include "lobby/tutorial/ui_cutscene.h"

#include "app/localize_manager.h"
#include "app/resolution_manager.h"
#include "app/resource_manager.h"
#include "data/table_progress.h"
#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/utf8.h"
#include "engine/input/input_state.h"
#include "engine/render/camera.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/pointer_event.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_utility.h"
#include "foundation/event_name.h"
#include "foundation/text_lookup.h"
#include "ui/tutorial_focus_object.h"
#include "ui/tutorial_manager.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"
#include "ui/zv_button.h"

namespace qm {

namespace {

bool Has(int flags, eTutorialFocusFlag flag) { return (flags & int(flag)) != 0; }

TweenSystem& Tweens() { return Engine::Get().Service<TweenSystem>(); }

// Whole UTF-8 characters, so the writing never shows half a letter.
std::vector<std::string> SplitCharacters(const std::string& text) {
  std::vector<std::string> out;
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  for (size_t i = 0; i < text.size();) {
    size_t n = Utf8SequenceLength(bytes + i, text.size() - i);
    // A length of 0 would never advance the loop, so such a byte becomes a piece of its own. A
    // text of "a" and "é" is three bytes long but gives two pieces.
    if (n == 0) n = 1;
    out.emplace_back(text.substr(i, n));
    i += n;
  }
  return out;
}

// A page's text; one the tables lack shows as the lookup's marker and is
// reported once.
std::string PageText(const std::string& key, const TableTutorialData& row) {
  std::string text = LocalizeManager::Localize(key);
  if (text == TextLookup::NotFound(key))
    Log::WarnOnce("tutorial.text." + key, "Tutorial " + row.Key + ": no text \"" + key + "\"");
  return text;
}

}  // namespace

// ---------------------------------------------------------------- focus

bool UICutsceneFocus::LoadFields(const Fields& fields) {
  // Each index here is the one Awake binds from; the widgets below pair their paths the same way,
  // so both places must change together.
  paths_[0] = fields.String("RectButton");
  paths_[1] = fields.String("RectSpot");
  paths_[2] = fields.String("RectFinger");
  paths_[3] = fields.String("RectImageFinger");
  return fields.ok();
}

void UICutsceneFocus::Awake() {
  RectButton = BindPath<RectTransform>(*this, paths_[0], "RectButton");
  RectSpot = BindPath<RectTransform>(*this, paths_[1], "RectSpot");
  RectFinger = BindPath<RectTransform>(*this, paths_[2], "RectFinger");
  RectImageFinger = BindPath<RectTransform>(*this, paths_[3], "RectImageFinger");
  // The catcher is in this widget's own tree and dies with it.
  if (RectTransform* rect = RectButton.Get())
    if (Button* button = rect->gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { OnFocusClick(); });
}

// Puts back everything one row may have changed: the copied clicks, the finger, the margin and the
// message, which a tap uses up. Target, row and visibility stay as they are, so callers enter the
// new focus afterwards.
void UICutsceneFocus::Initialize() {
  onEvent = nullptr;
  isCopyButtonEvent = true;
  isFingerActive = true;
  buttonMsg.clear();
  triggerEventList.clear();
  SetSpaceSize(50, 50);
  eventMessage = std::string(EventName::OnFocusComplete);
}

void UICutsceneFocus::SetActive(bool on) { gameObject().SetActive(on); }

bool UICutsceneFocus::OnEnter(const TableTutorialData& row) {
  Row = &row;
  TutorialFocusObject* marker = TutorialManager::GetFocusObject(row.focus_object_key);
  // On failure the previous target and its spot are left alone, and the caller decides whether the
  // tutorial can go on.
  if (!marker) return false;
  FocusObject = Ref<TutorialFocusObject>(marker);
  SetActive(true);
  GoFocus = Ref<Transform>(&marker->transform());
  OnStartFocus(marker->FocusType);
  return true;
}

// Focuses a transform that has no marker, so the caller supplies the type flags. Row keeps its
// earlier value and still decides whether the spot's animation restarts.
void UICutsceneFocus::OnEnter(Transform& target, int focusType) {
  SetActive(true);
  GoFocus = Ref<Transform>(&target);
  OnStartFocus(focusType);
}

// The object flag alone places the spot and copies nothing, so this may be called again and again
// on the same target.
void UICutsceneFocus::OnObjectFocus() { OnStartFocus(int(eTutorialFocusFlag::Object)); }

// The type is a set of flags, so more than one branch can run. A later branch replaces onEvent,
// while trigger callbacks are added to the list; a new target therefore needs Initialize first.
void UICutsceneFocus::OnStartFocus(int focusType) {
  Transform* target = GoFocus.Get();
  if (!target) return;
  auto* button = target->gameObject().GetComponent<ButtonEx>();
  if (Has(focusType, eTutorialFocusFlag::Object)) PlaceSpotOnTarget();
  if (Has(focusType, eTutorialFocusFlag::Button)) {
    PlaceSpotOnTarget();
    // A button that cannot be pressed right now is spotlighted but not copied: a tap on it sends
    // the focus message without clicking anything.
    if (button && isCopyButtonEvent && button->interactable()) {
      // The lambda holds its own copy of the click event instead of a pointer to the button, so it
      // does not depend on the button still existing at the tap.
      onEvent = [clicks = button->onClick()] { clicks.Invoke(); };
      if (!button->msg.empty()) buttonMsg = button->msg;
    }
  }
  if (Has(focusType, eTutorialFocusFlag::Camera)) {
    PlaceSpotOnTarget();
    // Unlike the branch above, this one copies the click even from a button that is not
    // interactable, and it takes no button message.
    if (button && isCopyButtonEvent) onEvent = [clicks = button->onClick()] { clicks.Invoke(); };
  }
  if (Has(focusType, eTutorialFocusFlag::EventTrigger)) {
    PlaceSpotOnTarget();
    // Callbacks of every entry are taken, whatever event each entry was set up for; a tap on the
    // spotlight runs them all.
    if (auto* trigger = target->gameObject().GetComponent<EventTrigger>(); trigger && isCopyButtonEvent)
      for (const EventTrigger::Entry& entry : trigger->triggers())
        for (const EventTrigger::Callback& callback : entry.callbacks) triggerEventList.push_back(callback);
  }
}

void UICutsceneFocus::PlaceSpotOnTarget() {
  auto* rect = dynamic_cast<RectTransform*>(GoFocus.Get());
  // A target that is not a UI rectangle has no size to show, so the spot stays where it was.
  if (!rect) return;
  // Anchored positions are relative to the parent, so the target is converted into the space of
  // the spot's parent. Without a spot the widget's own space stands in.
  const Transform* space = RectSpot.Get() ? RectSpot->parent() : nullptr;
  if (!space) space = &transform();
  const Canvas* canvas = CanvasOf(*rect);
  if (canvas && canvas->renderMode() == CanvasRenderMode::WorldSpace) {
    // A target on the field: its corners as the camera shows them, in the overlay's units.
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (const Vector3& corner : rect->GetWorldCorners()) {
      const Vector2 local = ScreenToLocalPoint(*space, WorldToScreenPoint(*rect, corner));
      lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
      hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
    }
    // The box around the projected corners becomes the spot. Corners running from (10, 20) to
    // (110, 70) give a centre of (60, 45) and a size of 100 by 50.
    DrawSpot((lo + hi) * 0.5f, hi - lo);
    return;
  }
  // No camera is involved here: the position goes through the transforms, and the rectangle's size
  // is used as it is.
  const Vector3 local = space->InverseTransformPoint(rect->position());
  DrawSpot({local.x, local.y}, rect->size());
}

bool UICutsceneFocus::SpotAnimationFromStart() const { return Row && Row->is_spotlight_animation; }

void UICutsceneFocus::DrawSpot(Vector2 p, Vector2 s) {
  // The margin is added once to the whole size, not to each side: 200 by 80 with margins of 50
  // becomes 250 by 130.
  const Vector2 size{s.x + focusSpaceWidth, s.y + focusSpaceHeight};
  spotPosition_ = p;
  spotSize_ = size;
  // The tap catcher and the visible spot get the same rectangle, so the area that reacts is the
  // area that is shown.
  for (RectTransform* rect : {RectButton.Get(), RectSpot.Get()}) {
    if (!rect) continue;
    rect->SetAnchoredPosition(p);
    rect->SetSizeDelta(size);
  }
  if (RectTransform* spot = RectSpot.Get()) {
    // A soft breathing of the hole's rim; a new row may start it over.
    if (SpotAnimationFromStart() || !spotTween_.IsActive()) {
      // The old tween is ended first, or two would write the same scale.
      spotTween_.Kill();
      spot->SetLocalScale({1.15f, 1.15f, 1});
      spotTween_ = Tweens().Scale(*spot, Vector3{1, 1, 1}, 0.35f).SetEase(Ease::OutCubic).SetUnscaledTime(true);
    }
  }
  RectTransform* finger = RectFinger.Get();
  if (!finger) return;
  finger->gameObject().SetActive(isFingerActive);
  if (!isFingerActive) return;
  finger->SetAnchoredPosition(p);
  finger->SetSizeDelta(size);
  // Where the fingertip would land if not mirrored: half the size to the right of the spot's
  // centre and half below it, plus the fixed offset. For a size of 250 by 130 that is 125 right
  // and 65 down. The result is compared with half the resolution, as positions count from the
  // middle of the screen.
  const Vector2 tip = finger->anchoredPosition() + Vector2{kFingerTip.x + 0.5f * size.x, kFingerTip.y - 0.5f * size.y};
  const Vector2 resolution = ResolutionManager::Instance().CurrentResolution;
  // Mirrored rather than pushed off the screen.
  finger->SetLocalScale({tip.x > 0.5f * resolution.x ? -1.f : 1.f, tip.y < -0.5f * resolution.y ? -1.f : 1.f, 1});
  if (RectTransform* image = RectImageFinger.Get()) {
    fingerTween_.Kill();
    const Vector2 rest = image->anchoredPosition();
    image->SetAnchoredPosition(rest + Vector2{24, -24});
    fingerTween_ = Tweens()
                       .To<Vector2>(*image, [image] { return image->anchoredPosition(); },
                                    [image](Vector2 v) { image->SetAnchoredPosition(v); }, rest, 0.45f)
                       .SetLoops(-1, LoopType::Yoyo)
                       .SetUnscaledTime(true);
  }
}

void UICutsceneFocus::OnFocusLocation(const TableTutorialData& row) {
  Row = &row;
  const ResolutionManager& res = ResolutionManager::Instance();
  // Scales table units up on screens narrower than the standard width and never down. A standard
  // width of 1600 on a current 1200 gives 1.33, so an x of 300 becomes 400; on 2000 the ratio of
  // 0.8 is raised to 1. A width of 0 also gives 1 instead of a division by zero.
  const float k = res.CurrentResolution.x > 0 ? std::max(1.f, res.StarndardResolution.x / res.CurrentResolution.x) : 1.f;
  DrawSpot(row.focus_position * k, row.focus_size * k);
}

bool UICutsceneFocus::IsFingerShown() const {
  // Tests the finger's and the widget's own flags only; a hidden parent does not count.
  return RectFinger.Get() && RectFinger->gameObject().activeSelf() && gameObject().activeSelf();
}

// A negative component tells that the finger is mirrored on that axis.
Vector3 UICutsceneFocus::FingerScale() const { return RectFinger.Get() ? RectFinger->localScale() : Vector3{1, 1, 1}; }

void UICutsceneFocus::OnFocusClick() {
  // The target's own click comes first and the tutorial's message last, so the target has acted by
  // the time the page is asked to move on.
  if (onEvent) onEvent();
  if (!triggerEventList.empty()) {
    // Copied so a callback that refocuses cannot pull the list from under the loop.
    std::vector<EventTrigger::Callback> callbacks = triggerEventList;
    const Vector2 pointer = Engine::Get().Service<InputState>().pointerPosition();
    for (const EventTrigger::Callback& callback : callbacks) {
      PointerEventData data;
      data.position = pointer;
      data.pressPosition = pointer;
      // Without a main camera the callbacks still run, with the raycast part of the data left at
      // its defaults.
      if (Camera* camera = Camera::main()) {
        data.pointerCurrentRaycast.worldPosition = camera->ScreenToWorldPoint({pointer.x, pointer.y, 0});
        data.pointerCurrentRaycast.screenPosition = pointer;
        // The hit counts as on the focused target, which the copied callbacks belong to.
        if (Transform* target = GoFocus.Get()) {
          data.pointerCurrentRaycast.gameObject = &target->gameObject();
          data.pointerCurrentRaycast.handle = target->gameObject().handle();
        }
      }
      if (callback) callback(data);
    }
  }
  // Unlike the focus message below, this one is kept, so every further tap sends it again.
  if (!buttonMsg.empty()) UIStateManager::Send(buttonMsg);
  if (!eventMessage.empty()) {
    // Taken out before sending, for two reasons: a second tap on the same page sends nothing, and
    // a handler that sets up the next focus during the send does not get its new message wiped
    // afterwards.
    const std::string msg = std::move(eventMessage);
    eventMessage.clear();
    UIStateManager::Send(msg);
  }
}

// ---------------------------------------------------------------- drag hint

bool UICutsceneFocusDrag::LoadFields(const Fields& fields) {
  fingerPath_ = fields.String("RectFinger");
  return fields.ok();
}

void UICutsceneFocusDrag::Awake() { RectFinger = BindPath<RectTransform>(*this, fingerPath_, "RectFinger"); }

void UICutsceneFocusDrag::OnFocus(const TableTutorialData& row) {
  TutorialFocusObject* marker = TutorialManager::GetFocusObject(row.focus_object_key);
  // A missing marker only costs the hint; the page itself goes on, unlike a row that focuses an
  // object.
  if (!marker) {
    Log::WarnOnce("tutorial.drag." + row.focus_object_key,
                  "Tutorial " + row.Key + ": no marker \"" + row.focus_object_key + "\" for the drag hint");
    return;
  }
  gameObject().SetActive(true);
  RectTransform* finger = RectFinger.Get();
  if (!finger || !finger->parent()) return;
  // A UI marker's position is used as a screen point directly, while a marker in the world first
  // goes through the main camera.
  Vector3 screen = marker->transform().position();
  if (!dynamic_cast<RectTransform*>(&marker->transform()))
    if (Camera* camera = Camera::main()) screen = camera->WorldToScreenPoint(screen);
  const Vector2 local = ScreenToLocalPoint(*finger->parent(), {screen.x, screen.y});
  finger->SetLocalPosition({local.x, local.y, 0});
  // The old bob is stopped before its successor starts, so only one tween moves the finger.
  bobTween_.Kill();
  // The end point is worked out from the position just set, so the finger must be placed first.
  // From an anchored y of 100 it glides to -60 in 0.9 seconds, then jumps back and repeats, which
  // shows the drag in one direction only.
  bobTween_ = Tweens()
                  .To<Vector2>(*finger, [finger] { return finger->anchoredPosition(); },
                               [finger](Vector2 v) { finger->SetAnchoredPosition(v); },
                               finger->anchoredPosition() + Vector2{0, -160}, 0.9f)
                  .SetLoops(-1, LoopType::Restart)
                  .SetUnscaledTime(true);
}

// ---------------------------------------------------------------- system text

bool UICutsceneSystem::LoadFields(const Fields& fields) {
  textPath_ = fields.String("TextSystem");
  return fields.ok();
}

void UICutsceneSystem::Awake() {
  TextSystem = BindPath<Label>(*this, textPath_, "TextSystem");
  // The button sits on the widget's own object and is optional; without one the text has no tap to
  // finish it.
  if (auto* button = gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { OnTalkClick(); });
}

void UICutsceneSystem::OnEnter(const TableTutorialData& row) {
  if (Label* label = TextSystem.Get()) label->SetText(PageText(row.system_script_key, row));
  gameObject().SetActive(true);
}

// This text appears whole, so there is no writing to finish and the first tap moves on.
void UICutsceneSystem::OnTalkClick() { UIStateManager::Send(EventName::OnTalkComplete); }

// ---------------------------------------------------------------- talk box

bool UICutsceneTalk::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("AnimationTalkBox");
  paths_[1] = fields.String("TextTalk");
  paths_[2] = fields.String("ImageChar");
  paths_[3] = fields.String("ImageCharExpression");
  return fields.ok();
}

void UICutsceneTalk::Awake() {
  AnimationTalkBox = BindPath<Transform>(*this, paths_[0], "AnimationTalkBox");
  TextTalk = BindPath<Label>(*this, paths_[1], "TextTalk");
  ImageChar = BindPath<Image>(*this, paths_[2], "ImageChar");
  ImageCharExpression = BindPath<Image>(*this, paths_[3], "ImageCharExpression");
  if (auto* button = gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { OnTalkClick(); });
}

// The box can also be hidden without its own SetActive, and the writing must not go on unseen.
void UICutsceneTalk::OnDisable() { StopTasks(); }

// Both stop together because the end of the appear tween starts the writing.
void UICutsceneTalk::StopTasks() {
  Engine::Get().tasks().Stop(writing_);
  writing_ = {};
  appear_.Kill();
}

void UICutsceneTalk::OnEnter(const TableTutorialData& row, bool isEnter) {
  Row = &row;
  IsEnter = isEnter;
  SetImageCharExpression(row.script_object_expression);
  cachedText = PageText(row.script_key, row);
  // Set before the writer starts, because the writer's typing step ends as soon as it finds this
  // false.
  IsPrinting = true;
  // The whole text is set first; the writer blanks it in its first step and then types it out from
  // cachedText.
  if (Label* label = TextTalk.Get()) label->SetText(cachedText);
  SetActive(true);
  Transform* box = AnimationTalkBox.Get();
  if (row.is_talk_apper_animation) {
    // An earlier row's writer or tween would otherwise keep working on the box while it grows.
    StopTasks();
    // The box stays hidden while the widget grows from 0.6 to full size; the tween's end shows it
    // and begins the writing.
    if (box) box->gameObject().SetActive(false);
    transform().SetLocalScale({0.6f, 0.6f, 1});
    appear_ = Tweens().Scale(transform(), Vector3{1, 1, 1}, kAppearSeconds).SetEase(Ease::OutBack).OnComplete([this] {
      if (Transform* b = AnimationTalkBox.Get()) b->gameObject().SetActive(true);
      OnEnterAnimationComplete();
    });
  } else {
    if (box) box->gameObject().SetActive(true);
    // A box that is still growing keeps its tween; setting the scale here would fight with it.
    if (!appear_.IsActive()) transform().SetLocalScale({1, 1, 1});
    OnEnterAnimationComplete();
  }
}

void UICutsceneTalk::OnEnterAnimationComplete() {
  // Only one writer may run, or two would add characters to the same label.
  Engine::Get().tasks().Stop(writing_);
  const float duration = Row ? Row->duration : 0;
  // The steps are separate lambdas, so the characters and the position are shared between them
  // through pointers that live as long as the routine.
  auto chars = std::make_shared<std::vector<std::string>>();
  auto at = std::make_shared<size_t>(0);
  TaskOptions options;
  options.owner = &gameObject();
  writing_ = Engine::Get().tasks().Start(
      Routine{[this, chars] {
                if (Label* label = TextTalk.Get()) label->SetText("");
                *chars = SplitCharacters(cachedText);
                return Wait::Next();
              },
              [this, chars, at] {
                // One character a frame while the text is still being written.
                if (!IsPrinting || *at >= chars->size()) return Wait::Next();
                // Typing speed follows the frame rate: 60 characters take about a second at 60
                // frames a second. A tap clears IsPrinting, and the step then ends without adding
                // more.
                if (Label* label = TextTalk.Get()) label->SetText(label->text() + (*chars)[(*at)++]);
                return Wait::Frame().Again();
              },
              [duration] { return duration > 0 ? Wait::Seconds(duration) : Wait::Next(); },
              [this, duration] {
                IsPrinting = false;
                // With a duration the box acts as if it had been tapped once the wait is over.
                // Without one the routine just ends and the player's tap is awaited.
                if (duration > 0) OnTalkClick();
                return Wait::Done();
              }},
      options);
}

// One tap does both: it completes a text still being written and moves on, with no second tap
// needed.
void UICutsceneTalk::OnTalkClick() {
  OnComplteText();
  UIStateManager::Send(EventName::OnTalkComplete);
}

void UICutsceneTalk::OnComplteText() {
  // Without this the writer would go on adding to the full text: "Hello" tapped after "He" would
  // turn into "Hellol" on the next frame.
  IsPrinting = false;
  if (Label* label = TextTalk.Get()) label->SetText(cachedText);
}

// Swaps in another text and shows it whole; a writer that is still typing stops as it does for a
// tap.
void UICutsceneTalk::OnComplteText(std::string text) {
  cachedText = std::move(text);
  OnComplteText();
}

void UICutsceneTalk::SetImageChar(std::string_view sprite) {
  if (Image* image = ImageChar.Get()) image->SetSprite(ResourceManager::GetSprite(sprite));
}

void UICutsceneTalk::SetImageCharExpression(std::string_view sprite) {
  if (Image* image = ImageCharExpression.Get()) image->SetSprite(ResourceManager::GetSprite(sprite));
}

void UICutsceneTalk::SetActive(bool on) {
  // Showing the box does not start any writing; that is left to OnEnter.
  if (!on) StopTasks();
  gameObject().SetActive(on);
}

// ---------------------------------------------------------------- overlay

bool UITutorialOverlay::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("CutSceneTalkTop");
  paths_[1] = fields.String("CutSceneTalkBottom");
  paths_[2] = fields.String("CutSceneFocus");
  paths_[3] = fields.String("CutSceneSystem");
  paths_[4] = fields.String("CutSceneFocusDrag");
  return fields.ok();
}

void UITutorialOverlay::Awake() {
  CutSceneTalkTop = BindPath<UICutsceneTalk>(*this, paths_[0], "CutSceneTalkTop");
  CutSceneTalkBottom = BindPath<UICutsceneTalk>(*this, paths_[1], "CutSceneTalkBottom");
  CutSceneFocus = BindPath<UICutsceneFocus>(*this, paths_[2], "CutSceneFocus");
  CutSceneSystem = BindPath<UICutsceneSystem>(*this, paths_[3], "CutSceneSystem");
  CutSceneFocusDrag = BindPath<UICutsceneFocusDrag>(*this, paths_[4], "CutSceneFocusDrag");
}

// Hides the five parts but not the overlay itself, so the next row can switch on just what it
// needs. Parts the template lacks are passed over.
void UITutorialOverlay::OnExit() {
  if (UICutsceneTalk* talk = CutSceneTalkTop.Get()) talk->SetActive(false);
  if (UICutsceneTalk* talk = CutSceneTalkBottom.Get()) talk->SetActive(false);
  if (UICutsceneFocus* focus = CutSceneFocus.Get()) focus->SetActive(false);
  if (UICutsceneSystem* system = CutSceneSystem.Get()) system->gameObject().SetActive(false);
  if (UICutsceneFocusDrag* drag = CutSceneFocusDrag.Get()) drag->gameObject().SetActive(false);
}

// Switches the root only: the parts keep their own flags, so those left on are visible again when
// it is shown.
void UITutorialOverlay::SetShown(bool on) { gameObject().SetActive(on); }

bool UITutorialOverlay::IsShown() const { return gameObject().activeSelf(); }

// Looks for the overlay on the manager's tutorial view, then below it, and builds one only when
// asked. Callers must accept null, which also comes back when there is no manager, no view or no
// usable template.
UITutorialOverlay* FindTutorialOverlay(bool create) {
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UITutorialView* seam = manager ? manager->TutorialView.Get() : nullptr;
  if (!seam) return nullptr;
  if (auto* overlay = dynamic_cast<UITutorialOverlay*>(seam)) return overlay;
  // The search includes inactive objects, because an overlay that exists but is hidden must be
  // found and not built twice.
  if (auto* overlay = seam->gameObject().GetComponentInChildren<UITutorialOverlay>(true)) return overlay;
  if (!create) return nullptr;
  Resources* resources = Engine::Get().FindService<Resources>();
  // Made as a child of the view, which is where the search above finds it on later calls.
  GameObject* made = resources ? resources->Instantiate(std::string(kTutorialOverlayTemplate), &seam->transform()) : nullptr;
  auto* overlay = made ? made->GetComponent<UITutorialOverlay>() : nullptr;
  if (!overlay) {
    Log::WarnOnce("tutorial.overlay", "The tutorial overlay template " + std::string(kTutorialOverlayTemplate) +
                                           " is missing; tutorials run without their overlay");
    return nullptr;
  }
  // A new overlay starts with every part and itself hidden, so whoever asked for it must call
  // SetShown before a page can be seen.
  overlay->OnExit();
  overlay->SetShown(false);
  return overlay;
}

// Never builds an overlay by request; null means either the overlay or its focus part is absent.
UICutsceneFocus* FindTutorialFocus() {
  UITutorialOverlay* view = FindTutorialOverlay();
  return view ? view->CutSceneFocus.Get() : nullptr;
}

}  // namespace qm
