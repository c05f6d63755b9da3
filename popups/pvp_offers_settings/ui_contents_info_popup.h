// The help bubble of a game feature: four localised lines (each under a
// title for PvP, which has a template of its own), growing out of the
// information button that opened it and shrinking back into it. An unknown
// topic shows no lines.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "data/profile_enums.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class ComponentRegistry;
class UIPopupRegistry;

class UIContentsInfoPopupModel : public PopupModel {
 public:
  static constexpr int kLines = 4;
  eContentsInfoType ContentsInfoType = eContentsInfoType::LevelQuest;
  Vector3 Position{};  // world point the bubble grows from
  std::array<std::string, kLines> LocalizeTitleKeys;
  std::array<std::string, kLines> LocalizeKeys;

  using PopupModel::OnEnter;
  void OnEnter(eContentsInfoType type, PopupCallback callback);
  // The keys of the topic; a topic without lines clears them (logged once).
  void OnEnterLocalizeKeys();
};

class UIBaseContentsInfoPopupView : public UIBasePopupView<UIContentsInfoPopupModel> {
 public:
  Ref<RectTransform> RTPopup;
  std::vector<Ref<Label>> TextInfos;
  Ref<Transform> GoBG;
  Ref<Transform> GoCloseButton;

  void OnEnter(UIContentsInfoPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnCloseClick();
  // The bubble's pivot at the model's point, in viewport terms (0..1 across
  // the screen), keeping the bubble where it stands.
  void PlaceAtPoint(Vector2 pivot);
  Vector2 ViewportOf(const Vector3& world) const;
  // "RTPopup", "TextInfos" (a list), "GoBG", "GoCloseButton", plus the popup view's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  static void Fill(const std::vector<Ref<Label>>& labels, const std::array<std::string, UIContentsInfoPopupModel::kLines>& keys);

 private:
  std::string rtPath_, bgPath_, closePath_;
  std::vector<std::string> textPaths_;
};

class UIContentsInfoPopupView : public UIBaseContentsInfoPopupView {};

class UIContentsInfoWithTitlePopupView : public UIBaseContentsInfoPopupView {
 public:
  std::vector<Ref<Label>> TextTitleInfos;
  void OnRefresh() override;
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> titlePaths_;
};

class UIContentsInfoPopupState : public UIPopupSubState<UIContentsInfoPopupModel, UIBaseContentsInfoPopupView> {
 public:
  static constexpr std::string_view popupNameNormal = "UIContentsInfoPopup";
  static constexpr std::string_view popupNameWithTitle = "UIContentsInfoWithTitlePopup";
  std::string_view PopupName() const override { return popupName; }
  // The opening's parameters, then the template of its topic.
  void OnEnterModel() override;

 private:
  std::string_view popupName = popupNameNormal;
};

void RegisterContentsInfoPopup(UIPopupRegistry& registry);
void RegisterContentsInfoPopupComponents(ComponentRegistry& registry);

}  // namespace qm
