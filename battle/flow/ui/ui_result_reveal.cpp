/*
 * Runs the timed steps of a battle result popup as scheduler tasks and tweens on unscaled time,
 * and walks the deck in play beside a list of icons. Deck card and icon share one index, bounded
 * by DeckSize. EnterDeckIcons has to come first because it fills and hides the icons;
 * ShowDeckIcons then reveals them together, or AddDeckAppear one by one. Trophy counts shown go
 * through DeckTrophyBefore, so the icons and the bonus flight start from the same numbers.
 */
#include "battle/flow/ui/ui_result_reveal.h"

#include <algorithm>

#include "app/effect_manager.h"
#include "app/effect_mover.h"
#include "battle/flow/ui/ui_rect_tween.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/tween/tween_system.h"
#include "data/card_data.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/table_data.h"
#include "ui/ui_path.h"
#include "ui/ui_sound.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_unit_small_icon.h"

namespace qm::ResultReveal {

TaskHandle Start(Routine routine, GameObject& owner) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &owner;
  return Engine::Get().tasks().Start(std::move(routine), options);
}

void Stop(TaskHandle& handle) {
  if (handle.valid()) Engine::Get().tasks().Stop(handle);
  // Cleared so that a later Stop finds no valid handle and does nothing.
  handle = {};
}

void PlayRow(const Ref<AnimationPlayer>& row) {
  if (AnimationPlayer* player = row.Get()) player->OnPlayActive();
}

void PlayPanel(const Ref<AnimationPlayer>& panel, std::string_view clipName) {
  AnimationPlayer* player = panel.Get();
  if (!player) return;
  player->SetClip(clipName);
  player->OnPlayActive();
}

void HideRow(const Ref<AnimationPlayer>& row) {
  if (AnimationPlayer* player = row.Get()) player->gameObject().SetActive(false);
}

void SlideBanner(const Ref<RectTransform>& banner, Vector2 to, float seconds) {
  RectTransform* rect = banner.Get();
  if (!rect) return;
  if (seconds <= 0) {
    // A slide still running would overwrite the position set next; the timed path gets the same
    // kill inside MoveAnchored.
    Engine::Get().Service<TweenSystem>().KillTarget(*rect);
    rect->SetAnchoredPosition(to);
    return;
  }
  MoveAnchored(*rect, to, seconds).SetUnscaledTime(true);
}

void After(GameObject& owner, float seconds, std::function<void()> action) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.owner = &owner;
  Engine::Get().tasks().After(seconds, std::move(action), options);
}

void FlyTrophy(Transform& from, Transform& to, std::function<void()> complete) {
  auto* mover = EffectManager::Instance().ShowEffectMove<BaseEffectMover>(EffectName::EffectMove_Trophy, from, to);
  if (!mover) {
    Log::WarnOnce("ResultReveal.EffectMove_Trophy", "No \"EffectMove_Trophy\" mover: the trophy bonus is counted without it");
    if (complete) complete();
    return;
  }
  float pop = Engine::Get().random(RandomStream::Cosmetic).Range(0.3f, 0.5f);
  mover->SetStartMove(0.3f, 0.2f, pop).SetScale(1, 1).OnComplete(std::move(complete), true).OnPlay(0);
}

// The smaller count keeps both lists in range: 8 cards and 5 icons give 5.
size_t DeckSize(const DeckIcons& icons) { return std::min(Data::Game().CurrentDeckCardList.size(), icons.size()); }

int DeckTrophyBefore(size_t index) {
  const GameData& game = Data::Game();
  const BattleResultRecord& record = game.BattleResult;
  // The record wins once the result is committed, since the card's own count may have moved by
  // then. An index past the record falls back to the card, and one past the deck, or an empty
  // slot, gives 0.
  if (record.committed && index < record.deckTrophyBefore.size()) return record.deckTrophyBefore[index];
  const std::vector<CardData*>& deck = game.CurrentDeckCardList;
  return index < deck.size() && deck[index] ? deck[index]->trophy : 0;
}

void EnterDeckIcons(const DeckIcons& icons) {
  const std::vector<CardData*>& deck = Data::Game().CurrentDeckCardList;
  for (size_t i = 0; i < DeckSize(icons); ++i) {
    UICharacterSmallIcon* icon = icons[i].Get();
    if (!icon || !deck[i]) continue;
    icon->OnEnter(deck[i]);
    // Written after OnEnter so that the count from before the result is the one left on the label.
    if (UIIconAndText* trophy = icon->UIITTropy.get()) trophy->SetText(std::to_string(DeckTrophyBefore(i)));
    icon->SetLevelActive(false);
    icon->gameObject().SetActive(false);
  }
}

void ShowDeckIcons(const DeckIcons& icons) {
  for (size_t i = 0; i < DeckSize(icons); ++i) SetShown(icons[i], true);
}

void AddDeckAppear(Routine& routine, const DeckIcons& icons) {
  // The number of steps is fixed when the routine is built. Five cards make five waits of 0.2 s
  // plus the closing one, 1.2 s in all; an icon that is gone still takes its 0.2 s.
  for (size_t i = 0; i < DeckSize(icons); ++i) {
    Ref<UICharacterSmallIcon> ref = icons[i];
    routine
        .Do([ref] {
          // Shown here too: an icon without an appear clip would stay hidden.
          if (UICharacterSmallIcon* icon = ref.Get()) {
            icon->gameObject().SetActive(true);
            icon->Dramatic();
          }
        })
        .WaitSeconds(0.2);
  }
  routine.WaitSeconds(0.2);
}

void AniBonusTrophy(GameObject& owner, const DeckIcons& icons, Ref<UIIconAndText> total,
                    std::function<void(UICharacterSmallIcon&, int trophyBefore)> count,
                    std::function<void(UIIconAndText&)> firstArrival) {
  Routine later;
  // The lambda owns copies of the icons and callbacks because it runs after this call has
  // returned; the deck and the limit are read only then.
  later.WaitFrames(2).Do([icons, total, count, firstArrival] {
    const std::vector<CardData*>& deck = Data::Game().CurrentDeckCardList;
    const int bonusLimit = TableData::GetDefineInt("DefineValue_CARD_TROPHY_BONUS_LIMIT");
    bool first = true;
    for (size_t i = 0; i < DeckSize(icons); ++i) {
      CardData* card = deck[i];
      UICharacterSmallIcon* icon = icons[i].Get();
      if (!card || !icon) continue;
      const int before = DeckTrophyBefore(i);
      count(*icon, before);
      // The icon has already counted by now; the limit only decides whether a trophy flies. With a
      // limit of 100, a card at 99 sends one and a card at 100 does not.
      if (!(before < bonusLimit)) continue;
      std::function<void()> arrival;
      // The arrival action goes to the first bonus card in deck order, not to whichever mover
      // lands first; later movers carry an empty action.
      if (first) {
        arrival = [total, firstArrival] {
          if (UIIconAndText* counter = total.Get()) firstArrival(*counter);
          PlayUISound("Sound_SFX_UI_22");
        };
        first = false;
      }
      Transform& from = icon->UIITTropy ? icon->UIITTropy->transform() : icon->transform();
      // With the total counter gone nothing flies, and the arrival action then plays only the
      // sound.
      if (UIIconAndText* counter = total.Get()) FlyTrophy(from, counter->transform(), std::move(arrival));
      else if (arrival) arrival();
    }
  });
  Start(std::move(later), owner);
}

}  // namespace qm::ResultReveal
