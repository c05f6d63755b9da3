/*
 * Carries the small popups of an arena battle. The views fill their labels and images from the
 * game, option and table data and turn clicks into UI messages; the pause and result states answer
 * theirs by removing themselves. Leaving can matter as much as opening: the special-ability popup
 * turns the shot colliders back on when it exits, and the wave-clear popup asks for the next
 * monsters. Overrides in the freezing states must call their base, or the freeze is not paired
 * with its release.
 */
#include "battle/flow/ui/ui_battle_info_popups.h"

#include "app/event_state_manager.h"
#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "app/sound_manager.h"
#include "battle/flow/ui/ui_button_binding.h"
#include "data/arena_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/option_data.h"
#include "data/table_data.h"
#include "data/table_ladder.h"
#include "data/table_monster.h"
#include "foundation/event_name.h"
#include "foundation/number_format.h"
#include "ui/ui_path.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// A button that sends a message of the UI, as the templates set them.
void BindSend(const Component& owner, const std::string& path, std::string_view field, std::string_view message) {
  // The click handler outlives this call, so it keeps its own string instead of a view of the
  // caller's text.
  std::string name(message);
  BindClick(owner, path, field, [name] { UIStateManager::Send(name); });
}

}  // namespace

// --- pause ---

bool UIGamePausePopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("ImageSound");
  paths_[1] = fields.String("ButtonSound");
  paths_[2] = fields.String("ButtonHome");
  paths_[3] = fields.String("ButtonContinue");
  return UIBasePopupView<UIGamePausePopupModel>::LoadFields(fields);
}

void UIGamePausePopupView::Awake() {
  UIBasePopupView<UIGamePausePopupModel>::Awake();
  ImageSound = BindPath<Image>(*this, paths_[0], "ImageSound");
  BindClick(*this, paths_[1], "ButtonSound", [this] { OnSoundClick(); });
  BindSend(*this, paths_[2], "ButtonHome", EventName::OnPausePopupHome);
  BindSend(*this, paths_[3], "ButtonContinue", EventName::OnPausePopupContinue);
}

void UIGamePausePopupView::OnEnter(UIGamePausePopupModel& model) {
  UIBasePopupView<UIGamePausePopupModel>::OnEnter(model);
  OnRefresh();
}

void UIGamePausePopupView::OnRefresh() {
  const OptionData& option = Data::Option();
  // One icon stands for two options and shows off only when both are off.
  if (Image* icon = ImageSound.Get()) icon->SetSprite(option.isBGM || option.isSFX ? "Img_SoundOn_Icon" : "Img_SoundOff_Icon");
}

void UIGamePausePopupView::OnSoundClick() {
  OptionData& option = Data::Option();
  // Mixed settings go off first: with isBGM on and isSFX off, the first click turns both off and
  // the next turns both on.
  const bool on = !(option.isBGM || option.isSFX);
  option.isBGM = option.isSFX = on;
  OnRefresh();
  // The options are already changed by now, so the choice is kept even when no sound manager
  // exists.
  if (SoundManager::IsValid()) SoundManager::Instance().UpdateSoundMute();
}

void UIGamePausePopupState::OnEvent(EventMessage& msg) {
  UIFreezingPopupState<UIGamePausePopupModel, UIGamePausePopupView>::OnEvent(msg);
  if (msg.Msg == EventName::OnPausePopupHome) {
    // Cleared before the failure is sent, so that whatever handles it finds no gold left; the
    // result popup shows this same value.
    Data::Game().ArenaGold = 0;
    SelfRemove(true);
    EventStateManager::Send(EventName::OnPauseFailedStage);
  } else if (msg.Msg == EventName::OnPausePopupContinue) {
    SelfRemove(true);
  }
}

// --- result ---

bool UIGameResultPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextChapterName");
  paths_[1] = fields.String("TextGold");
  paths_[2] = fields.String("ButtonConfirm");
  return UIBasePopupView<UIGameResultPopupModel>::LoadFields(fields);
}

void UIGameResultPopupView::Awake() {
  UIBasePopupView<UIGameResultPopupModel>::Awake();
  TextChapterName = BindPath<Label>(*this, paths_[0], "TextChapterName");
  TextGold = BindPath<Label>(*this, paths_[1], "TextGold");
  BindClick(*this, paths_[2], "ButtonConfirm", [this] { OnConfirmClick(); });
}

void UIGameResultPopupView::OnEnter(UIGameResultPopupModel& model) {
  // The base's OnEnter is not called here, so the model has to be stored by hand.
  Model = &model;
  OnRefresh();
}

void UIGameResultPopupView::OnRefresh() {
  GameData& game = Data::Game();
  // The index counts from zero, so the first arena reads as number 1.
  if (Label* chapter = TextChapterName.Get())
    chapter->SetText(LocalizeManager::Localize("챕터") + std::to_string(game.GetCurrentArenaIndex() + 1));
  if (Label* gold = TextGold.Get()) gold->SetText(Format("{0}", game.ArenaGold));
}

void UIGameResultPopupView::OnConfirmClick() { UIStateManager::Send(EventName::OnResultPopupConfirm); }

