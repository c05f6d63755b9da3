/*
 * Plays one timed level-up sequence for two kinds of item, with a shared template running the
 * steps and each concrete view supplying levels, values and labels through virtual functions. The
 * state unpacks the item from its parameters into the model, and the view draws the old level and
 * starts CorEffect. That routine waits on the opening clip, turns the level label, starts the
 * value count as a second task and ends in CompleteAnim, which a tap can reach early. CompleteAnim
 * clears IsAnimation, the flag that both states read to allow closing.
 */
#include "popups/progress/ui_item_level_up_popup.h"

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "data/card_data.h"
#include "data/game_data.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/util_wait.h"
#include "ui/short_texts.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

void SetText(const Slot<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}
std::string LevelText(int level) { return ShortTexts::LevelTagSpaced(level); }

// The opener's item with or without its callback; other parameters leave the model empty.
template <class Item, class Model>
void EnterItem(Model& model, const ParamSet& params) {
  if (IsType<Item*, PopupCallback>(params)) {
    const auto* p = Cast<Item*, PopupCallback>(params);
    model.OnEnter(p->item1, p->item2);
  } else if (IsType<Item*>(params)) {
    model.OnEnter(Cast<Item*>(params)->item1, PopupCallback());
  } else {
    // The model's OnEnter raises IsAnimation even for a null item. The view's OnEnter lowers it
    // again, without which the popup could not be closed.
    model.OnEnter(nullptr, PopupCallback());
  }
}

}  // namespace

// --- the shared presentation

template <class Model>
void UIItemLevelUpPopupView<Model>::ReadShared(const Fields& fields) {
  this->ReadSlot(fields, "TextSkip", TextSkip);
  this->ReadSlot(fields, "Frame", Frame);
}

template <class Model>
void UIItemLevelUpPopupView<Model>::Awake() {
  Base::Awake();
  // The frame lives in this view's own tree and dies with it.
  if (Button* frame = Frame.get()) frame->onClick().AddListener([this] { OnFrameClick(); });
}

template <class Model>
void UIItemLevelUpPopupView<Model>::OnEnter(Model& model) {
  Base::OnEnter(model);
  this->OnRefresh();
  // Tasks from an earlier entry are stopped before a new sequence starts, so two routines do not
  // write to the same labels.
  StopTasks();
  if (!model.item) {
    // Nothing to present: the popup is complete at once.
    model.IsAnimation = false;
    return;
  }
  // The unscaled segment keeps the sequence independent of the game's time scale. The tag and the
  // owner object are the pair by which StopTasks finds it.
  Engine::Get().tasks().Start(CorEffect(), TaskOptions{TaskSegment::Unscaled, std::string(effectTag_), &this->gameObject()});
}

template <class Model>
void UIItemLevelUpPopupView<Model>::OnExit() {
  // The tasks go before the base exit, since their steps call back into this view and its model.
  StopTasks();
  Base::OnExit();
}

// The count runs as a task of its own, so both tags are stopped. Stopping the effect alone would
// let the count write over the final value.
template <class Model>
void UIItemLevelUpPopupView<Model>::StopTasks() {
  TaskScheduler& tasks = Engine::Get().tasks();
  tasks.StopOwnerTag(this->gameObject(), effectTag_);
  tasks.StopOwnerTag(this->gameObject(), valueTag_);
}

