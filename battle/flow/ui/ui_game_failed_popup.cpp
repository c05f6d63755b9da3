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

int UIGameFailedPopupModel::Trophy() const { return Data::User().trophy; }

int UIGameFailedPopupModel::SubTrophy() const { return int(TableData::GetDefineValue("DefineValue_DUNGEON_FAIL_TROPHY")); }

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
  ResultReveal::HideRow(AnimationCardFrame);
  const std::vector<CardData*>& deck = Data::Game().CurrentDeckCardList;
  for (size_t i = 0; i < CharacterSmallIcons.size() && i < deck.size(); ++i) {
    UICharacterSmallIcon* icon = CharacterSmallIcons[i].Get();
    if (!icon || !deck[i]) continue;
    icon->OnEnter(deck[i]);
    icon->SetLevelActive(false);
    icon->gameObject().SetActive(false);
  }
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
  r.Do([this, paperClipName] {
    ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
    ResultReveal::PlayRow(AnimationCardFrame);
  });
  size_t cards = std::min(Data::Game().CurrentDeckCardList.size(), CharacterSmallIcons.size());
  for (size_t i = 0; i < cards; ++i) {
    r.Do([this, i] {
       // Shown here too: an icon without an appear clip would stay hidden.
       if (UICharacterSmallIcon* icon = CharacterSmallIcons[i].Get()) {
         icon->gameObject().SetActive(true);
         icon->Dramatic();
       }
     }).WaitSeconds(0.2);
  }
  r.WaitSeconds(0.2).Do([this] { SetState(State::DeckTrophy); });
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
  const int b = Data::Game().GetCardTrophyBonusCount();
  Ref<UIGameFailedPopupView> self(this);
  Routine later;
  later.WaitFrames(2).Do([self, s, b] {
    UIGameFailedPopupView* view = self.Get();
    if (!view) return;
    const std::vector<CardData*>& deck = Data::Game().CurrentDeckCardList;
    UIIconAndText* total = view->UIITTropy.Get();
    bool first = true;
    for (size_t i = 0; i < deck.size() && i < view->CharacterSmallIcons.size(); ++i) {
      CardData* card = deck[i];
      UICharacterSmallIcon* icon = view->CharacterSmallIcons[i].Get();
      if (!card || !icon) continue;
      const int t = card->trophy;
      icon->DramaticTropyValue(float(t), float(t - s <= 0 ? -t : -s), "N0", TaskSegment::Unscaled);
      if (!card->IsBonusTrophy()) continue;
      std::function<void()> complete;
      if (first) {
        // The loss is softened down to no loss at all, never into a gain:
        // the confirm action takes max(s - b, 0) trophies.
        Ref<UIIconAndText> counter(total);
        complete = [counter, s, b] {
          if (UIIconAndText* c = counter.Get()) c->Dramatic(float(-s), float(std::min(b, s)), "N0", TaskSegment::Unscaled);
          PlayUISound("Sound_SFX_UI_22");
        };
        first = false;
      }
      Transform& from = icon->UIITTropy ? icon->UIITTropy->transform() : icon->transform();
      if (total) ResultReveal::FlyTrophy(from, total->transform(), std::move(complete));
      else if (complete) complete();
    }
  });
  ResultReveal::Start(std::move(later), gameObject());
}

void UIGameFailedPopupView::SkipDeckTrophy(std::string_view paperClipName) {
  SetShown(AnimationCardFrame, true);
  const std::vector<CardData*>& deck = Data::Game().CurrentDeckCardList;
  for (size_t i = 0; i < deck.size() && i < CharacterSmallIcons.size(); ++i) SetShown(CharacterSmallIcons[i], true);
  ResultReveal::PlayPanel(AnimationPanelFrame, paperClipName);
}

void UIGameFailedPopupView::OnSkipClick() {
  if (!Model || Model->AnimaionState == State::Complete) return;
  ResultReveal::Stop(reveal);
  if (Model->AnimaionState == State::None) SkipCastle();
  if (Model->IsAtMost(State::Castle)) SkipTrophy(keyGameClearPopupPaperPanel_2);
  if (Model->IsAtMost(State::Trophy)) SkipDeckTrophy(keyGameClearPopupPaperPanel_2);
  if (Model->IsAtMost(State::DeckTrophy)) SkipBonusTrophy();
  SkipComplete(Model->IsAtMost(State::BonusTrophy));
}

}  // namespace qm
