/*
 * Carries the first battle's tutorial pages from one guided step to the next. CreatePage turns a
 * table row into a page object, which then works through its play, event and leave calls and moves
 * on by sending OnNextTutorialPage. The sling pages open one slot and wait for the shot to end,
 * page 08 runs the wave summon as a tagged task, leaving 13 starts the stage, and 15 waits for a
 * win or a loss. Each override calls the base first, and an OnPlay goes no further if the page is
 * closed by then.
 */
#include "lobby/tutorial/tutorial_battle_pages.h"

#include <string>

#include "app/event_state_manager.h"
#include "app/pool_manager.h"
#include "battle/units/actor_manager.h"
#include "battle/units/game_actor.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/reward_data.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "data/table_progress.h"
#include "data/user_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "foundation/event_name.h"
#include "lobby/tutorial/ui_cutscene.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {

// The units stop two frames after a guided page is left, once the launch's
// last slide step has run.
void StopUnitsSoon() {
  // The task does not belong to the page and runs on after it is gone. The actor manager is looked
  // up only in the second step, as it may have gone away during the two frames.
  Engine::Get().tasks().Start(Routine{[] { return Wait::Frames(2); },
                                      [] {
                                        if (ActorManager* actors = ActorManager::Registered()) actors->OnStopBehavior();
                                        return Wait::Done();
                                      }});
}

void NextPage() { UIStateManager::Send(EventName::OnNextTutorialPage); }

}  // namespace

// The row's number is not the page's number: 3, for instance, gives page 11. A number outside 1 to
// 5 gives null, which the caller has to expect.
std::unique_ptr<BaseTutorialPageData> TutorialStateData_Battle::CreatePage(const TableTutorialData& row) {
  switch (row.exception_num) {
    case 1: return std::make_unique<TutorialStatePageBattle_06>();
    case 2: return std::make_unique<TutorialStatePageBattle_08>();
    case 3: return std::make_unique<TutorialStatePageBattle_11>();
    case 4: return std::make_unique<TutorialStatePageBattle_13>();
    case 5: return std::make_unique<TutorialStatePageBattle_15>();
    default: return nullptr;
  }
}

// ---------------------------------------------------------------- 06 and 11

TutorialStatePageBattle_06::TutorialStatePageBattle_06()
    : TutorialStatePageBattleSling(kArea, EventName::ShotColliderRightEnable, kCard) {}

// Only the data differs from page 06: the left slot, its own area template and another card. The
// base keeps these texts as string views, so they must be constants that outlive the page.
TutorialStatePageBattle_11::TutorialStatePageBattle_11()
    : TutorialStatePageBattleSling(kArea, EventName::ShotColliderLeftEnable, kCard) {}

void TutorialStatePageBattleSling::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  UITutorialOverlay* view = FindTutorialOverlay();
  UICutsceneFocusDrag* drag = view ? view->CutSceneFocusDrag.Get() : nullptr;
  Pool* pool = PoolManager::EffectPool();
  if (drag && pool) {
    Transform& parent = drag->transform();
    area = pool->SpawnRef<RectTransform>(areaTemplate_, &parent);
    if (RectTransform* rect = area.Get()) {
      // Under the hint's finger, which stays on top.
      rect->SetAsFirstSibling();
      rect->SetAnchoredPosition({0, 0});
    }
  }
  if (!area.Get())
    Log::WarnOnce("tutorial.area." + std::string(areaTemplate_),
                  "Tutorial: no \"" + std::string(areaTemplate_) + "\" in the effect pool; the drag area is not marked");
  // Sent whether or not the marker was spawned, so a missing template costs only the highlight and
  // the slot still opens for the shot.
  EventStateManager::Send(enableMessage_, true);
  const TableCardData* card = TableData::GetTableCardData(cardKey_);
  if (!card) Log::WarnOnce("tutorial.card." + std::string(cardKey_), "Tutorial: no card row \"" + std::string(cardKey_) + "\"");
  if (DungeonData* dungeon = Data::Game().GetDungeonData(); dungeon && card) {
    // The mana is set, not added: a card costing 3 leaves the castle with 3, enough for this one
    // shot. OnMana follows the change, so its listeners find the new value.
    dungeon->SetCastleMP(eTeamType::Mine, float(card->cost));
    UIStateManager::Send(EventName::OnMana, eTeamType::Mine);
  }
}

