// Every text the player reads: the text of a "Localize_" key in the current
// language with English as fallback (a missing key shows as the key plus
// " Not Find", an empty text as the key plus " Empty"), random tips and town
// lines, and the display names of enumerations and rewards. A language change
// raises onChangeLocalize, on which the Localize labels refresh. A plain
// manager created on first use; it also answers the foundation's text lookup.
#pragma once

#include <functional>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/profile_enums.h"
#include "data/reward_data.h"
#include "data/table_enums.h"
#include "foundation/singleton.h"

namespace qm {

// Subscribers of a language change. Adding and removing are safe at any
// time, also from inside a subscriber; each raise reaches the subscribers of
// its start that are still subscribed.
class LocalizeEvent {
 public:
  using Handler = std::function<void()>;
  // Returns an id for Remove.
  int Add(Handler handler);
  void Remove(int id);
  void Raise();
  size_t count() const;

 private:
  mutable std::mutex mutex_;
  std::vector<std::pair<int, std::shared_ptr<Handler>>> handlers_;
  int nextId_ = 1;
};

class LocalizeManager : public Singleton<LocalizeManager> {
 public:
  static constexpr std::string_view LocalizeTableKey = "Localize";
  static constexpr std::string_view Localize_Tip_Beginner_Contains = "Localize_Tip_Beginner_";
  static constexpr std::string_view Localize_Tip_Contains = "Localize_Tip_";
  static constexpr std::string_view Localize_Tavrendel_Castle_NPC = "Localize_NPC_Script_Castle_";
  static constexpr std::string_view Localize_Tavrendel_Artifact_NPC = "Localize_NPC_Script_Artifact_";
  static constexpr std::string_view Localize_Tavrendel_Skin_NPC = "Localize_NPC_Script_Skin_";
  static constexpr std::string_view Localize_Tavrendel_GemMine_NPC = "Localize_NPC_Script_GemMine_";
  static constexpr std::string_view Localize_Tavrendel_TrophyShop_NPC = "Localize_NPC_Script_TrophyShop_";
  static constexpr int kEnglish = 10;

  LocalizeManager();

  // The platform's language number; English until Initialize.
  int systemLanguage = kEnglish;
  LocalizeEvent onChangeLocalize;

  std::vector<std::string> localizeTipBeginnerKeyList;
  std::vector<std::string> localizeTipKeyList;
  std::vector<std::string> localizeTavrendelCastleKeyList;
  std::vector<std::string> localizeTavrendelArtifactList;
  std::vector<std::string> localizeTavrendelSkinKeyList;
  std::vector<std::string> localizeTavrendelGemMineKeyList;
  std::vector<std::string> localizeTavrendelTrophyShopKeyList;

  // Fills the key lists once and takes the profile's language; in a test
  // build a forced language of the build configuration wins.
  void Initialize();
  // Sets the manager's and the profile's language, then raises the event.
  void ChangeLanguage(int language);
  void OnChangeLocalize() { onChangeLocalize.Raise(); }

  static std::string Localize(std::string_view key);
  static std::string LocalizeRandom(std::span<const std::string> keys);
  static std::string LocalizeRandomTip();
  static std::string LocalizeRandomBeginnerTip();
  static std::string LocalizeRandomTavrendelNPCScript(eTavrendelType type);

  static std::string Localize(eGradeType type);
  static std::string Localize(eRoleType type);
  static std::string Localize(eCardType type);
  static std::string Localize(eSlingType type);
  // None and unknown values have no key of their own: the empty text.
  static std::string Localize(eTavrendelConditionType type);
  static std::string Localize(eLockContentsType type);
  static std::string LocalizeShopMenuName(eShopType type);

  // A reward's display name; the amount is not used.
  static std::string Localize(eRewardType type, float amount, std::string_view key);
  static std::string LocalizeName(const RewardData& reward) { return Localize(reward.rewardType, reward.amount, reward.key); }
  // "{name} x{amount}" for currencies, experience, tickets and cards; the name alone otherwise.
  static std::string LocalizeNameAmount(eRewardType type, float amount, std::string_view key);
  static std::string LocalizeNameAmount(const RewardData& reward) {
    return LocalizeNameAmount(reward.rewardType, reward.amount, reward.key);
  }

  // The key of a reward's display name; empty when it has none.
  static std::string RewardNameKey(eRewardType type, std::string_view key);
};

}  // namespace qm
