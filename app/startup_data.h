// What start-up asks of the game data: load the static tables, erase or start
// the player's profile, whether the battle tutorial is done, prepare the
// first arena battle, request a save and read the push-notice option. The
// data layer sits above this library, so the game binary binds its Data here
// (see StartupData); until then MemoryStartupData answers: tables that load,
// a new profile in memory, the tutorial rule of the build configuration.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "data/table_enums.h"

namespace qm {

class IStartupData {
 public:
  virtual ~IStartupData() = default;
  // False when the tables cannot be used; `error` says why. The game must
  // not start then.
  virtual bool InitializeTableData(std::string& error) = 0;
  // Erases the saved profile and every preference.
  virtual void DestoryGameData() = 0;
  // Loads or creates the profile, applies the start-of-run rules, migrates
  // and saves it.
  virtual void InitializeGameData() = 0;
  virtual bool IsTutorialComplete(eTutorialType type) const = 0;
  // Prepares the arena battle the first battle scene plays.
  virtual void OnEnter_Arena() = 0;
  // A save after `delay` seconds.
  virtual void SaveData(float delay) = 0;
  // The profile's push-notice option.
  virtual bool IsPushNotice() const = 0;
};

class MemoryStartupData : public IStartupData {
 public:
  std::string tableError;  // non-empty: the tables fail with this text
  std::set<eTutorialType> completedTutorials;
  bool pushNotice = true;
  // Every call by name, in order ("InitializeGameData", "SaveData 1"...).
  std::vector<std::string> calls;

  bool InitializeTableData(std::string& error) override;
  void DestoryGameData() override;
  void InitializeGameData() override { calls.push_back("InitializeGameData"); }
  // Every tutorial counts as complete while the build shows none.
  bool IsTutorialComplete(eTutorialType type) const override;
  void OnEnter_Arena() override { calls.push_back("OnEnter_Arena"); }
  void SaveData(float delay) override;
  bool IsPushNotice() const override { return pushNotice; }
  int CountOf(const std::string& call) const;
};

// The binding of the running Engine. Null unbinds (the memory stand-in
// answers again). A bound object must outlive its binding.
class StartupData {
 public:
  static void Bind(IStartupData* data);
  static IStartupData& Get();
  static MemoryStartupData& Memory();
};

}  // namespace qm
