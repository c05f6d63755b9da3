// The cheats on the player's progress: the daily tasks completed, the guide
// quest chain completed by its goal or walked forward, tutorials made
// unfinished or started again. A key the tables do not know is named in a
// red line and changes nothing.
#pragma once

#include <string>

namespace qm::ProgressCheats {

void CompleteQuestTaskAll(const std::string& arg);
// The current guide quest's goal reached by its type, then the guide screens
// refreshed; nothing without a current, unfinished guide quest of a type.
void CompleteGuideQuest();
// n guide quests past the current one paid in table order (0: up to the
// last), then the arena set to 3.
void CompleteGuideQuestAll(const std::string& arg);
void Tutorial(const std::string& arg);
void TutorialRemove(const std::string& arg);

}  // namespace qm::ProgressCheats
