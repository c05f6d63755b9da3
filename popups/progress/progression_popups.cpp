/*
 * Enters the progression popups' view components and states into two registries under string
 * names. Both functions test each name separately and keep an entry that is already there, so a
 * repeated call adds only what is absent.
 */
#include "popups/progress/progression_popups.h"

#include <utility>

#include "engine/assets/component_registry.h"
#include "popups/progress/ui_arena_info_popup.h"
#include "popups/progress/ui_attendance_reward_popup.h"
#include "popups/progress/ui_battle_list_popup.h"
#include "popups/progress/ui_battle_pass_info_popup.h"
#include "popups/progress/ui_battle_pass_popup.h"
#include "popups/progress/ui_guide_quest_popup.h"
#include "popups/progress/ui_level_quest_popup.h"
#include "popups/progress/ui_quest_popup.h"
#include "popups/progress/ui_season_result_popup.h"
#include "popups/progress/ui_user_level_up_popup.h"
#include "ui/ui_popup_registry.h"

namespace qm {
namespace {

template <class T>
void AddComponent(ComponentRegistry& registry, const char* name) {
  // The test is made for each name, so a registry that already holds some of these components is
  // completed rather than skipped as a whole.
  if (!registry.HasComponent(name)) registry.Register<T>(name);
}

}  // namespace

void RegisterProgressionComponents(ComponentRegistry& registry) {
  AddComponent<UIUserLevelUpPopupView>(registry, "UIUserLevelUpPopupView");
  AddComponent<UISeasonResultPopupView>(registry, "UISeasonResultPopupView");
  AddComponent<UIArenaInfoPopupView>(registry, "UIArenaInfoPopupView");
  AddComponent<UILevelQuestPopupView>(registry, "UILevelQuestPopupView");
  AddComponent<UIGuideQuestPopupView>(registry, "UIGuideQuestPopupView");
  AddComponent<UIQuestPopupView>(registry, "UIQuestPopupView");
  // This row component and UIAttendanceRewardElement below have no state of their own in
  // RegisterProgressionPopups; the other thirteen names each pair with one there.
  AddComponent<UIQuestTaskFrame>(registry, "UIQuestTaskFrame");
  AddComponent<UIAttendanceRewardPopupView>(registry, "UIAttendanceRewardPopupView");
  AddComponent<UIAttendanceRewardElement>(registry, "UIAttendanceRewardElement");
  AddComponent<UIArenaListPopupView>(registry, "UIArenaListPopupView");
  AddComponent<UIPvPListPopupView>(registry, "UIPvPListPopupView");
  AddComponent<UIBattlePassPopupView>(registry, "UIBattlePassPopupView");
  AddComponent<UIPvPBattlePassPopupView>(registry, "UIPvPBattlePassPopupView");
  AddComponent<UIBattlePassInfoPopupView>(registry, "UIBattlePassInfoPopupView");
  AddComponent<UIPvPBattlePassInfoPopupView>(registry, "UIPvPBattlePassInfoPopupView");
}

// UISeasonResultPopupState is also a name that RegisterLobbyPopups fills when it is missing.
// Neither function replaces an entry, so the first to run decides which popup opens, and this one
// has to come first for the real season result to be used.
void RegisterProgressionPopups(UIPopupRegistry& registry) {
  // Of<T>() turns each class into a plain UIStateType value, so one loop can handle thirteen
  // different states. The names decay to const char* inside std::pair, which gives all the entries
  // the same type despite their different lengths, as the braced list needs. A new popup takes one
  // more pair here and, for its view, one more AddComponent line above.
  for (auto [name, type] : {std::pair{"UIUserLevelUpPopupState", UIStateType::Of<UIUserLevelUpPopupState>()},
                            std::pair{"UISeasonResultPopupState", UIStateType::Of<UISeasonResultPopupState>()},
                            std::pair{"UIArenaInfoPopupState", UIStateType::Of<UIArenaInfoPopupState>()},
                            std::pair{"UILevelQuestPopupState", UIStateType::Of<UILevelQuestPopupState>()},
                            std::pair{"UIGuideQuestPopupState", UIStateType::Of<UIGuideQuestPopupState>()},
                            std::pair{"UIQuestPopupState", UIStateType::Of<UIQuestPopupState>()},
                            std::pair{"UIAttendanceRewardPopupState", UIStateType::Of<UIAttendanceRewardPopupState>()},
                            std::pair{"UIArenaListPopupState", UIStateType::Of<UIArenaListPopupState>()},
                            std::pair{"UIPvPListPopupState", UIStateType::Of<UIPvPListPopupState>()},
                            std::pair{"UIBattlePassPopupState", UIStateType::Of<UIBattlePassPopupState>()},
                            std::pair{"UIPvPBattlePassPopupState", UIStateType::Of<UIPvPBattlePassPopupState>()},
                            std::pair{"UIBattlePassInfoPopupState", UIStateType::Of<UIBattlePassInfoPopupState>()},
                            std::pair{"UIPvPBattlePassInfoPopupState", UIStateType::Of<UIPvPBattlePassInfoPopupState>()}})
    if (!registry.Find(name)) registry.Add(name, type);
}

}  // namespace qm