void UIGameResultPopupState::OnEvent(EventMessage& msg) {
  UIFreezingPopupState<UIGameResultPopupModel, UIGameResultPopupView>::OnEvent(msg);
  // The view only sends the confirm; the removal happens here, in the state.
  if (msg.Msg == EventName::OnResultPopupConfirm) SelfRemove(true);
}

// --- special ability ---

bool UIGameSpecialAbilityPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextLevel");
  paths_[1] = fields.String("Temp_Tooptip");
  return UIBasePopupView<UIGameSpecialAbilityPopupModel>::LoadFields(fields);
}

void UIGameSpecialAbilityPopupView::Awake() {
  UIBasePopupView<UIGameSpecialAbilityPopupModel>::Awake();
  TextLevel = BindPath<Label>(*this, paths_[0], "TextLevel");
  Temp_Tooptip = BindPath<Transform>(*this, paths_[1], "Temp_Tooptip");
}

void UIGameSpecialAbilityPopupView::OnEnter(UIGameSpecialAbilityPopupModel& model) {
  UIBasePopupView<UIGameSpecialAbilityPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIGameSpecialAbilityPopupView::OnRefresh() {
  if (Label* text = TextLevel.Get()) text->SetText(std::string(LevelText));
}

void UIGameSpecialAbilityPopupState::OnExit() {
  UIFreezingPopupState<UIGameSpecialAbilityPopupModel, UIGameSpecialAbilityPopupView>::OnExit();
  // Sent after the base has released this popup's freeze, so the colliders don't come back while
  // the popup still holds the battle.
  GameStateManager::Send(EventName::ShotColliderEnable, true);
}

// --- wave clear ---

void UIGameWaveClearPopupState::OnExit() {
  UIPopupSubState<UIGameWaveClearPopupModel, UIGameWaveClearPopupView>::OnExit();
  // Tied to leaving the state rather than to a button, so however the popup goes away the summon
  // is requested, once for each exit.
  EventStateManager::Send(EventName::OnSummonMonster);
}

// --- arena monster information ---

void UIArenaMonsterInfoPopupModel::OnEnter(PopupCallback callback) {
  PopupModel::OnEnter(std::move(callback));
  // Old keys go first in case the model is entered again; with no current arena the list then
  // stays empty and the view sets no pictures.
  appaerMonsterKeyList.clear();
  ArenaData = Data::Game().GetCurrentArenaData();
  if (ArenaData) TableData::TryTableMonsterDataKeyList(ArenaData->battleNum(), appaerMonsterKeyList);
}

bool UIArenaMonsterInfoPopupView::LoadFields(const Fields& fields) {
  paths_[0] = fields.String("TextTitle");
  paths_[1] = fields.String("TextDesc");
  paths_[2] = fields.String("ButtonDontReplay");
  imagePaths_ = fields.StringList("ImageMonsters");
  return UIBasePopupView<UIArenaMonsterInfoPopupModel>::LoadFields(fields);
}

void UIArenaMonsterInfoPopupView::Awake() {
  UIBasePopupView<UIArenaMonsterInfoPopupModel>::Awake();
  TextTitle = BindPath<Label>(*this, paths_[0], "TextTitle");
  TextDesc = BindPath<Label>(*this, paths_[1], "TextDesc");
  BindClick(*this, paths_[2], "ButtonDontReplay", [this] { OnDontReplayClick(); });
  ImageMonsters.clear();
  for (const std::string& path : imagePaths_) ImageMonsters.push_back(BindPath<Image>(*this, path, "ImageMonsters"));
}

void UIArenaMonsterInfoPopupView::OnEnter(UIArenaMonsterInfoPopupModel& model) {
  UIBasePopupView<UIArenaMonsterInfoPopupModel>::OnEnter(model);
  OnRefresh();
}

void UIArenaMonsterInfoPopupView::OnRefresh() {
  if (!Model) return;
  // Without an arena or its table row both texts are blanked, so no text from the template or an
  // earlier arena remains.
  const TableArenaData* row = Model->ArenaData ? Model->ArenaData->TableArenaData() : nullptr;
  if (Label* title = TextTitle.Get()) title->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
  if (Label* desc = TextDesc.Get()) desc->SetText(row ? LocalizeManager::Localize(row->desc_monster_key) : std::string());
  // Key k fills picture k up to the shorter list: 3 keys with 5 pictures set 0 to 2 and leave 3
  // and 4 as they were. A key without a table row leaves its picture unchanged too.
  for (size_t k = 0; k < Model->appaerMonsterKeyList.size() && k < ImageMonsters.size(); ++k) {
    const TableMonsterData* monster = TableData::GetTableMonsterData(Model->appaerMonsterKeyList[k]);
    if (Image* image = ImageMonsters[k].Get(); image && monster) image->SetSprite(monster->small_icon_name);
  }
}

void UIArenaMonsterInfoPopupView::OnDontReplayClick() {
  // The choice is stored on the arena's own data, not in the popup; with no arena there is nothing
  // to store and the popup is still asked to close.
  if (Model && Model->ArenaData) Model->ArenaData->SetMonsterInfoView(false);
  UIStateManager::Send(EventName::ClosePopup);
}

}  // namespace qm
