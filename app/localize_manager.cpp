#include "app/localize_manager.h"

#include "app/global_data.h"
#include "app/runtime_data.h"
#include "foundation/collection_extensions.h"
#include "foundation/number_format.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

// The foundation's texts (countdown words) read through the current
// engine's manager; this object itself holds nothing.
class ManagerTextLookup : public ITextLookup {
 public:
  std::string Localize(std::string_view key) const override { return LocalizeManager::Localize(key); }
};
const ManagerTextLookup kTextLookup;

const std::string& Cell(const LocalizeRow& row, int language) {
  switch (language) {
    case 23: return row.ko;
    case 41: return row.tw;
    case 22: return row.jp;
    case 14: return row.fr;
    case 15: return row.de;
    case 28: return row.pt;
    case 34: return row.es;
    default: return row.en;
  }
}

std::string Keyed(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string ItemNameKey(ItemTable table, std::string_view key) {
  const ItemRow* row = RuntimeData::Tables().GetItemRow(table, key);
  return row ? row->name_key : std::string();
}

// Empty keys read as the empty text rather than " Not Find".
std::string LocalizeOrEmpty(const std::string& key) { return key.empty() ? std::string() : LocalizeManager::Localize(key); }

}  // namespace

int LocalizeEvent::Add(Handler handler) {
  std::lock_guard<std::mutex> lock(mutex_);
  int id = nextId_++;
  handlers_.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
  return id;
}

void LocalizeEvent::Remove(int id) {
  std::lock_guard<std::mutex> lock(mutex_);
  std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

size_t LocalizeEvent::count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return handlers_.size();
}

void LocalizeEvent::Raise() {
  std::vector<std::pair<int, std::shared_ptr<Handler>>> snapshot;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    snapshot = handlers_;
  }
  for (auto& [id, handler] : snapshot) {
    bool subscribed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      subscribed = std::any_of(handlers_.begin(), handlers_.end(), [id = id](const auto& h) { return h.first == id; });
    }
    if (subscribed && *handler) (*handler)();
  }
}

LocalizeManager::LocalizeManager() { TextLookup::Bind(&kTextLookup); }

void LocalizeManager::Initialize() {
  if (localizeTipKeyList.empty() || localizeTipBeginnerKeyList.empty()) {
    RuntimeData::Tables().ForEachLocalizeKey([this](std::string_view key) {
      bool tip = false;
      if (Contains(key, Localize_Tip_Beginner_Contains)) {
        localizeTipBeginnerKeyList.emplace_back(key);
        tip = true;
      }
      if (Contains(key, Localize_Tip_Contains)) {
        localizeTipKeyList.emplace_back(key);
        tip = true;
      }
      if (tip) return;
      if (Contains(key, Localize_Tavrendel_Castle_NPC)) localizeTavrendelCastleKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_Artifact_NPC)) localizeTavrendelArtifactList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_Skin_NPC)) localizeTavrendelSkinKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_GemMine_NPC)) localizeTavrendelGemMineKeyList.emplace_back(key);
      else if (Contains(key, Localize_Tavrendel_TrophyShop_NPC)) localizeTavrendelTrophyShopKeyList.emplace_back(key);
    });
  }
  systemLanguage = RuntimeData::Profile().systemLanguage();
  SystemLanguage forced = GlobalData::ForceLanguage();
  if (GlobalData::IsTestMode() && forced != SystemLanguage::Unknown) systemLanguage = int(forced);
}

void LocalizeManager::ChangeLanguage(int language) {
  systemLanguage = language;
  RuntimeData::Profile().SetSystemLanguage(language);
  OnChangeLocalize();
}

std::string LocalizeManager::Localize(std::string_view key) {
  const LocalizeRow* row = RuntimeData::Tables().GetTableLocalizeData(key);
  if (!row) return TextLookup::NotFound(key);
  const std::string* text = &Cell(*row, Instance().systemLanguage);
  if (text->empty()) text = &row->en;
  if (text->empty()) return std::string(key) + " Empty";
  return *text;
}

std::string LocalizeManager::LocalizeRandom(std::span<const std::string> keys) {
  if (keys.empty()) return {};
  return Localize(ArrayExtensions::Random(RandomStream::Cosmetic, keys));
}

std::string LocalizeManager::LocalizeRandomTip() { return LocalizeRandom(Instance().localizeTipKeyList); }
std::string LocalizeManager::LocalizeRandomBeginnerTip() { return LocalizeRandom(Instance().localizeTipBeginnerKeyList); }

std::string LocalizeManager::LocalizeRandomTavrendelNPCScript(eTavrendelType type) {
  LocalizeManager& m = Instance();
  switch (type) {
    case eTavrendelType::Artifact: return LocalizeRandom(m.localizeTavrendelArtifactList);
    case eTavrendelType::Skin: return LocalizeRandom(m.localizeTavrendelSkinKeyList);
    case eTavrendelType::GemMine: return LocalizeRandom(m.localizeTavrendelGemMineKeyList);
    case eTavrendelType::TrophyShop: return LocalizeRandom(m.localizeTavrendelTrophyShopKeyList);
    default: return LocalizeRandom(m.localizeTavrendelCastleKeyList);
  }
}

