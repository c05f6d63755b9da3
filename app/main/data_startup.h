// The game data behind the start-up's data needs: the binary links the data
// layer, which sits above the start-up's library, and binds this for the run.
#pragma once

#include "app/startup_data.h"

namespace qm {

class DataStartup : public IStartupData {
 public:
  bool InitializeTableData(std::string& error) override;
  void DestoryGameData() override;
  void InitializeGameData() override;
  bool IsTutorialComplete(eTutorialType type) const override;
  void OnEnter_Arena() override;
  void SaveData(float delay) override;
  bool IsPushNotice() const override;
};

}  // namespace qm
