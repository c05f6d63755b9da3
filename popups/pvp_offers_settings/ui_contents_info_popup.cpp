/*
 * Turns a help topic into up to four localised lines and shows them in a bubble whose pivot sits
 * at the point it was opened from. The state unpacks the opening parameters, the model builds the
 * keys, and the state then picks the template by topic. The view puts its pivot at that point on
 * entry and again on exit, and Fill matches labels to keys by index, hiding those without a key.
 * The PvP view adds a second list of labels for titles and leaves the rest to the base view.
 */
#include "popups/pvp_offers_settings/ui_contents_info_popup.h"

#include <algorithm>

#include "app/localize_manager.h"
#include "engine/assets/component_registry.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "ui/ui_popup_registry.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// The middle of the line keys "Localize_Contentsinfo_<middle>_1".."_4"; empty for no topic.
std::string_view KeyMiddle(eContentsInfoType type) {
  // The middles are not always the enum names: Quest gives "DailyQuest", Castle "KingCastle" and
  // Skin "SkinShop". A new topic needs a case here as well as its texts, or its bubble stays
  // empty.
  switch (type) {
    case eContentsInfoType::LevelQuest: return "LevelQuest";
    case eContentsInfoType::BattlePass: return "BattlePass";
    case eContentsInfoType::Quest: return "DailyQuest";
    case eContentsInfoType::ArenaTrophy: return "ArenaTrophy";
    case eContentsInfoType::PvP: return "PvP";
    case eContentsInfoType::PvPBattlePass: return "PvPBattlePass";
    case eContentsInfoType::PvPTierTrophy: return "PvPTierTrophy";
    case eContentsInfoType::Castle: return "KingCastle";
    case eContentsInfoType::Artifact: return "Artifact";
    case eContentsInfoType::Skin: return "SkinShop";
    case eContentsInfoType::GemMine: return "GemMine";
    case eContentsInfoType::TrophyShop: return "TrophyShop";
    default: return {};
  }
}

std::vector<Ref<Label>> BindLabels(const Component& owner, const std::vector<std::string>& paths, std::string_view field) {
  std::vector<Ref<Label>> labels;
  // Each path adds one entry even when nothing is bound to it, so a label's index stays equal to
  // the index of its key.
  for (const std::string& path : paths) labels.push_back(BindPath<Label>(owner, path, field));
  return labels;
}

}  // namespace

void UIContentsInfoPopupModel::OnEnter(eContentsInfoType type, PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  ContentsInfoType = type;
  // Must come after the topic is stored, since the keys are built from ContentsInfoType.
  OnEnterLocalizeKeys();
}

void UIContentsInfoPopupModel::OnEnterLocalizeKeys() {
  // The model is reused, so the keys of the last topic are cleared first. Otherwise a topic
  // without lines, or one without titles after PvP, would show the old ones.
  for (std::string& key : LocalizeKeys) key.clear();
  for (std::string& key : LocalizeTitleKeys) key.clear();
  const std::string_view middle = KeyMiddle(ContentsInfoType);
  if (middle.empty()) {
    // Another topic's lines would explain the wrong feature: none are shown.
    Log::WarnOnce("ContentsInfo:" + std::to_string(int(ContentsInfoType)),
                  "ContentsInfo: topic " + std::to_string(int(ContentsInfoType)) + " has no lines");
    return;
  }
  for (int i = 0; i < kLines; ++i) {
    // Keys count from 1 while the array counts from 0: GemMine at i = 2 gives
    // "Localize_Contentsinfo_GemMine_3".
    LocalizeKeys[size_t(i)] = "Localize_Contentsinfo_" + std::string(middle) + "_" + std::to_string(i + 1);
    if (ContentsInfoType == eContentsInfoType::PvP)
      LocalizeTitleKeys[size_t(i)] = "Localize_Contentsinfo_PvPTitle_" + std::to_string(i + 1);
  }
}

void UIContentsInfoPopupState::OnEnterModel() {
  if (!Model) Model = std::make_unique<UIContentsInfoPopupModel>();
  const ParamSet& p = StateParams;
  // Reset because only the form with a Vector3 sets it. The other openings would otherwise grow
  // from the last button; they use the zero point, which gives pivot (0, 0).
  Model->Position = {};
  if (IsType<eContentsInfoType, PopupCallback>(p)) {
    Model->OnEnter(Cast<eContentsInfoType, PopupCallback>(p)->item1, Cast<eContentsInfoType, PopupCallback>(p)->item2);
  } else if (IsType<eContentsInfoType, Vector3>(p)) {
    Model->Position = Cast<eContentsInfoType, Vector3>(p)->item2;
    Model->OnEnter(Cast<eContentsInfoType, Vector3>(p)->item1, PopupCallback());
  } else if (IsType<eContentsInfoType>(p)) {
    Model->OnEnter(Cast<eContentsInfoType>(p)->item1, PopupCallback());
  } else if (IsType<PopupCallback>(p)) {
    Model->OnEnter(eContentsInfoType::LevelQuest, Cast<PopupCallback>(p)->item1);
  } else {
    Model->OnEnter(eContentsInfoType::LevelQuest, PopupCallback());
  }
  // Chosen last, because it depends on the topic the model has just taken. PopupName returns this
  // value, so PvP gets the template with titles.
  popupName = Model->ContentsInfoType == eContentsInfoType::PvP ? popupNameWithTitle : popupNameNormal;
}

// Only the paths are kept here. Awake turns them into references, so it has to run after this.
bool UIBaseContentsInfoPopupView::LoadFields(const Fields& fields) {
  rtPath_ = fields.String("RTPopup");
  textPaths_ = fields.StringList("TextInfos");
  bgPath_ = fields.String("GoBG");
  closePath_ = fields.String("GoCloseButton");
  return UIBasePopupView<UIContentsInfoPopupModel>::LoadFields(fields);
}