// Builds the sequence: the new level appears once the clip passes frame 91, the count starts when
// the clip has ended, and CompleteAnim follows 0.8 + 0.8 = 1.6 seconds later.
template <class Model>
Routine UIItemLevelUpPopupView<Model>::CorEffect() {
  // A stopped (or missing, or short) clip is past every mark, so no wait outlasts it.
  auto before = [this](float mark) {
    return [this, mark] {
      AnimationPlayer* clip = this->OpenAnimation.Get();
      // The wait ends strictly after the mark: at frame 91 a mark of 91 still holds, and any later
      // frame releases it.
      return !(clip && clip->IsPlaying() && clip->GetAnimationFrame() <= mark);
    };
  };
  return Routine{}
      .WaitUntil(before(kFirstMark))
      .WaitUntil(before(kLevelMark))
      .Do([this] { ShowLevel(Level()); })
      .WaitUntil([this] { return !this->IsPlaying(); })
      .Do([this] {
        // For an item now at level 5 the count runs from the value of level 4 to that of level 5.
        const int level = Level();
        // The label is held through a Ref and looked up at each tick, so a label destroyed during
        // the count is skipped.
        Ref<Label> label(CountingLabel());
        Engine::Get().tasks().Start(Util::WaitCount(Value(level - 1), Value(level), kCountSeconds,
                                                    [this, label](float v) {
                                                      if (Label* l = label.Get()) l->SetText(ValueText(v));
                                                    }),
                                    TaskOptions{TaskSegment::Unscaled, std::string(valueTag_), &this->gameObject()});
      })
      .WaitSeconds(kCountSeconds + kCompleteSeconds)
      .Do([this] { CompleteAnim(); });
}

template <class Model>
void UIItemLevelUpPopupView<Model>::CompleteAnim() {
  // Stopping comes first, so no later tick of the count can replace the texts written below.
  StopTasks();
  if (!this->Model) return;
  // A tap may come in the middle of the clip, so it is moved to its last frame to match the final
  // texts.
  if (AnimationPlayer* clip = this->OpenAnimation.Get()) clip->SetAnimationFrameMax();
  if (this->Model->item) {
    ShowFinalItem();
    ShowLevel(Level());
    // The final text goes through the same ValueText as the ticks, so a skipped count and a
    // finished one end on the same string.
    if (Label* label = CountingLabel()) label->SetText(ValueText(Value(Level())));
  }
  TextSkip.SetActive(true);
  // From here the state permits closing, and the next tap on the frame sends ClosePopup.
  this->Model->IsAnimation = false;
}

template <class Model>
void UIItemLevelUpPopupView<Model>::OnFrameClick() {
  if (!this->Model) return;
  if (this->Model->IsAnimation)
    CompleteAnim();
  else
    UIStateManager::Send(EventName::ClosePopup);
}

// The template's bodies are in this source file, so it must be instantiated here, below them, for
// each model. Another item kind needs its own line.
template class UIItemLevelUpPopupView<UIArtifactLevelUpPopupModel>;
template class UIItemLevelUpPopupView<UISkinLevelUpPopupModel>;

// --- the artifact's

bool UIArtifactLevelUpPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextRuneName", TextRuneName);
  ReadSlot(fields, "Artifact", Artifact);
  ReadSlot(fields, "TextDesc", TextDesc);
  ReadSlot(fields, "TextPrevValue", TextPrevValue);
  ReadSlot(fields, "TextCurrentValue", TextCurrentValue);
  ReadShared(fields);
  return UIBasePopupView<UIArtifactLevelUpPopupModel>::LoadFields(fields);
}

int UIArtifactLevelUpPopupView::Level() const { return Model && Model->item ? Model->item->level : 0; }

// Value and ValueText use the item without a null test. Their callers ensure it: CorEffect starts
// only with an item, and CompleteAnim tests for one.
float UIArtifactLevelUpPopupView::Value(int level) const { return Model->item->GetAbilityValue(level); }

std::string UIArtifactLevelUpPopupView::ValueText(float value) const { return Model->item->GetValueText(value); }

void UIArtifactLevelUpPopupView::ShowLevel(int level) {
  if (UIArtifact* artifact = Artifact.get()) SetText(artifact->TextLevel, LevelText(level));
}

void UIArtifactLevelUpPopupView::ShowFinalItem() {
  if (UIArtifact* artifact = Artifact.get()) {
    artifact->gameObject().SetActive(true);
    artifact->OnEnter(Model->item);
  }
}

