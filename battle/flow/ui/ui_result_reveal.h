// Pieces shared by the battle result popups: the reveal routine that runs on
// real time while the battle is frozen, the stepped clips of the rows, the
// banner's slide, and the trophy movers of the card trophy bonus.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "app/animation_player.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/ui/rect_transform.h"

namespace qm {

struct CardData;
class UICharacterSmallIcon;
class UIIconAndText;

namespace ResultReveal {

using DeckIcons = std::vector<Ref<UICharacterSmallIcon>>;

// Starts the steps in turn on real time, owned by `owner` so a view put back
// in its pool ends its reveal.
TaskHandle Start(Routine routine, GameObject& owner);
void Stop(TaskHandle& handle);
// Plays a row's clip from its start, showing the row first.
void PlayRow(const Ref<AnimationPlayer>& row);
// Switches the paper panel's clip and plays it.
void PlayPanel(const Ref<AnimationPlayer>& panel, std::string_view clipName);
void HideRow(const Ref<AnimationPlayer>& row);
// Moves the banner to `to` in `seconds` of real time (0: at once).
void SlideBanner(const Ref<RectTransform>& banner, Vector2 to, float seconds);
// Runs `action` after `seconds` of real time while `owner` lives.
void After(GameObject& owner, float seconds, std::function<void()> action);
// A trophy mover from `from` to `to`, played now; `complete` runs on arrival.
// Without the mover template `complete` runs at once, so a bonus is never lost.
void FlyTrophy(Transform& from, Transform& to, std::function<void()> complete);

// The trophies deck card `index` held before the battle's result: the
// committed result's record, else (no result yet) the card's own.
int DeckTrophyBefore(size_t index);
// The icons of the deck in play fill with their cards (their trophies as
// before the result), without levels, and hide until they appear; icons past
// the deck stay as the template has them.
void EnterDeckIcons(const DeckIcons& icons);
void ShowDeckIcons(const DeckIcons& icons);
// One step per deck card: its icon appears, then 0.2 s; then 0.2 s more.
void AddDeckAppear(Routine& routine, const DeckIcons& icons);
// The card trophy bonus, two frames from now on real time: each deck card's
// icon counts by `count` from the trophies it held before the result; each
// bonus card's (a bonus by those) trophy flies from its icon to `total`, and
// the first arrival (only it) runs `firstArrival` and plays the bonus sound.
void AniBonusTrophy(GameObject& owner, const DeckIcons& icons, Ref<UIIconAndText> total,
                    std::function<void(UICharacterSmallIcon&, int trophyBefore)> count,
                    std::function<void(UIIconAndText&)> firstArrival);
// How many icons the deck in play fills.
size_t DeckSize(const DeckIcons& icons);

}  // namespace ResultReveal

}  // namespace qm
