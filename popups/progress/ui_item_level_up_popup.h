// The artifact and skin level-up popups: the presentation of a level an item
// has just gained (it was raised before they open). The level label turns
// from the old level to the new one late in the opening clip, then the bonus
// counts from the old level's value to the new one. They cannot be closed
// until the presentation ends; a tap skips to the end, the next tap closes.
// They change nothing in the profile.
#pragma once

#include <string>
#include <string_view>

#include "data/artifact_data.h"
#include "data/skin_data.h"
#include "engine/core/scheduler.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"
#include "ui/widgets/ui_artifact.h"
#include "ui/widgets/ui_skin.h"
#include "ui/widgets/widget.h"

namespace qm {

// The item shown and whether its presentation still runs.
template <class Item>
class UIItemLevelUpPopupModel : public PopupModel {
 public:
  Item* item = nullptr;  // the profile's record, already raised
  bool IsAnimation = false;

  using PopupModel::OnEnter;
  void OnEnter(Item* data, PopupCallback callback) {
    PopupModel::OnEnter(std::move(callback));
    item = data;
    IsAnimation = true;
  }
};

class UIArtifactLevelUpPopupModel : public UIItemLevelUpPopupModel<ArtifactData> {
 public:
  qm::ArtifactData* ArtifactData() const { return item; }
};
class UISkinLevelUpPopupModel : public UIItemLevelUpPopupModel<SkinData> {
 public:
  qm::SkinData* SkinData() const { return item; }
};

// The presentation both popups share; each names its item's texts.
class UIItemLevelUpPopupViewBase {
 public:
  // Frames of the opening clip: the level label turns after the second.
  static constexpr float kFirstMark = 35;
  static constexpr float kLevelMark = 91;
  static constexpr float kCountSeconds = 0.8f;
  static constexpr float kCompleteSeconds = 0.8f;

 protected:
  virtual ~UIItemLevelUpPopupViewBase() = default;
  // The new level L of the item; 0 without one.
  virtual int Level() const = 0;
  virtual void ShowLevel(int level) = 0;
  virtual float Value(int level) const = 0;
  virtual std::string ValueText(float value) const = 0;
  // The label that counts from L - 1's value to L's.
  virtual Label* CountingLabel() const = 0;
  virtual void ShowFinalItem() = 0;
};

template <class Model>
class UIItemLevelUpPopupView : public UIWidgetOf<UIBasePopupView<Model>>, protected UIItemLevelUpPopupViewBase {
  using Base = UIWidgetOf<UIBasePopupView<Model>>;

 public:
  Slot<GameObject> TextSkip;
  Slot<Button> Frame;  // the full-screen frame that takes the taps

  void OnEnter(Model& model) override;
  void OnExit() override;
  // Skips to the end: final label and value, the popup may close.
  void CompleteAnim();
  void OnFrameClick();

 protected:
  UIItemLevelUpPopupView(std::string_view effectTag, std::string_view valueTag)
      : effectTag_(effectTag), valueTag_(valueTag) {}
  void ReadShared(const Fields& fields);
  void Awake() override;

 private:
  Routine CorEffect();
  void StopTasks();
  std::string_view effectTag_, valueTag_;
};

class UIArtifactLevelUpPopupView : public UIItemLevelUpPopupView<UIArtifactLevelUpPopupModel> {
 public:
  static constexpr std::string_view keyCorArtifactUpEffect = "keyCorArtifactUpEffect";
  static constexpr std::string_view keyCorArtifactUpCurrentValue = "keyCorArtifactUpCurrentValue";

  Slot<Label> TextRuneName;
  Slot<UIArtifact> Artifact;
  Slot<Label> TextDesc, TextPrevValue, TextCurrentValue;

  UIArtifactLevelUpPopupView() : UIItemLevelUpPopupView(keyCorArtifactUpEffect, keyCorArtifactUpCurrentValue) {}
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  int Level() const override;
  void ShowLevel(int level) override;
  float Value(int level) const override;
  std::string ValueText(float value) const override;
  Label* CountingLabel() const override { return TextCurrentValue.get(); }
  void ShowFinalItem() override;
};

class UISkinLevelUpPopupView : public UIItemLevelUpPopupView<UISkinLevelUpPopupModel> {
 public:
  static constexpr std::string_view keyCorSkinLevelUpEffect = "keyCorSkinLevelUpEffect";
  static constexpr std::string_view keyCorSkinLevelUpCurrentValue = "keyCorSkinLevelUpCurrentValue";

  Slot<Label> TextName, TextLevel;
  Slot<qm::UISkinSmall> UISkinSmall;
  Slot<Label> TextAbility, TextCurrentValue, TextNextValue;

  UISkinLevelUpPopupView() : UIItemLevelUpPopupView(keyCorSkinLevelUpEffect, keyCorSkinLevelUpCurrentValue) {}
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  int Level() const override;
  void ShowLevel(int level) override;
  float Value(int level) const override;
  std::string ValueText(float value) const override;
  Label* CountingLabel() const override { return TextNextValue.get(); }
  void ShowFinalItem() override;
};

// "OpenArtifactLevelupPopup": EventParam<ArtifactData*, PopupCallback> or EventParam<ArtifactData*>.
class UIArtifactLevelUpPopupState : public UIPopupSubState<UIArtifactLevelUpPopupModel, UIArtifactLevelUpPopupView> {
 public:
  std::string popupName = "UIArtifactLevelUpPopup";
  std::string_view PopupName() const override { return popupName; }
  void OnEnterModel() override;
  bool IsPossibleClose() override { return !Model || !Model->IsAnimation; }
};

// "OpenSkinLevelUpPopup": EventParam<SkinData*> or EventParam<SkinData*, PopupCallback>.
class UISkinLevelUpPopupState : public UIPopupSubState<UISkinLevelUpPopupModel, UISkinLevelUpPopupView> {
 public:
  std::string_view PopupName() const override { return "UISkinLevelUpPopup"; }
  void OnEnterModel() override;
  bool IsPossibleClose() override { return !Model || !Model->IsAnimation; }
};

}  // namespace qm
