/*
 * Turns enum values and rewards into localisation keys, then into display texts through the text
 * lookup. The enum overloads pick a suffix number and join it to a fixed prefix. Reward names
 * first pass through RewardNameKey, which builds a key from the type's number, returns a fixed one
 * or reads the name key of the item's table row. The town characters' lines are drawn from key
 * lists held by the localisation manager. All of it is stateless here, so each call resolves its
 * text again.
 */
#include "data/localize_names.h"

#include "app/localize_manager.h"
#include "data/table_data.h"
#include "foundation/number_format.h"
#include "foundation/text_lookup.h"

namespace qm {
namespace {

// Keyed("Localize_GradeName_", 3) gives "Localize_GradeName_3"; the number is not padded.
std::string Keyed(std::string_view prefix, int n) { return std::string(prefix) + std::to_string(n); }

std::string Text(std::string_view key) { return TextLookup::Localize(key); }

std::string LocalizeRandom(const std::vector<std::string>& keys) { return LocalizeManager::LocalizeRandom(keys); }

// A key without a table row gives an empty name key, which the reward functions turn into the
// empty text.
template <class Row>
std::string NameKeyOf(const Row* row) {
  return row ? row->name_key : std::string();
}

// Empty keys read as the empty text rather than " Not Find".
std::string LocalizeOrEmpty(const std::string& key) { return key.empty() ? std::string() : Text(key); }

}  // namespace

std::string LocalizeNames::LocalizeRandomTavrendelNPCScript(eTavrendelType type) {
  LocalizeManager& m = LocalizeManager::Instance();
  switch (type) {
    case eTavrendelType::Artifact: return LocalizeRandom(m.localizeTavrendelArtifactList);
    case eTavrendelType::Skin: return LocalizeRandom(m.localizeTavrendelSkinKeyList);
    case eTavrendelType::GemMine: return LocalizeRandom(m.localizeTavrendelGemMineKeyList);
    case eTavrendelType::TrophyShop: return LocalizeRandom(m.localizeTavrendelTrophyShopKeyList);
    default: return LocalizeRandom(m.localizeTavrendelCastleKeyList);
  }
}

std::string LocalizeNames::Localize(eGradeType type) {
  // Suffix 1 is the fallback as well as the first grade's number, so a value outside the three
  // tested still gets a name.
  int n = type == eGradeType::Rare ? 2 : type == eGradeType::Unique ? 3 : type == eGradeType::Legend ? 4 : 1;
  return Text(Keyed("Localize_GradeName_", n));
}

std::string LocalizeNames::Localize(eRoleType type) {
  int n = type == eRoleType::Defense ? 2 : type == eRoleType::Support ? 3 : type == eRoleType::Special ? 4 : 1;
  return Text(Keyed("Localize_CharacterRoleName_", n));
}

// Two keys cover the whole enum: Skill reads suffix 2 and every other value suffix 1.
std::string LocalizeNames::Localize(eCardType type) {
  return Text(Keyed("Localize_CardTypeName_", type == eCardType::Skill ? 2 : 1));
}

std::string LocalizeNames::Localize(eSlingType type) {
  int n = type == eSlingType::Stop ? 2 : type == eSlingType::Penetrate ? 3 : type == eSlingType::Kiting ? 4 : 1;
  return Text(Keyed("Localize_SlingType_", n));
}

std::string LocalizeNames::Localize(eTavrendelConditionType type) {
  // The suffixes belong to the text keys and follow no order of the cases: CastleLevel reads 1
  // while UserLevel reads 2. The default returns before any lookup is made.
  switch (type) {
    case eTavrendelConditionType::UserLevel: return Text("Localize_Tavrendel_Condition_2");
    case eTavrendelConditionType::Trophy: return Text("Localize_Tavrendel_Condition_3");
    case eTavrendelConditionType::CardLevelUp: return Text("Localize_Tavrendel_Condition_4");
    case eTavrendelConditionType::ArtifactLevelUp: return Text("Localize_Tavrendel_Condition_5");
    case eTavrendelConditionType::CastleLevel: return Text("Localize_Tavrendel_Condition_1");
    default: return {};
  }
}

// Two contents have a text here; any other type gives the empty text without a lookup.
std::string LocalizeNames::Localize(eLockContentsType type) {
  if (type == eLockContentsType::BattlePass) return Text("Localize_Battle_3");
  if (type == eLockContentsType::Quest) return Text("Localize_Battle_4");
  return {};
}

std::string LocalizeNames::LocalizeShopMenuName(eShopType type) {
  int n;
  // The suffix is mapped by hand and is not the enum's number. A shop type without a case of its
  // own reads as menu 1, so a new type needs a case here.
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
  return Text(Keyed("Localize_ShopMenu_", n));
}

// Works in two stages: the switch handles the types it names, and the range tests below it handle
// the rest by number. Item types need the key to find their row; for the others the key is
// ignored.
std::string LocalizeNames::RewardNameKey(eRewardType type, std::string_view key) {
  // The enum's number goes into several keys below, so renumbering eRewardType would change which
  // texts are shown.
  int v = int(type);
  switch (type) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Mana:
    case eRewardType::Exp: return Keyed("Localize_RewardIName_", v);
    case eRewardType::Card: return NameKeyOf(TableData::GetTableCardData(key));
    case eRewardType::Artifact: return NameKeyOf(TableData::GetTableRuneData(key));
    case eRewardType::Building: return NameKeyOf(TableData::GetTableTavrendelData(key));
    case eRewardType::SkinScroll: return "Localize_RewardIName_7";
    case eRewardType::Skin: return NameKeyOf(TableData::GetTableSkinData(key));
    case eRewardType::BuffCoin: return "Localize_RewardIName_8";
    case eRewardType::Buff: return NameKeyOf(TableData::GetTableBuffData(key));
    case eRewardType::PvPTicket: return "Localize_RewardIName_9";
    case eRewardType::NoAds: return "Localize_RewardIName_10";
    default: break;
  }
  if (v >= 21 && v <= 24) return Keyed("Localize_RewardIName_", v);
  // These types share one real key, so unlike the empty result at the end it does go through the
  // text lookup.
  if ((v >= 31 && v <= 34) || (v >= 61 && v <= 64)) return "Localize_Null_0";
  if (v >= 51 && v <= 56) return Keyed("Localize_RewardIName_", v);
  // The hundreds are taken off and the product base added: 101 gives suffix 6001 and 103 gives
  // 6003.
  if (v >= 101 && v <= 103) return Keyed("Localize_ShopProductName_", 6000 + v - 100);
  // The same shift with another base: 201 gives suffix 20001 and 204 gives 20004.
  if (v >= 201 && v <= 204) return Keyed("Localize_ShopProductName_", 20000 + v - 200);
  return {};
}