// Draws the picture before the count. The record is already raised, so the old level is level - 1:
// an item at 5 starts with label 4, and its two values are those of 4 and 5.
void UIArtifactLevelUpPopupView::OnRefresh() {
  if (!Model || !Model->item) return;
  ArtifactData& a = *Model->item;
  const int level = a.level;
  const TableRuneData* row = a.TableRuneData();
  // Without a table row the name and description are blank, but the values still show because they
  // come from the item.
  if (!row) Log::WarnOnce("artifact_level_up." + a.Key, "Artifact level-up: no Rune row \"" + a.Key + "\"");
  SetText(TextRuneName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  SetText(TextDesc, row ? Format(LocalizeManager::Localize(row->desc_key), a.GetAbilityText(level)) : std::string());
  SetText(TextPrevValue, a.GetAbilityText(level - 1));
  SetText(TextCurrentValue, a.GetAbilityText(level));
  if (UIArtifact* artifact = Artifact.get()) {
    artifact->SetTimerActive(false);
    artifact->OnEnter(&a);
    artifact->SetClickEnable(false);
  }
  // This follows the widget's OnEnter, which receives the raised record, so the label is left at
  // the old level.
  ShowLevel(level - 1);
  TextSkip.SetActive(false);
}

// --- the skin's

bool UISkinLevelUpPopupView::LoadFields(const Fields& fields) {
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextLevel", TextLevel);
  ReadSlot(fields, "UISkinSmall", UISkinSmall);
  ReadSlot(fields, "TextAbility", TextAbility);
  ReadSlot(fields, "TextCurrentValue", TextCurrentValue);
  ReadSlot(fields, "TextNextValue", TextNextValue);
  ReadShared(fields);
  return UIBasePopupView<UISkinLevelUpPopupModel>::LoadFields(fields);
}

int UISkinLevelUpPopupView::Level() const { return Model && Model->item ? Model->item->level : 0; }

float UISkinLevelUpPopupView::Value(int level) const { return Model->item->GetAbilityValue(level); }

std::string UISkinLevelUpPopupView::ValueText(float value) const { return Model->item->GetValueText(value); }

void UISkinLevelUpPopupView::ShowLevel(int level) { SetText(TextLevel, LevelText(level)); }

void UISkinLevelUpPopupView::ShowFinalItem() {
  if (qm::UISkinSmall* skin = UISkinSmall.get()) {
    skin->gameObject().SetActive(true);
    skin->OnEnter(Model->item);
    skin->SetClickEnable(false);
  }
}

// The value labels are named differently from the artifact's: here TextCurrentValue holds the old
// level's value and TextNextValue the new one's, which is the label that counts.
void UISkinLevelUpPopupView::OnRefresh() {
  if (!Model || !Model->item) return;
  SkinData& s = *Model->item;
  const int level = s.level;
  const TableSkinData* row = s.TableSkinData();
  if (!row) Log::WarnOnce("skin_level_up." + s.Key, "Skin level-up: no Skin row \"" + s.Key + "\"");
  // The card's name is the second argument of the description. A missing card row puts an empty
  // string in its place.
  const TableCardData* cardRow = row ? TableData::GetTableCardData(row->card_key) : nullptr;
  SetText(TextName, row ? LocalizeManager::Localize(row->name_key) : std::string());
  SetText(TextAbility, row ? Format(LocalizeManager::Localize(row->desc_key), s.GetAbilityText(level),
                                    cardRow ? LocalizeManager::Localize(cardRow->name_key) : std::string())
                           : std::string());
  SetText(TextCurrentValue, s.GetAbilityText(level - 1));
  SetText(TextNextValue, s.GetAbilityText(level));
  // The final picture also serves as the opening one, because it leaves this view's own level
  // label alone; the next line sets that to the old level.
  ShowFinalItem();
  ShowLevel(level - 1);
  TextSkip.SetActive(false);
}

// --- the states

void UIArtifactLevelUpPopupState::OnEnterModel() {
  UIPopupSubState<UIArtifactLevelUpPopupModel, UIArtifactLevelUpPopupView>::OnEnterModel();
  EnterItem<ArtifactData>(*Model, StateParams);
}

void UISkinLevelUpPopupState::OnEnterModel() {
  // The base call comes first because Model is dereferenced on the next line.
  UIPopupSubState<UISkinLevelUpPopupModel, UISkinLevelUpPopupView>::OnEnterModel();
  EnterItem<SkinData>(*Model, StateParams);
}

}  // namespace qm
