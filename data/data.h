// The root object through which every subsystem reaches the game's data: the
// static tables and the player's live state with its saved profile.
#pragma once

#include <memory>

#include "data/game_data.h"
#include "data/profile_autosave.h"
#include "data/profile_enums.h"
#include "data/table_data.h"
#include "foundation/singleton.h"

namespace qm {

class Data : public Singleton<Data> {
 public:
  Data();
  ~Data() override;

  TableData& tables() { return *tableData_; }

  // The tables of the running game.
  static TableData& Tables() { return Instance().tables(); }
  // The start-up step that loads the static tables; the game must not start
  // when it fails.
  static TableLoadResult InitializeTableData() { return Tables().Initialize(); }

  // The live state, made with an empty profile on first use; the game clock
  // reads the stored time offset of its profile.
  static GameData& Game();
  static UserData& User() { return Game().User(); }
  static BattlePassData& BattlePass() { return User().battlePassData; }
  static PvPBattlePassData& PvPBattlePass() { return User().pvpBattlePassData; }
  static OptionData& Option() { return User().optionData; }
  // The record of the battle in progress; null outside a battle.
  static DungeonData* Dungeon() { return Game().GetDungeonData(); }
  // The tables, then the player state (for code that runs before start-up).
  static eDataResult Initialize();
  // The start-up of the player state: load, first run, rebuild, save,
  // migration, preferences flushed.
  static eDataResult InitializeGameData();
  // (Re)starts the autosave with this first delay in seconds.
  static void SaveData(float delay);
  // The autosave; null until the first SaveData.
  static const ProfileAutosave* Autosave() { return Instance().autosave_.get(); }
  // A new empty live state in place of the current one.
  static void NewGameData();
  // A new empty live state, then the profile files and every preference deleted.
  static void DestoryGameData();
  // Restores the profile from the cloud copy. The text is checked first: an
  // empty or invalid one replaces nothing and gives false.
  static bool InitializeCloudLoad();

 private:
  void ReplaceGame(std::unique_ptr<GameData> game);

  std::unique_ptr<qm::TableData> tableData_;
  std::unique_ptr<GameData> game_;
  std::unique_ptr<ProfileAutosave> autosave_;
};

}  // namespace qm