std::string LocalizeNames::Localize(eRewardType type, float, std::string_view key) {
  return LocalizeOrEmpty(RewardNameKey(type, key));
}

std::string LocalizeNames::LocalizeNameAmount(eRewardType type, float amount, std::string_view key) {
  switch (type) {
    case eRewardType::Gold:
    case eRewardType::Gem:
    case eRewardType::Mana:
    case eRewardType::Exp:
    case eRewardType::SkinScroll:
    case eRewardType::BuffCoin:
    case eRewardType::PvPTicket:
      // The keys of these types are built or fixed and need no table row, so the name part always
      // has a key.
      return Format("{0} x{1}", LocalizeOrEmpty(RewardNameKey(type, key)), amount);
    case eRewardType::Card: {
      std::string nameKey = RewardNameKey(type, key);
      // A card's name key comes from its row. Leaving here when there is none avoids a text such
      // as " x3" with no name before it.
      if (nameKey.empty()) return {};
      return Format("{0} x{1}", Text(nameKey), amount);
    }
    // Takes the fixed key and not the row's name, so an artifact reads differently here than
    // through Localize.
    case eRewardType::Artifact: return Text("Localize_Null_0");
    default: return LocalizeOrEmpty(RewardNameKey(type, key));
  }
}

}  // namespace qm
