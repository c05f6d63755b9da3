// The values the arena tab and the PvP hub show for their season pass: the
// tier shown, the stars inside it now and the stars shown before. The pass
// bar counts from the shown stars to the current ones and writes the shown
// stars at every step, so the next count starts where the last one stopped.
#pragma once

namespace qm {

struct UILobbyArenaModel {
  int tire = 0;
  int star = 0;
  int prevStar = 0;
};

struct UIChallengePvPPopupModel {
  struct GoodsData {
    int pvpBattlePassTier = 0;
    int pvpStar = 0;
    int prevPvPStar = 0;
  };
  GoodsData Goods;
};

}  // namespace qm
