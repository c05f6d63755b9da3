/*
 * Puts text on the pooled battle banners. Each banner keeps the label paths from its fields and
 * turns them into label references in Awake, so the fields must be loaded before Awake runs. Text
 * goes through one helper that skips a label it can't resolve. Setters return the banner for
 * chaining, while the arena banner looks up its own text when it plays.
 */
#include "battle/flow/ui/ui_banner_effects.h"

#include "app/localize_manager.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_ladder.h"
#include "foundation/number_format.h"
#include "ui/short_texts.h"
#include "ui/ui_path.h"

namespace qm {
namespace {

// A banner whose label didn't bind just shows no text, so callers needn't test the reference.
void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}

}  // namespace

bool UIGameStartEffect::LoadFields(const Fields& fields) {
  path_ = fields.String("Text");
  return EffectAnimation::LoadFields(fields);
}
void UIGameStartEffect::Awake() { Text = BindPath<Label>(*this, path_, "Text"); }
UIGameStartEffect& UIGameStartEffect::SetText(const std::string& text) {
  // The qualified name reaches the free helper; plain SetText would find this member, which hides
  // it.
  qm::SetText(Text, text);
  return *this;
}

bool UIStageStartEffect::LoadFields(const Fields& fields) {
  path_ = fields.String("textArena");
  return EffectAnimation::LoadFields(fields);
}
void UIStageStartEffect::Awake() { textArena = BindPath<Label>(*this, path_, "textArena"); }
UIStageStartEffect& UIStageStartEffect::SetArena(int chapter) {
  SetText(textArena, Format("{0}", chapter));
  return *this;
}

bool UIWaveStartEffect::LoadFields(const Fields& fields) {
  path_ = fields.String("textWave");
  return EffectAnimation::LoadFields(fields);
}
void UIWaveStartEffect::Awake() { textWave = BindPath<Label>(*this, path_, "textWave"); }
UIWaveStartEffect& UIWaveStartEffect::SetWave(int wave) {
  SetText(textWave, ShortTexts::Wave(wave));
  return *this;
}

bool UIArenaStartEffect::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextChapterTitle");
  paths_[1] = fields.String("TextChapterName");
  return EffectTween::LoadFields(fields);
}
void UIArenaStartEffect::Awake() {
  TextChapterTitle = BindPath<Label>(*this, paths_[0], "TextChapterTitle");
  TextChapterName = BindPath<Label>(*this, paths_[1], "TextChapterName");
}
void UIArenaStartEffect::Play() {
  EffectTween::Play();
  GameData& game = Data::Game();
  ArenaData* arena = game.GetCurrentArenaData();
  // The tween has already started here, so with no current arena the banner still plays and its
  // labels keep the text they had.
  if (!arena) return;
  // The index counts from zero: index 2 puts 3 after the localized word.
  SetText(TextChapterTitle,
          Format("{0} {1}", LocalizeManager::Localize("Localize_Common_4"), game.GetCurrentArenaIndex() + 1));
  const TableArenaData* row = arena->TableArenaData();
  // A missing table row clears the name, since a pooled banner could still hold the last arena's.
  SetText(TextChapterName, row ? LocalizeManager::Localize(row->name_key) : std::string());
}

bool UIGameAbilityDescEffect::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextAbilityName");
  paths_[1] = fields.String("TextAbilityDesc");
  return EffectAnimation::LoadFields(fields);
}
void UIGameAbilityDescEffect::Awake() {
  TextAbilityName = BindPath<Label>(*this, paths_[0], "TextAbilityName");
  TextAbilityDesc = BindPath<Label>(*this, paths_[1], "TextAbilityDesc");
}
UIGameAbilityDescEffect& UIGameAbilityDescEffect::SetAbilityName(const std::string& name) {
  SetText(TextAbilityName, name);
  return *this;
}
UIGameAbilityDescEffect& UIGameAbilityDescEffect::SetAbilityDesc(const std::string& desc) {
  SetText(TextAbilityDesc, desc);
  return *this;
}

}  // namespace qm
