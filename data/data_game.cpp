// Data's part that holds the player's live state: its creation and
// replacement, the start-up of the player state, the autosave and the cloud restore.
#include "data/data.h"
#include "data/cloud_restore.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm {

GameData& Data::Game() {
  Data& data = Instance();
  if (!data.game_) data.ReplaceGame(std::make_unique<GameData>());
  return *data.game_;
}

void Data::ReplaceGame(std::unique_ptr<GameData> game) {
  // The clock must never read a dropped profile.
  UtilTime::BindStoredOffset(game.get());
  // The battle flow's makers belong to the game, not to one profile: a
  // replaced live state (a new or cloud-loaded profile) keeps them.
  if (game_ && game) {
    if (!game->DungeonDataFactory) game->DungeonDataFactory = game_->DungeonDataFactory;
    if (!game->PlayerUserDataFactory) game->PlayerUserDataFactory = game_->PlayerUserDataFactory;
  }
  game_ = std::move(game);
}

eDataResult Data::Initialize() {
  Tables().Initialize();
  return InitializeGameData();
}

eDataResult Data::InitializeGameData() {
  GameData& game = Game();
  game.LoadData();
  game.Initialize();
  game.OnStart();
  game.SaveData();
  game.OnVersionCheck();
  if (Engine* engine = Engine::TryGet()) engine->prefs().Save();
  return eDataResult::Success;
}

void Data::SaveData(float delay) {
  Data& data = Instance();
  if (!data.autosave_) {
    data.autosave_ = std::make_unique<ProfileAutosave>([] { return &Data::Game(); });
  }
  data.autosave_->Request(delay);
}

void Data::NewGameData() { Instance().ReplaceGame(std::make_unique<GameData>()); }

void Data::DestoryGameData() {
  NewGameData();
  Game().DeleteData();
}

bool Data::InitializeCloudLoad() {
  Engine* engine = Engine::TryGet();
  GameDataServices* services = engine ? engine->FindService<GameDataServices>() : nullptr;
  const std::string text = services && services->cloud ? services->cloud->GetStringCloud(GameData::KEY_USER) : "";
  if (!Game().MaySave()) {
    // The restore writes the file first, over one this run could not read.
    Log::Warning("cloud profile not restored: a profile file of this device cannot be read or kept");
    return false;
  }
  std::string why;
  if (!GameData::IsValidProfileText(text, &why)) {
    // Nothing is replaced, so the progress since the last save is not lost either.
    Log::Warning("cloud profile not restored: " + (text.empty() ? std::string("no cloud copy") : why));
    return false;
  }
  return RestoreProfileFromCloudText(text);
}

bool RestoreProfileFromCloudText(std::string_view checkedText) {
  if (checkedText.empty() || !Data::Game().MaySave()) return false;
  // This device's latest progress is what is kept aside, not the last autosave.
  if (!Data::Game().SaveData()) return false;
  if (!GameData::GetFileFullPath(GameData::KEY_USER).empty() &&
      CopyProfileFileAside(GameData::KEY_USER, "beforecloud").empty()) {
    Log::Warning("cloud profile not restored: this device's profile could not be kept aside");
    return false;
  }
  if (!GameData::LoadFromCloud(checkedText)) return false;
  Data::NewGameData();
  GameData& game = Data::Game();
  game.LoadData();
  game.Initialize();
  game.OnStart();
  game.OnVersionCheck();
  game.SaveData();
  return true;
}

}  // namespace qm
