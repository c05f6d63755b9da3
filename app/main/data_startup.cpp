#include "app/main/data_startup.h"

#include "battle/flow/battle_records.h"
#include "data/data.h"

namespace qm {

bool DataStartup::InitializeTableData(std::string& error) {
  TableLoadResult result = Data::InitializeTableData();
  error = result.message;
  return result.ok;
}

void DataStartup::DestoryGameData() { Data::DestoryGameData(); }
void DataStartup::InitializeGameData() {
  // A replacing live state keeps the makers (Data::ReplaceGame), so one
  // install at start serves the whole run.
  InstallBattleMakers(Data::Game());
  Data::InitializeGameData();
}
bool DataStartup::IsTutorialComplete(eTutorialType type) const { return Data::Game().IsTutorialComplete(type); }
void DataStartup::OnEnter_Arena() { Data::Game().OnEnter_Arena(); }
void DataStartup::SaveData(float delay) { Data::SaveData(delay); }
bool DataStartup::IsPushNotice() const { return Data::Option().isNotification; }

}  // namespace qm