// Taking hold of the slot hides the hints and a cancelled drag brings them back. The shot itself
// removes the marker and turns the slots off, but the page moves on only at OnUnitSlingEnd, so the
// launch plays out first.
void TutorialStatePageBattleSling::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg == EventName::CharacterShot) {
    ReturnArea();
    EventStateManager::Send(EventName::ShotColliderEnable, false);
  } else if (msg.Msg == EventName::ShotControllEnter) {
    ShowHints(false);
  } else if (msg.Msg == EventName::ShotControllCancel) {
    ShowHints(true);
  } else if (msg.Msg == EventName::OnUnitSlingEnd) {
    NextPage();
  }
}

void TutorialStatePageBattleSling::OnLeave() {
  BaseTutorialPageData::OnLeave();
  // A page left without its shot (the system text tapped) takes its marker along.
  ReturnArea();
  StopUnitsSoon();
}

void TutorialStatePageBattleSling::ReturnArea() {
  RectTransform* rect = area.Get();
  // The reference is cleared before the despawn, so a second call finds nothing. This matters
  // because after a shot both CharacterShot and OnLeave come here, and the marker must go back to
  // the pool just once.
  area = {};
  if (!rect) return;
  if (Pool* pool = PoolManager::EffectPool()) pool->Despawn(*rect);
}

// The finger on the slot hides the hint that shows where to put it.
void TutorialStatePageBattleSling::ShowHints(bool on) {
  UITutorialOverlay* view = FindTutorialOverlay();
  if (!view) return;
  if (UICutsceneFocusDrag* drag = view->CutSceneFocusDrag.Get()) drag->gameObject().SetActive(on);
  if (UICutsceneSystem* system = view->CutSceneSystem.Get()) system->gameObject().SetActive(on);
}

// ---------------------------------------------------------------- 08

BattleTutorialHooks& BattleTutorialHooks::Current() { return Engine::Get().Service<BattleTutorialHooks>(); }

void TutorialStatePageBattle_08::OnPlay() {
  BaseTutorialPageData::OnPlay();
  if (closed_) return;
  // Without its event message the focus does not move this page on; OnUnitSlingEnd does.
  if (UITutorialOverlay* view = FindTutorialOverlay())
    if (UICutsceneFocus* focus = view->CutSceneFocus.Get()) focus->eventMessage.clear();
  const auto& summon = BattleTutorialHooks::Current().summon;
  // The hook is tested first because calling an empty std::function throws. An unbound hook and
  // one that returns no task end alike: state is false and nothing is started.
  std::optional<Routine> waves = summon ? summon() : std::nullopt;
  state = waves.has_value();
  if (!waves) return;
  TaskOptions options;
  // The tag is how OnLeave finds the task again; without it the waves would go on after the page.
  options.tag = std::string(kSummonTag);
  Engine::Get().tasks().Start(std::move(*waves), options);
}

void TutorialStatePageBattle_08::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg == EventName::OnUnitSlingEnd) NextPage();
}

void TutorialStatePageBattle_08::OnLeave() {
  BaseTutorialPageData::OnLeave();
  Engine::Get().tasks().StopTag(kSummonTag);
  StopUnitsSoon();
}

// ---------------------------------------------------------------- 13

void TutorialStatePageBattle_13::OnLeave() {
  BaseTutorialPageData::OnLeave();
  UIStateManager::Send(EventName::ShotColliderEnable, true);
  // By now every slot takes touches. The stage start is announced before OnStartBehavior sets
  // going the units that the earlier pages had stopped.
  EventStateManager::Send(EventName::OnStartStage);
  if (ActorManager* actors = ActorManager::Registered()) actors->OnStartBehavior();
}

// ---------------------------------------------------------------- 15

void TutorialStatePageBattle_15::OnEvent(EventMessage& msg) {
  BaseTutorialPageData::OnEvent(msg);
  if (msg.Msg == EventName::OnClearStage) {
    NextPage();
  } else if (msg.Msg == EventName::OnCastleDie) {
    // A lost battle still leads on: the gift cards are added, and the gold is raised to the
    // upgrade's cost if it is lower. At a cost of 100, 40 gold becomes 100 and 250 stays 250. A
    // missing level row skips only the gold.
    GameData& game = Data::Game();
    RewardData gift(kGift, kGiftAmount, eRewardCondition::None);
    game.AddReward(gift);
    if (const TableCardLevelData* level = TableData::GetTableCardLevelData(kUpgradeLevel)) {
      UserData& user = Data::User();
      if (user.gold < level->cost_gold_normal) user.gold = level->cost_gold_normal;
    } else {
      Log::WarnOnce("tutorial.upgradelevel", "Tutorial: no card level row \"" + std::string(kUpgradeLevel) + "\"");
    }
    NextPage();
  }
}

}  // namespace qm
