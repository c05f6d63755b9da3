// GameData's rewards: granting by type and the best arena's reward amounts.
#include <cstdint>

#include "data/data.h"
#include "data/saturate.h"
#include "engine/core/engine.h"

namespace qm {

namespace {

// Grants rewards to the profile and reports them to the platform services. The single form of
// AddReward applies one reward by type and sends its analytics event; the list form runs it over a
// batch and then saves. Boxes and bundles recurse through the list form. Services are looked up at
// each call, so without an engine or a registered service the reports are skipped and the grant
// still goes through.
GameDataServices* Services() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<GameDataServices>() : nullptr;
}

const TableArenaData* BestArenaRow(const UserData& user) {
  // bestArena counts from 1 while the list counts from 0: arena 3 reads index 2, and 0 gives -1
  // and so no row.
  const int index = user.bestArena - 1;
  if (index < 0 || size_t(index) >= user.arenaList.size()) return nullptr;
  return user.arenaList[size_t(index)]->TableArenaData();
}

}  // namespace

void GameData::SendEventReward(const RewardData& reward) {
  GameDataServices* services = Services();
  if (services && services->analytics) services->analytics->SendEventReward(reward);
}

void GameData::RenewalNotice(eNoticeIconType type) {
  GameDataServices* services = Services();
  if (services && services->notice) services->notice->OnRenewalNotice(type);
}

void GameData::AddReward(RewardData& reward) {
  UserData& user = *userData;
  const int amount = TruncToInt(reward.amount);
  switch (reward.rewardType) {
    case eRewardType::Gold: user.AddGold(amount); break;
    case eRewardType::Gem: user.AddGem(amount); break;
    case eRewardType::SkinScroll: user.AddSkinScroll(amount); break;
    case eRewardType::BuffCoin: user.AddBuffCoin(amount); break;
    case eRewardType::Exp: user.AddExp(amount); break;
    case eRewardType::Card:
      user.AddCard(reward.key, amount);
      RenewalNotice(eNoticeIconType::CardTab);
      break;
    case eRewardType::Artifact: user.AddArtifact(reward.key); break;
    case eRewardType::Building: user.AddBuidling(reward.key); break;
    case eRewardType::Skin: user.AddSkin(reward.key); break;
    case eRewardType::Buff: user.AddBuff(reward.key); break;
    case eRewardType::PvPTicket: user.pvpTicket.AddForceTicket(amount); break;
    default:
      if (reward.IsBox() || reward.IsBundle()) {
        // Contents go through the list form, so a nested box saves once on its own before the
        // outer batch saves again. A box without contents adds nothing to the profile.
        if (std::vector<RewardData>* contents = reward.GetRewardList(); contents && !contents->empty()) {
          AddReward(*contents);
        }
      }
      break;
  }
  // Sent for every type, so a box is reported itself, after the events of its contents.
  SendEventReward(reward);
}

// The single form does not save plain rewards by itself; callers who need the grant stored should
// pass a list.
void GameData::AddReward(std::vector<RewardData>& rewards) {
  for (RewardData& reward : rewards) AddReward(reward);
  Data::SaveData(1);
}

int GameData::GetBestArenaRewardGold() const {
  const TableArenaData* row = BestArenaRow(*userData);
  return row ? TruncToInt(row->reward_gold) : 0;
}

int GameData::GetBestArenaRewardGem() const {
  const TableArenaData* row = BestArenaRow(*userData);
  return row ? TruncToInt(row->reward_gem) : 0;
}

int GameData::GetBestArenaRewardSkinScroll() const {
  const TableArenaData* row = BestArenaRow(*userData);
  return row ? TruncToInt(row->reward_skin_scroll) : 0;
}

}  // namespace qm
