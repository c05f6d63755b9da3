// The values the arena tab and the PvP hub show for their season pass: the
// tier shown, the stars inside it now and the stars shown before. The pass
// bar counts from the shown stars to the current ones and writes the shown
// stars at every step, so the next count starts where the last one stopped.
// The PvP side's record (crowns too) lives for the whole run.
#pragma once

namespace qm {

struct UILobbyArenaModel {
  int tire = 0;
  int star = 0;
  int prevStar = 0;
};

// What the PvP hub last showed; its counters run from the previous values.
struct UIChallengePvPPopupGoods {
  int pvpStar = 0;
  int pvpBattlePassTier = 0;
  int pvpTrophy = 0;
  bool pvpBattlePassReward = false;
  int prevPvPStar = 0;
  int prevPvPBattlePassTier = 0;
  int prevPvPTrophy = 0;
  bool prevPvPBattlePassReward = false;

  // The run's record, taken from the game data when first read.
  static UIChallengePvPPopupGoods& Instance();
  // Every value and its previous value from the game data.
  void Init();
  // The values again from the game data, previous values kept.
  void OnRefresh();
};

}  // namespace qm
