// The rules of an arena battle: the player's castle against the enemy
// portal and its monster waves. The start with its zoom and stage banner,
// the summon timer that calls one wave per fill, the player's mana, the
// time-over tie-break that drains portal and castle alike, and the win and
// loss with their analytics, result and popup.
#pragma once

#include <string_view>

#include "battle/flow/rules/dungeon_stage_section.h"
#include "battle/flow/rules/game_dungeon_state.h"

namespace qm {

class GameDungeonArenaView : public GameDungeonView<GameDungeonArenaModel> {
 public:
  static constexpr std::string_view OpenGamePausePopup = "OpenGamePausePopup";

  Ref<Transform> GoPortalOffset;
  Ref<qm::DungeonStageSectionMonster> DungeonStageSectionMonster;
  // The player's turrets, placed right after the castle enters.
  Ref<DungeonStageSectionTurret> TurretSection;

  void OnEnter(GameDungeonArenaModel& model) override;
  void OnExit() override;
  // Regaining focus in play asks for the pause popup.
  void OnApplicationFocus(bool focus) override;
  bool LoadFields(const Fields& fields) override;
  void Awake() override;

 private:
  std::string portalPath_, spawnerPath_, turretPath_;
};

class GameDungeonArenaState : public GameDungeonState<GameDungeonArenaModel, GameDungeonArenaView> {
 public:
  static constexpr std::string_view keySummonTimer = "DungeonSummonTimer";
  static constexpr std::string_view keyOpenGameClearPopupWait = "OpenGameClearPopupWait";
  static constexpr std::string_view StageEffectName = "UIArenaEffect";
  static constexpr std::string_view PortalName = "Portal";
  static constexpr std::string_view TieBreakSound = "Sound_SFX_UI_33";
  static constexpr std::string_view FailTrophy = "DefineValue_DUNGEON_FAIL_TROPHY";
  static constexpr std::string_view PlayTimeSecond = "DefineValue_DUNGEON_PLAYTIME_SECOND";
  static constexpr int TieBreakFrames = 150;

  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

  void OnStartDungeon() override;
  void OnStartStageEffect() override;
  void OnClearDungeon() override;
  void OnFailedDungeon(bool isPause) override;
  void OnTimeOver() override;
  void AddCastleMP(float speed) override;

  Routine CorSummon();
  void OnSummonMonster();
  void LogEventGameResult(bool isClear);

 private:
  void StartSummonTimer();
  void SpawnPortal();
  // The drain's hit on the portal and on the player's castle; true while
  // the side still stands. They work on the battle record and report the
  // death the way a falling portal or castle does.
  bool DamagePortalTimeOver(float damage);
  bool DamageCastleTimeOver(float damage);
  // Minutes played, for the analytics.
  float PlayTimeMinutes() const;
};

}  // namespace qm
