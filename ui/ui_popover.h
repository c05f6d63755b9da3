// Popovers: one small box pointing at what the player tapped (a text tip, a
// reward's icon, or a reward box's contents with each grade's chance),
// asked for by "OnPopover" with one of three requests. Only one box shows;
// the next press anywhere, "ClosePopup" (which still travels on, so the back
// key also closes the top popup) or "OnClosePopover" closes it. The box
// scales in over 0.25 s on real time. A request carries its own copy of the
// reward, so the caller's reward is never changed.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "app/game_model.h"
#include "data/reward_data.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/reward_card_face.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

class IPopoverParam {
 public:
  virtual ~IPopoverParam() = default;
  virtual Vector3 Position() const = 0;
};

// A text tip at a screen point.
struct PopoverParam : IPopoverParam {
  std::string text;
  Vector3 position;
  // At the pointer's current screen position.
  static PopoverParam Create(std::string text);
  Vector3 Position() const override { return position; }
  PopoverParam SetText(std::string value) {
    text = std::move(value);
    return *this;
  }
  PopoverParam SetPosition(Vector3 value) {
    position = value;
    return *this;
  }
};

// The fields the two reward requests share.
struct PopoverRewardParamBase : IPopoverParam {
  RewardData rewardData;
  float probability = 0;
  Vector3 position;
  int arena = 0;
  Vector3 Position() const override { return position; }
};

// A reward's icon at a screen point.
struct PopoverRewardIconParam : PopoverRewardParamBase {
  // A copy of the reward without its condition; at the pointer's position.
  static PopoverRewardIconParam Create(const RewardData& reward);
  PopoverRewardIconParam SetPosition(Vector3 value) {
    position = value;
    return *this;
  }
};

// A reward box's contents above a world position: -1 shows the caption.
struct PopoverRewardInfoParam : PopoverRewardParamBase {
  // A copy of the box without its condition; an arena of 0 or less is the
  // player's best arena.
  static PopoverRewardInfoParam Create(const RewardData& reward, Vector3 position, int arena, float probability);
};

// The pooled box: its own rectangle takes the popover view's anchors and
// size; the visible content inside is sized, placed, pivoted and scaled.
class UIBasePopover : public Component {
 public:
  Ref<RectTransform> contentRectTransform;

  RectTransform* rectTransform() const { return dynamic_cast<RectTransform*>(&transform()); }
  virtual const IPopoverParam* Param() const = 0;
  virtual float Padding() const { return 20; }
  virtual void Init();
  virtual void Build() { PlayAnimation(); }
  virtual void ReflashAnchoredPosition();
  virtual Vector2 GetSize() const { return {200, 200}; }
  virtual void ReflashPivot();
  void PlayAnimation();
  // Back to the UI pool.
  void OnExit();

  // "Content": path to the content rectangle.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string contentPath_;
};

class UIPopoverText : public UIBasePopover {
 public:
  static constexpr const char* kTemplate = "UIPopoverText";
  Ref<Label> Text;
  PopoverParam Request;
  const IPopoverParam* Param() const override { return &Request; }
  void OnShow(const PopoverParam& param);
  Vector2 GetSize() const override;
  // "Text", plus the box's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string textPath_;
};

class UIPopoverRewardIcon : public UIBasePopover {
 public:
  static constexpr const char* kTemplate = "UIPopoverRewardIcon";
  Ref<Component> RewardCard;  // a reward card face (IRewardCardFace)
  PopoverRewardIconParam Request;
  const IPopoverParam* Param() const override { return &Request; }
  void OnShow(const PopoverRewardIconParam& param);
  Vector2 GetSize() const override { return {230, 230}; }
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string cardPath_;
};

class UIPopoverRewardInfo : public UIBasePopover {
 public:
  static constexpr const char* kTemplate = "UIPopoverRewardInfo";
  static constexpr float kTailY = -258;
  std::array<Ref<Component>, 6> RewardSmallCards;  // reward card faces (IRewardCardFace)
  Ref<Label> TextProbability;
  Ref<RectTransform> RTItemGroup;
  Ref<RectTransform> RTTail;
  PopoverRewardInfoParam Request;

  const IPopoverParam* Param() const override { return &Request; }
  float Padding() const override { return 0; }
  void OnShow(const PopoverRewardInfoParam& param);
  // The box keeps the size its template gives it.
  Vector2 GetSize() const override;
  void ReflashAnchoredPosition() override;
  void ReflashPivot() override;
  // Shows a card bundle with "x{count}" when sure, else "x0~1 ({percent}%)".
  void RenewalCard(int cardIndex, const RewardData& reward, float probability, int count);

  // "Cards" (six paths), "TextProbability", "RTItemGroup", "RTTail", plus the box's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  IRewardCardFace* Card(int cardIndex) const;
  void ShowCard(int cardIndex, const RewardData& reward);
  std::array<RewardData, 6> cardRewards_;  // what the cards show; they keep pointers to these
  std::vector<std::string> cardPaths_;
  std::string captionPath_, groupPath_, tailPath_;
};

class UIPopoverModel {};

class UIPopoverView : public IMonoView<UIPopoverModel> {
 public:
  static constexpr const char* kTemplate = "UIPopoverView";
  Ref<UIBasePopover> popover;

  void OnEnter(UIPopoverModel&) override {}
  void OnShow(const PopoverParam& param);
  void OnShow(const PopoverRewardIconParam& param);
  void OnShow(const PopoverRewardInfoParam& param);
  void OnClose();
  // A request was shown in the current frame.
  bool ShownThisFrame() const;

 private:
  int64_t shownFrame_ = -1;
  // The open box when it is a T; another kind closes first, then a T opens.
  template <class T>
  T* BoxOf();
};

class UIPopoverState : public UISubState_Base {
 public:
  std::unique_ptr<UIPopoverModel> Model;
  UIPopoverView* View() const { return view_.Get(); }

  void SetParams(ParamSet stateParams) override { UISubState_Base::SetParams(std::move(stateParams)); }
  void OnEnter() override;
  void OnExit() override;
  // Any press this frame closes the box.
  void OnUpdate() override;
  void OnEvent(EventMessage& msg) override;

 private:
  Ref<UIPopoverView> view_;
};

}  // namespace qm
