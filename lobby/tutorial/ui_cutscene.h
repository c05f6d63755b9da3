// The tutorial overlay's five widgets: the talk boxes (top and bottom), the
// system-text box, the focus overlay (a dimmed screen with a spotlight hole,
// a click catcher over the hole and a pointing finger that passes the tap on
// to what it points at) and the drag hint over a battlefield object. The
// overlay view holding them lives in the persistent scene for the whole run.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/ui_event.h"
#include "ui/ui_scene_views.h"

namespace qm {

class Label;
class Image;
class RectTransform;
class Transform;
class TutorialFocusObject;
struct TableTutorialData;

class UICutsceneFocus : public Component {
 public:
  static constexpr Vector2 kFingerTip{264, -240};  // from the finger's place to its tip, before the half size

  const TableTutorialData* Row = nullptr;  // the row last given to OnEnter(row)
  Ref<Transform> GoFocus;
  Ref<TutorialFocusObject> FocusObject;
  Ref<RectTransform> RectButton, RectSpot, RectFinger, RectImageFinger;
  // The target's click actions, copied when it was focused.
  std::function<void()> onEvent;
  std::vector<EventTrigger::Callback> triggerEventList;
  std::string buttonMsg;
  // Sent once on the next click; empty once sent or dropped.
  std::string eventMessage;
  bool isCopyButtonEvent = true, isFingerActive = true;
  float focusSpaceWidth = 50, focusSpaceHeight = 50;

  void Initialize();
  void SetSpaceSize(float width, float height) { focusSpaceWidth = width, focusSpaceHeight = height; }
  // False (nothing shown) when no marker is registered under the row's key.
  bool OnEnter(const TableTutorialData& row);
  void OnEnter(Transform& target, int focusType);
  void OnFocusLocation(const TableTutorialData& row);
  void OnFocusClick();
  void SetEventMessage(std::string msg) { eventMessage = std::move(msg); }
  void SetFingerActive(bool on) { isFingerActive = on; }
  void IsCopyButtonEvent(bool on) { isCopyButtonEvent = on; }
  void SetActive(bool on);
  void OnObjectFocus();

  // Where the spotlight was drawn last, in the overlay's local units.
  Vector2 SpotPosition() const { return spotPosition_; }
  Vector2 SpotSize() const { return spotSize_; }
  bool IsFingerShown() const;
  Vector3 FingerScale() const;

  // "RectButton", "RectSpot", "RectFinger", "RectImageFinger": paths.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnStartFocus(int focusType);
  void PlaceSpotOnTarget();
  void DrawSpot(Vector2 position, Vector2 size);
  bool SpotAnimationFromStart() const;

  std::string paths_[4];
  Vector2 spotPosition_, spotSize_;
  Tween spotTween_, fingerTween_;
};

class UICutsceneFocusDrag : public Component {
 public:
  Ref<RectTransform> RectFinger;
  // Shows the hint with its finger over the row's target on screen; with no
  // target registered the hint stays hidden (logged once).
  void OnFocus(const TableTutorialData& row);
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string fingerPath_;
  Tween bobTween_;
};

class UICutsceneSystem : public Component {
 public:
  Ref<Label> TextSystem;
  void OnEnter(const TableTutorialData& row);
  void OnTalkClick();
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string textPath_;
};

class UICutsceneTalk : public Component {
 public:
  static constexpr float kAppearSeconds = 0.25f;

  const TableTutorialData* Row = nullptr;
  Ref<Transform> AnimationTalkBox;  // the box itself, hidden while the appear animation runs
  std::string cachedText;
  Ref<Label> TextTalk;
  Ref<Image> ImageChar, ImageCharExpression;
  bool IsEnter = false;
  bool IsPrinting = false;

  void OnEnter(const TableTutorialData& row, bool isEnter);
  void OnEnterAnimationComplete();
  void OnTalkClick();
  void OnComplteText();
  void OnComplteText(std::string text);
  void SetImageChar(std::string_view sprite);
  void SetImageCharExpression(std::string_view sprite);
  void SetActive(bool on);
  // Stops the writing task and the appear animation.
  void StopTasks();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDisable() override;

 private:
  std::string paths_[4];
  TaskHandle writing_;
  Tween appear_;
};

// The overlay in the persistent scene, found through the UI manager's
// tutorial view seam.
class UITutorialOverlay : public UITutorialView {
 public:
  Ref<UICutsceneTalk> CutSceneTalkTop, CutSceneTalkBottom;
  Ref<UICutsceneFocus> CutSceneFocus;
  Ref<UICutsceneSystem> CutSceneSystem;
  Ref<UICutsceneFocusDrag> CutSceneFocusDrag;

  // Hides the five widgets.
  void OnExit();
  // Shows or hides the overlay as a whole.
  void SetShown(bool on);
  bool IsShown() const;

  // "CutSceneTalkTop", "CutSceneTalkBottom", "CutSceneFocus", "CutSceneSystem", "CutSceneFocusDrag".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[5];
};

inline constexpr std::string_view kTutorialOverlayTemplate = "Prefab/UI/UITutorialOverlay";

// The running engine's overlay: the UI manager's tutorial view when it is an
// overlay, else the overlay placed under that view (made from its template
// with `create`); null without a UI manager or a template.
UITutorialOverlay* FindTutorialOverlay(bool create = false);

// The running overlay's focus widget; null without an overlay.
UICutsceneFocus* FindTutorialFocus();

}  // namespace qm
