// The language popup: a button per offered language (its own name, Green
// for the current one, Wood for the others). A tap on another language
// switches the game to it at once: the text renderer starts afresh, every
// localised label and every screen that sets its own texts redraws, and
// the profile keeps the choice. The popup stays open on the new language.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

// One language button of the template.
class UILanguageFrame : public Component {
 public:
  int systemLanguage = 0;  // the platform's language number
  std::string localKey;    // the key of the language's own name
  Ref<Image> ImageButton;
  Ref<Label> TextVersion;

  void OnRenewal();
  void OnClick();

  // "systemLanguage", "localKey", "ImageButton" and "TextVersion" (paths;
  // without "ImageButton" the frame's own image).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UILanguagePopupModel : public PopupModel {};

class UILanguagePopupView : public UIBasePopupView<UILanguagePopupModel> {
 public:
  std::vector<Ref<UILanguageFrame>> LanguageFrames;

  void OnEnter(UILanguagePopupModel& model) override;
  void OnRefresh() override;
  // "LanguageFrames" (paths, in the order shown).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  PvPViewFields fields_;
};

class UILanguagePopupState : public UIPopupSubState<UILanguagePopupModel, UILanguagePopupView> {
 public:
  std::string_view PopupName() const override { return "UILanguagePopup"; }
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
