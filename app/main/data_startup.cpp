#include "app/main/data_startup.h"

#include <cstdio>

#include "battle/flow/battle_records.h"
#include "data/content_check.h"
#include "data/data.h"
#include "data/profile_notice.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

bool DataStartup::InitializeTableData(std::string& error) { return InitializeContent(error); }

void DataStartup::DestoryGameData() { Data::DestoryGameData(); }
void DataStartup::InitializeGameData() {
  // A replacing live state keeps the makers (Data::ReplaceGame), so one
  // install at start serves the whole run.
  InstallBattleMakers(Data::Game());
  Data::InitializeGameData();
  // What happened to the profile, told once; until the title's alert shows
  // it, it is logged here and printed by a headless run.
  if (const std::string notice = LoadNoticeText(Data::Game()); !notice.empty()) {
    Log::Warning("Profile notice: " + notice);
    if (Engine::Get().config().headless) std::printf("Profile notice: %s\n", notice.c_str());
  }
}
bool DataStartup::IsTutorialComplete(eTutorialType type) const { return Data::Game().IsTutorialComplete(type); }
void DataStartup::OnEnter_Arena() { Data::Game().OnEnter_Arena(); }
void DataStartup::SaveData(float delay) { Data::SaveData(delay); }
bool DataStartup::IsPushNotice() const { return Data::Option().isNotification; }

}  // namespace qm
