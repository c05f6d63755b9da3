// The first battle's special pages: one sling slot at a time is opened for a
// guided shot (pages 06 and 11), the portal summons a wave while the player
// watches (08), the stage starts for real when 13 is left, and the last page
// (15) waits for the battle's end, making up for a lost battle with the cards
// and gold of the first card upgrade.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "lobby/tutorial/tutorial_run.h"

namespace qm {

class RectTransform;

// A guided shot from one slot: the slot's drag area is marked, the slot takes
// touches and the castle holds just the mana of the slot's card.
class TutorialStatePageBattleSling : public BaseTutorialPageData {
 public:
  Ref<RectTransform> area;

  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
  void OnLeave() override;

 protected:
  TutorialStatePageBattleSling(std::string_view areaTemplate, std::string_view enableMessage, std::string_view cardKey)
      : areaTemplate_(areaTemplate), enableMessage_(enableMessage), cardKey_(cardKey) {}

 private:
  void ReturnArea();
  void ShowHints(bool on);

  std::string_view areaTemplate_, enableMessage_, cardKey_;
};

class TutorialStatePageBattle_06 : public TutorialStatePageBattleSling {
 public:
  static constexpr std::string_view kArea = "UITutoObject_DragArea_R";
  static constexpr std::string_view kCard = "Card_10001";
  TutorialStatePageBattle_06();
};

class TutorialStatePageBattle_11 : public TutorialStatePageBattleSling {
 public:
  static constexpr std::string_view kArea = "UITutoObject_DragArea_L";
  static constexpr std::string_view kCard = "Card_10002";
  TutorialStatePageBattle_11();
};

// What the first battle's pages ask of the battle's rules, which sit below
// the tutorial: bound by the battle's game state while a battle runs.
struct BattleTutorialHooks {
  // The arena rules' wave summon as a task, or none outside an arena battle.
  std::function<std::optional<Routine>()> summon;
  static BattleTutorialHooks& Current();
};

// The portal summons while this page shows (an arena battle only).
class TutorialStatePageBattle_08 : public BaseTutorialPageData {
 public:
  static constexpr std::string_view kSummonTag = "DungeonSummonTimer";
  // Whether an arena battle's rules took the summon task.
  bool state = false;

  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
  void OnLeave() override;
};

// Leaving it starts the stage: every slot takes touches and the units move.
class TutorialStatePageBattle_13 : public BaseTutorialPageData {
 public:
  void OnLeave() override;
};

// Waits for the battle's end; a fallen castle gets the first upgrade's cards
// and gold.
class TutorialStatePageBattle_15 : public BaseTutorialPageData {
 public:
  static constexpr std::string_view kGift = "Gift_Card_1";
  static constexpr float kGiftAmount = 3;
  static constexpr std::string_view kUpgradeLevel = "CardLevel_10002";

  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
