/*
 * Reveals an arena defeat step by step and lets a tap jump to its end. The model reads the
 * trophies from the committed battle result, or from the profile while none is committed. Cor_Anim
 * queues the steps, and AnimaionState records the last one reached, which tells OnSkipClick what
 * is still to be shown. The trophy step counts down to the capped loss, then the bonus step moves
 * that total to the softened change.
 */
#include "battle/flow/ui/ui_game_failed_popup.h"

#include <algorithm>

#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "data/user_data.h"
#include "ui/ui_sound.h"
#include "ui/zv_button.h"

namespace qm {

int UIGameFailedPopupModel::Trophy() const {
  // The loss is written when it is decided: the popup counts from before it.
  const BattleResultRecord& result = Data::Game().BattleResult;
  return result.committed ? result.trophyBefore : Data::User().trophy;
}

int UIGameFailedPopupModel::CardTrophyBonus() const {
  const GameData& game = Data::Game();
  return game.BattleResult.committed ? game.BattleResult.cardTrophyBonus : game.GetCardTrophyBonusCount();
}

int UIGameFailedPopupModel::SubTrophy() const { return TableData::GetDefineInt("DefineValue_DUNGEON_FAIL_TROPHY"); }

// With a table loss of 30 and 12 trophies held, this shows 12.
int UIGameFailedPopupModel::ShownSubTrophy() const { return std::min(SubTrophy(), std::max(Trophy(), 0)); }

int UIGameFailedPopupModel::TrophyChange(int bonus) const {
  // The bonus comes off the loss before the cap. A loss of 30, a bonus of 10 and 12 held give
  // min(12, 20), so -12; a bonus of 40 gives no change.
  return -std::min(std::max(Trophy(), 0), std::max(SubTrophy() - bonus, 0));
}

bool UIGameFailedPopupView::LoadFields(const Fields& fields) {
  cardFramePath_ = fields.String("AnimationCardFrame");
  iconPaths_ = fields.StringList("CharacterSmallIcons");
  skipPath_ = fields.String("ButtonSkip");
  buttonPath_ = fields.String("ButtonConfirm");
  return UIBaseGameFailedPopupView<UIGameFailedPopupModel>::LoadFields(fields);
}

void UIGameFailedPopupView::Awake() {
  UIBaseGameFailedPopupView<UIGameFailedPopupModel>::Awake();
  AnimationCardFrame = BindPath<AnimationPlayer>(*this, cardFramePath_, "AnimationCardFrame");
  CharacterSmallIcons.clear();
  for (const std::string& path : iconPaths_) CharacterSmallIcons.push_back(BindPath<UICharacterSmallIcon>(*this, path, "CharacterSmallIcons"));
  // The buttons live in this view's own tree and die with it.
  if (ButtonEx* skip = BindPath<ButtonEx>(*this, skipPath_, "ButtonSkip").Get()) skip->onClick().AddListener([this] { OnSkipClick(); });
  if (ButtonEx* confirm = BindPath<ButtonEx>(*this, buttonPath_, "ButtonConfirm").Get())
    confirm->onClick().AddListener([this] { OnCloseClick(); });
}

void UIGameFailedPopupView::OnEnter(UIGameFailedPopupModel& model) {
  UIBaseGameFailedPopupView<UIGameFailedPopupModel>::OnEnter(model);
  // The base has started the reveal by now, but the card step waits behind the banner and trophy
  // steps, so the row is hidden in time.
  ResultReveal::HideRow(AnimationCardFrame);
  ResultReveal::EnterDeckIcons(CharacterSmallIcons);
}

Routine UIGameFailedPopupView::Cor_Anim() {
  Routine r;
  CorCastle(r);
  CorTrophy(r, keyGameClearPopupPaperPanel_1);
  CorDeckTrophy(r, keyGameClearPopupPaperPanel_2);
  CorBonusTrophy(r);
  CorComplete(r);
  return r;
}

void UIGameFailedPopupView::CorDeckTrophy(Routine& r, std::string paperClipName) {
  // The name is captured by value because the step runs after this call has returned.
  r.Do([this, paperClipName] {
    ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
    ResultReveal::PlayRow(AnimationCardFrame);
  });
  ResultReveal::AddDeckAppear(r, CharacterSmallIcons);
  r.Do([this] { SetState(State::DeckTrophy); });
}

void UIGameFailedPopupView::CorBonusTrophy(Routine& r) {
  r.Do([this] {
     AniBonusTrophy();
     SetState(State::BonusTrophy);
   }).WaitSeconds(1);
}

void UIGameFailedPopupView::AniBonusTrophy() {
  if (!Model) return;
  const int s = Model->SubTrophy();
  const int shown = Model->ShownSubTrophy();
  const int change = Model->TrophyChange(Model->CardTrophyBonus());
  ResultReveal::AniBonusTrophy(
      gameObject(), CharacterSmallIcons, UIITTropy,
      [s](UICharacterSmallIcon& icon, int t) {
        // The second value is the amount to move by, and a card never falls below 0: with s = 30,
        // a count of 20 moves by -20 and one of 50 by -30.
        icon.DramaticTropyValue(float(t), float(t - s <= 0 ? -t : -s), "N0", TaskSegment::Unscaled);
      },
      // The total ends at what the loss took from the player.
      [shown, change](UIIconAndText& total) {
        // With 12 shown and a change of -5, the total starts at -12 and moves by +7.
        total.Dramatic(float(-shown), float(change + shown), "N0", TaskSegment::Unscaled);
      });
}

void UIGameFailedPopupView::SkipDeckTrophy(std::string_view paperClipName) {
  SetShown(AnimationCardFrame, true);
  ResultReveal::ShowDeckIcons(CharacterSmallIcons);
  ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
}

void UIGameFailedPopupView::OnSkipClick() {
  if (!Model || Model->AnimaionState == State::Complete) return;
  // Stopped first, so that no queued step replays what the skips finish. The state stays as it was
  // until SkipComplete, so each test below sees where the reveal was cut off: at Trophy, only the
  // cards, the bonus and the button remain.
  ResultReveal::Stop(reveal);
  if (Model->AnimaionState == State::None) SkipCastle();
  if (Model->IsAtMost(State::Castle)) SkipTrophy(keyGameClearPopupPaperPanel_2);
  if (Model->IsAtMost(State::Trophy)) SkipDeckTrophy(keyGameClearPopupPaperPanel_2);
  if (Model->IsAtMost(State::DeckTrophy)) SkipBonusTrophy();
  SkipComplete(Model->IsAtMost(State::BonusTrophy));
}

}  // namespace qm