// Both closers are optional, and each gets the same click handler if it carries a button.
void UIBaseContentsInfoPopupView::Awake() {
  UIBasePopupView<UIContentsInfoPopupModel>::Awake();
  RTPopup = BindPath<RectTransform>(*this, rtPath_, "RTPopup");
  TextInfos = BindLabels(*this, textPaths_, "TextInfos");
  GoBG = BindPath<Transform>(*this, bgPath_, "GoBG");
  GoCloseButton = BindPath<Transform>(*this, closePath_, "GoCloseButton");
  // The background and the close button are in this view's own tree.
  for (const Ref<Transform>* closer : {&GoBG, &GoCloseButton})
    if (Transform* t = closer->Get())
      if (Button* button = t->gameObject().GetComponent<Button>()) button->onClick().AddListener([this] { OnCloseClick(); });
}

Vector2 UIBaseContentsInfoPopupView::ViewportOf(const Vector3& world) const {
  // The canvas draws in screen pixels, so the viewport point is the share of the screen.
  const Engine& engine = Engine::Get();
  // At least 1, so a screen reporting no size does not cause a division by zero.
  const float w = float(std::max(1, engine.screenWidth())), h = float(std::max(1, engine.screenHeight()));
  // On a 1920 by 1080 screen the point (480, 810) gives (0.25, 0.75). Points off the screen are
  // held at its edge, which keeps the pivot inside the bubble.
  return {std::clamp(world.x / w, 0.0f, 1.0f), std::clamp(world.y / h, 0.0f, 1.0f)};
}

// Changing the pivot alone would move the bubble, so the position is shifted by the pivot's change
// times the size. For a 400 by 200 bubble at (100, 50), going from pivot (0.5, 0.5) to (0.25,
// 0.75) gives (0, 100), and its left edge stays at -100 and its bottom at -50.
void UIBaseContentsInfoPopupView::PlaceAtPoint(Vector2 pivot) {
  RectTransform* rt = RTPopup.Get();
  if (!rt) return;
  // Size, pivot and position are all read before SetPivot, as the shift is measured from the old
  // state.
  const Vector2 size = rt->size(), old = rt->pivot();
  const Vector2 at = rt->anchoredPosition();
  rt->SetPivot(pivot);
  rt->SetAnchoredPosition({at.x + (pivot.x - old.x) * size.x, at.y + (pivot.y - old.y) * size.y});
}

void UIBaseContentsInfoPopupView::OnEnter(UIContentsInfoPopupModel& model) {
  // OnExit hides both closers, so a view that is opened again has to show them here.
  SetShown(GoBG, true);
  SetShown(GoCloseButton, true);
  // Uses the model passed in, because the base class has not yet entered with it. The pivot is
  // thus in place before the base opening runs.
  PlaceAtPoint(ViewportOf(model.Position));
  UIBasePopupView<UIContentsInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIBaseContentsInfoPopupView::OnExit() {
  UIBasePopupView<UIContentsInfoPopupModel>::OnExit();
  // The closing clip then shrinks the bubble back into the same point; the
  // pivot returns to the middle at the next opening.
  SetShown(GoBG, false);
  SetShown(GoCloseButton, false);
  if (Model) PlaceAtPoint(ViewportOf(Model->Position));
}

void UIBaseContentsInfoPopupView::Fill(const std::vector<Ref<Label>>& labels,
                                       const std::array<std::string, UIContentsInfoPopupModel::kLines>& keys) {
  for (size_t i = 0; i < labels.size(); ++i) {
    Label* label = labels[i].Get();
    if (!label) continue;
    // Labels past the fourth key and labels with an empty key are hidden, so a template with six
    // labels shows at most four. A topic without lines hides them all.
    const bool shown = i < keys.size() && !keys[i].empty();
    label->gameObject().SetActive(shown);
    if (shown) label->SetText(LocalizeManager::Localize(keys[i]));
  }
}

void UIBaseContentsInfoPopupView::OnRefresh() {
  if (Model) Fill(TextInfos, Model->LocalizeKeys);
}

void UIBaseContentsInfoPopupView::OnCloseClick() { UIStateManager::Send(EventName::ClosePopup); }

bool UIContentsInfoWithTitlePopupView::LoadFields(const Fields& fields) {
  titlePaths_ = fields.StringList("TextTitleInfos");
  // The title paths are an addition: the result is the base view's own, so a missing title list
  // does not fail the load.
  return UIBaseContentsInfoPopupView::LoadFields(fields);
}

void UIContentsInfoWithTitlePopupView::Awake() {
  UIBaseContentsInfoPopupView::Awake();
  TextTitleInfos = BindLabels(*this, titlePaths_, "TextTitleInfos");
}

void UIContentsInfoWithTitlePopupView::OnRefresh() {
  // The base fills the lines first, then the titles use the same rule with their own keys.
  UIBaseContentsInfoPopupView::OnRefresh();
  if (Model) Fill(TextTitleInfos, Model->LocalizeTitleKeys);
}

void RegisterContentsInfoPopup(UIPopupRegistry& registry) {
  registry.AddMissing<UIContentsInfoPopupState>("UIContentsInfoPopupState");
}

// Both views are registered by name. The state is written against their common base, so either
// template can serve it.
void RegisterContentsInfoPopupComponents(ComponentRegistry& registry) {
  registry.Register<UIContentsInfoPopupView>("UIContentsInfoPopupView");
  registry.Register<UIContentsInfoWithTitlePopupView>("UIContentsInfoWithTitlePopupView");
}

}  // namespace qm
