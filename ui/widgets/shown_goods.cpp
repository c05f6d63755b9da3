#include "ui/widgets/shown_goods.h"

#include "data/data.h"
#include "data/game_data.h"
#include "foundation/singleton.h"

namespace qm {

namespace {

struct GoodsHolder : Singleton<GoodsHolder> {
  UIChallengePvPPopupGoods goods;
  bool created = false;
};

bool PassReward() { return Data::Game().GetNoticeIconMark(eNoticeIconType::PvPBattlePass) != eNoticeMarkType::None; }

}  // namespace

UIChallengePvPPopupGoods& UIChallengePvPPopupGoods::Instance() {
  GoodsHolder& holder = GoodsHolder::Instance();
  if (!holder.created) {
    holder.created = true;
    holder.goods.Init();
  }
  return holder.goods;
}

void UIChallengePvPPopupGoods::Init() {
  const PvPBattlePassData& pass = Data::PvPBattlePass();
  prevPvPBattlePassTier = pvpBattlePassTier = pass.Tier();
  prevPvPStar = pvpStar = pass.ViewStar();
  prevPvPTrophy = pvpTrophy = Data::User().pvpTrophy;
  prevPvPBattlePassReward = pvpBattlePassReward = PassReward();
}

void UIChallengePvPPopupGoods::OnRefresh() {
  pvpTrophy = Data::User().pvpTrophy;
  pvpBattlePassTier = Data::PvPBattlePass().Tier();
  pvpStar = Data::PvPBattlePass().ViewStar();
  pvpBattlePassReward = PassReward();
}

}  // namespace qm
