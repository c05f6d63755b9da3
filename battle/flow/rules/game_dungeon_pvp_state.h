// The rules of a PvP battle: the player's castle (index 0) against the
// generated opponent's castle (index 1), whose slots the castle AI aims.
// The network check and the two artifact choices before the start, mana
// for both castles, the tie-break between the castles, the forfeit when the
// network goes or the player stays away, and the PvP win and loss.
#pragma once

#include <string>
#include <string_view>

#include "battle/flow/rules/game_dungeon_state.h"
#include "engine/core/ref.h"
#include "foundation/date_time.h"

namespace qm {

class SpriteRenderer;

class GameDungeonPvPModel : public GameDungeonModel {
 public:
  qm::PlayerUserData* PlayerEnemyUserData = nullptr;  // owned by the game data
  DateTime TimeApplicationPause;  // device clock at the last focus loss; zero: not set

  void OnEnter() override;
};

class GameDungeonPvPView : public GameDungeonView<GameDungeonPvPModel> {
 public:
  static constexpr double WaitingPopupSeconds = 5;
  static constexpr double ForfeitSeconds = 30;

  Ref<SpriteRenderer> SpriteSky;
  Ref<SpriteRenderer> SpriteCloud;

  void OnEnter(GameDungeonPvPModel& model) override;
  void OnExit() override;
  void OnStartDungeon() override;
  void OnStopDungeon() override;
  void OnExitController() override;
  void SetContorllerEnable(bool isEnable) override;
  void OnRefreshMp() override;
  // Units already waiting in either castle's slots take the chosen artifacts.
  void OnUpdateCastleActorArtifact();
  void OnApplicationFocus(bool focus) override;
  bool LoadFields(const Fields& fields) override;
  void Awake() override;

 private:
  std::string skyPath_, cloudPath_;
};

class GameDungeonPvPState : public GameDungeonState<GameDungeonPvPModel, GameDungeonPvPView> {
 public:
  static constexpr std::string_view keyOpenGameClearPopupWait = "OpenGameClearPopupWait";
  static constexpr std::string_view Bgm = "Sound_BGM_Dungeon_7";
  static constexpr std::string_view NoNetworkText = "Localize_Common_341";
  static constexpr int TieBreakFrames = 150;

  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;

  void OnStartDungeon() override;
  void OnStartStageEffect() override;
  void OnClearDungeon() override;
  void OnFailedDungeon(bool isPause) override;
  void OnTimeOver() override;
  void AddCastleMP(float speed) override;
  void OnNetworkNotConnection();

 private:
  // One drain hit on a castle through its actor's time-over path; true
  // while that side still stands.
  static bool DamageCastleTimeOver(eTeamType team, float damage);
};

// Whether the device can reach the network now.
bool IsNetworkReachable();

}  // namespace qm