std::string LocalizeManager::Localize(eGradeType type) {
  int n = type == eGradeType::Rare ? 2 : type == eGradeType::Unique ? 3 : type == eGradeType::Legend ? 4 : 1;
  return Localize(Keyed("Localize_GradeName_", n));
}

std::string LocalizeManager::Localize(eRoleType type) {
  int n = type == eRoleType::Defense ? 2 : type == eRoleType::Support ? 3 : type == eRoleType::Special ? 4 : 1;
  return Localize(Keyed("Localize_CharacterRoleName_", n));
}

std::string LocalizeManager::Localize(eCardType type) {
  return Localize(Keyed("Localize_CardTypeName_", type == eCardType::Skill ? 2 : 1));
}

std::string LocalizeManager::Localize(eSlingType type) {
  int n = type == eSlingType::Stop ? 2 : type == eSlingType::Penetrate ? 3 : type == eSlingType::Kiting ? 4 : 1;
  return Localize(Keyed("Localize_SlingType_", n));
}

std::string LocalizeManager::Localize(eTavrendelConditionType type) {
  switch (type) {
    case eTavrendelConditionType::UserLevel: return Localize("Localize_Tavrendel_Condition_2");
    case eTavrendelConditionType::Trophy: return Localize("Localize_Tavrendel_Condition_3");
    case eTavrendelConditionType::CardLevelUp: return Localize("Localize_Tavrendel_Condition_4");
    case eTavrendelConditionType::ArtifactLevelUp: return Localize("Localize_Tavrendel_Condition_5");
    case eTavrendelConditionType::CastleLevel: return Localize("Localize_Tavrendel_Condition_1");
    default: return {};
  }
}

std::string LocalizeManager::Localize(eLockContentsType type) {
  if (type == eLockContentsType::BattlePass) return Localize("Localize_Battle_3");
  if (type == eLockContentsType::Quest) return Localize("Localize_Battle_4");
  return {};
}

std::string LocalizeManager::LocalizeShopMenuName(eShopType type) {
  int n;
  switch (type) {
    case eShopType::Gold: n = 9; break;
    case eShopType::Gem: n = 8; break;
    case eShopType::CardBox: n = 6; break;
    case eShopType::Daily: n = 5; break;
    case eShopType::ArenaPackage: n = 2; break;
    case eShopType::PersonalPackage: n = 3; break;
    case eShopType::PeriodPackage: n = 4; break;
    case eShopType::GrowthBoosterPackage: n = 11; break;
    case eShopType::Scroll: n = 10; break;
    case eShopType::NoAdsPackage: n = 13; break;
    default: n = 1; break;
  }
  return Localize(Keyed("Localize_ShopMenu_", n));
}

std::string LocalizeManager::RewardNameKey(eRewardType type, std::string_view key) {
  int v = int(type);
  switch (type) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Mana:
    case eRewardType::Exp: return Keyed("Localize_RewardIName_", v);
    case eRewardType::Card: return ItemNameKey(ItemTable::Card, key);
    case eRewardType::Artifact: return ItemNameKey(ItemTable::Rune, key);
    case eRewardType::Building: return ItemNameKey(ItemTable::Building, key);
    case eRewardType::SkinScroll: return "Localize_RewardIName_7";
    case eRewardType::Skin: return ItemNameKey(ItemTable::Skin, key);
    case eRewardType::BuffCoin: return "Localize_RewardIName_8";
    case eRewardType::Buff: return ItemNameKey(ItemTable::Buff, key);
    case eRewardType::PvPTicket: return "Localize_RewardIName_9";
    case eRewardType::NoAds: return "Localize_RewardIName_10";
    default: break;
  }
  if (v >= 21 && v <= 24) return Keyed("Localize_RewardIName_", v);
  if ((v >= 31 && v <= 34) || (v >= 61 && v <= 64)) return "Localize_Null_0";
  if (v >= 51 && v <= 56) return Keyed("Localize_RewardIName_", v);
  if (v >= 101 && v <= 103) return Keyed("Localize_ShopProductName_", 6000 + v - 100);
  if (v >= 201 && v <= 204) return Keyed("Localize_ShopProductName_", 20000 + v - 200);
  return {};
}

std::string LocalizeManager::Localize(eRewardType type, float, std::string_view key) {
  return LocalizeOrEmpty(RewardNameKey(type, key));
}

std::string LocalizeManager::LocalizeNameAmount(eRewardType type, float amount, std::string_view key) {
  switch (type) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Mana:
    case eRewardType::Exp:
    case eRewardType::SkinScroll:
    case eRewardType::BuffCoin:
    case eRewardType::PvPTicket:
      return Format("{0} x{1}", LocalizeOrEmpty(RewardNameKey(type, key)), amount);
    case eRewardType::Card: {
      std::string nameKey = RewardNameKey(type, key);
      if (nameKey.empty()) return {};
      return Format("{0} x{1}", Localize(nameKey), amount);
    }
    case eRewardType::Artifact: return Localize("Localize_Null_0");
    default: return LocalizeOrEmpty(RewardNameKey(type, key));
  }
}

}  // namespace qm
