/*
 * Maps stats, prices, rewards, content locks and grades to sprite names of the UI atlas and to
 * colours. The GetSprite functions of the header pass these names on to ResourceManager. Rewards
 * that stand for a concrete item take their look from a table row through RowOf, while other types
 * are answered by plain switches. Background and outline of a small reward cell both ask
 * SmallCellGrade, so the two pictures agree on the grade; their tints come separately from
 * SmallCellTints. Nothing is stored here, so the functions can be called in any order.
 */
#include "data/resource_sprites.h"

#include <optional>

#include "app/resource_manager.h"
#include "data/table_data.h"

namespace qm {
namespace {

// Turns components of 0 to 255 into the 0 to 1 range with full opacity: 51 becomes 0.2. Values are
// not clamped, so keep them within 255.
constexpr Color Rgb(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kGrey = Rgb(128, 128, 128);
constexpr Color kBlack = Rgb(0, 0, 0);

// The number behind a reward type, for the tests below that work on ranges. They depend on the
// numbering of eRewardType: renumbering a bundle or box there changes its frame and tint here.
int V(eRewardType t) { return int(t); }

// The picture and grade of a card, artifact or skin reward by its table row.
struct ItemLook {
  // An own copy of the row's name, so the look does not refer back to the table.
  std::string sprite_name;
  eGradeType grade_type = eGradeType::None;
};
// Gives nullopt both for a key without a row and for a type that has no item row at all. A caller
// that must tell the two apart has to check the type first, as SmallCellGrade and SpriteIconName
// do.
std::optional<ItemLook> RowOf(const RewardData& reward) {
  switch (reward.rewardType) {
    case eRewardType::Card:
      if (const TableCardData* row = TableData::GetTableCardData(reward.key)) return ItemLook{row->sprite_name, row->grade_type};
      return std::nullopt;
    case eRewardType::Artifact:
      if (const TableRuneData* row = TableData::GetTableRuneData(reward.key)) return ItemLook{row->sprite_name, row->grade_type};
      return std::nullopt;
    case eRewardType::Skin:
      // A skin row fills in the name alone, so grade_type stays None here; SmallCellGrade sets the
      // grade of skins itself.
      if (const TableSkinData* row = TableData::GetTableSkinData(reward.key)) return ItemLook{row->sprite_name};
      return std::nullopt;
    default: return std::nullopt;
  }
}

// The grade a small reward cell is framed by; None when the cell is plain.
// A card or artifact without a row frames with nothing at all.
enum class CellFrame { Plain, Grade, Missing };
// Writes grade just when it returns Grade; for Plain and Missing the caller's value stays
// untouched, which is why callers start with None and look at the result first.
CellFrame SmallCellGrade(const RewardData& reward, eGradeType& grade) {
  int v = V(reward.rewardType);
  switch (reward.rewardType) {
    case eRewardType::Card:
    case eRewardType::Artifact: {
      std::optional<ItemLook> row = RowOf(reward);
      if (!row) return CellFrame::Missing;
      grade = row->grade_type;
      return CellFrame::Grade;
    }
    // Skins count as Normal without a look at their row, so a skin with an unknown key still gets
    // a frame although SpriteIconName returns no picture for it.
    case eRewardType::Skin: grade = eGradeType::Normal; return CellFrame::Grade;
    default: break;
  }
  // Bundles carry their grade in the last digit of the type's number: 21 to 24 are card bundles
  // and 31 to 34 rune bundles, from Normal to Legend. Type 33, for example, is framed as Unique.
  // These are the ranges of RewardData::IsCardBundle and IsRuneBundle.
  if (v == 21 || v == 31) { grade = eGradeType::Normal; return CellFrame::Grade; }
  if (v == 22 || v == 32) { grade = eGradeType::Rare; return CellFrame::Grade; }
  if (v == 23 || v == 33) { grade = eGradeType::Unique; return CellFrame::Grade; }
  if (v == 24 || v == 34) { grade = eGradeType::Legend; return CellFrame::Grade; }
  return CellFrame::Plain;
}

// The two colours are kept together so that one case in SmallCellTints sets both and neither can
// be forgotten.
struct CellTints {
  Color background, outline;
};
// Looks at the type alone; key, amount and grade play no part. Named cases come first, then the
// numeric ranges, and a type found in neither gets white twice.
CellTints SmallCellTints(eRewardType type) {
  int v = V(type);
  switch (type) {
    case eRewardType::Gold: return {Rgb(252, 253, 94), Rgb(245, 186, 10)};
    case eRewardType::Gem: return {Rgb(94, 254, 237), Rgb(10, 183, 245)};
    case eRewardType::Exp: return {Rgb(198, 60, 31), Rgb(120, 24, 4)};
    case eRewardType::SkinScroll: return {Rgb(221, 204, 151), Rgb(203, 159, 85)};
    case eRewardType::BuffCoin: return {Rgb(222, 98, 222), Rgb(131, 56, 139)};
    case eRewardType::PvPTicket: return {Rgb(240, 80, 60), Rgb(120, 25, 15)};
    case eRewardType::WoodBox: return {Rgb(240, 225, 190), Rgb(120, 110, 80)};
    case eRewardType::BronzeBox: return {Rgb(186, 133, 101), Rgb(124, 75, 58)};
    case eRewardType::SilverBox: return {Rgb(225, 225, 225), Rgb(100, 100, 100)};
    case eRewardType::GoldBox: return {Rgb(239, 179, 52), Rgb(178, 104, 13)};
    case eRewardType::PlatinumBox: return {Rgb(223, 215, 203), Rgb(173, 164, 148)};
    case eRewardType::DiamondBox: return {Rgb(167, 224, 255), Rgb(68, 170, 238)};
    case eRewardType::ShopCardBoxA: return {Rgb(140, 225, 105), Rgb(55, 90, 30)};
    case eRewardType::ShopCardBoxB: return {Rgb(220, 95, 255), Rgb(128, 30, 160)};
    case eRewardType::ShopCardBoxC: return {Rgb(245, 165, 85), Rgb(165, 75, 20)};
    case eRewardType::ExpBooster:
    case eRewardType::TrophyBooster:
    case eRewardType::CardPackBooster:
    case eRewardType::TrophyTradeBooster:
    case eRewardType::NoAds: return {kWhite, kBlack};
    default: break;
  }
  // Bundles (21 to 24, 31 to 34) and rune boxes (61 to 64, 151 to 153) share white on grey. Card
  // boxes are missing from this test because they have their own colours in the cases above.
  if ((v >= 21 && v <= 24) || (v >= 31 && v <= 34) || (v >= 61 && v <= 64) || (v >= 151 && v <= 153))
    return {kWhite, kGrey};
  return {kWhite, kWhite};
}

}  // namespace

// Related stats share one icon, such as the two ranges or the attack, poison, burn and curse
// rates. A stat without a case yields an empty name, meaning no sprite, so a new stat stays
// without a picture until it is added here.
std::string_view ResourceSprites::SpriteName(eStatType type) {
  switch (type) {
    case eStatType::Atk: return "UI_stat1";
    case eStatType::SlingAtk: return "UI_stat2";
    case eStatType::Hp: return "UI_stat3";
    case eStatType::BattleTime: return "UI_stat4";
    case eStatType::AtkSpeed: return "UI_stat5";
    case eStatType::AtkRange:
    case eStatType::BulletRange: return "UI_stat6";
    case eStatType::HpRecovery: return "UI_stat7";
    case eStatType::SlingHpRecovery: return "UI_stat8";
    case eStatType::AtkSpeedRate:
    case eStatType::AtkRate:
    case eStatType::PoisonRate:
    case eStatType::BurnRate:
    case eStatType::CurseRate: return "UI_stat9";
    case eStatType::EffectDuration:
    case eStatType::AbnormalDuration: return "UI_stat10";
    case eStatType::SplashEffectRange: return "UI_stat12";
    case eStatType::AtkSpeedRateWithSameCharacter: return "UI_stat14";
    case eStatType::SlingType: return "UI_stat15";
    case eStatType::SlingMoveDuration: return "UI_stat17";
    case eStatType::Radius: return "UI_stat19";
    case eStatType::KillGetManaCount: return "UI_stat20";
    case eStatType::HpRecoveryRate: return "UI_stat21";
    case eStatType::DamageIncreaseRatePerSec:
    case eStatType::AtkSpeedIncreaseRatePerSec: return "UI_stat22";
    case eStatType::RadiusToAtkRate: return "UI_stat23";
    case eStatType::AbnormalProbabilityRate: return "UI_stat24";
    case eStatType::ClonedUnitLv: return "UI_stat25";
    default: return {};
  }
}

// Gold and Cash take their names from ResourceManager's coin icons, so a change there reaches
// prices too. Other values, None included, fall back to the gold icon instead of an empty name.
std::string_view ResourceSprites::SpriteName(ePriceType type) {
  switch (type) {
    case ePriceType::Gold: return ResourceManager::SpriteName(eCoinType::Gold);
    case ePriceType::Cash: return ResourceManager::SpriteName(eCoinType::Cash);
    case ePriceType::Gem: return "UI_Icon_Gem";
    case ePriceType::Ads: return "UI_Icon_AD";
    default: return "UI_Icon_Gold";
  }
}

// Pictures that follow from the type alone. Card, Artifact and Skin have no case and would come
// out as gold, so use SpriteIconName for a whole reward.
std::string_view ResourceSprites::SpriteName(eRewardType type) {
  switch (type) {
    case eRewardType::Gem: return "UI_Gift_Gem";
    case eRewardType::Mana: return "UI_Gift_Mana";
    case eRewardType::Exp: return "UI_Gift_UserLevel";
    case eRewardType::SkinScroll: return "UI_Gift_Scroll_Cloth";
    case eRewardType::BuffCoin: return "UI_Gift_BuffMedal";
    case eRewardType::PvPTicket: return "UI_Ticket";
    case eRewardType::NormalCardBundle: return "UI_Gift_CardBundle_Normal";
    case eRewardType::RareCardBundle: return "UI_Gift_CardBundle_Rare";
    case eRewardType::UniqueCardBundle: return "UI_Gift_CardBundle_Epic";
    case eRewardType::LegendCardBundle: return "UI_Gift_CardBundle_Legendary";
    // The four rune bundles share one picture; in a small cell their grade shows through the frame
    // chosen by SmallCellGrade.
    case eRewardType::NormalRuneBundle:
    case eRewardType::RareRuneBundle:
    case eRewardType::UniqueRuneBundle:
    case eRewardType::LegendRuneBundle: return "Img_Icon_ItemBundle_Normal";
    case eRewardType::WoodBox: return "UI_Gift_CardPack_1";
    case eRewardType::BronzeBox: return "UI_Gift_CardPack_2";
    case eRewardType::SilverBox: return "UI_Gift_CardPack_3";
    case eRewardType::GoldBox: return "UI_Gift_CardPack_4";
    case eRewardType::PlatinumBox: return "UI_Gift_CardPack_5";
    case eRewardType::DiamondBox: return "UI_Gift_CardPack_6";
    case eRewardType::RuneLowBox:
    case eRewardType::RuneMiddleBox:
    case eRewardType::RuneHighBox:
    case eRewardType::RuneBestBox:
    case eRewardType::ShopRuneBoxA:
    case eRewardType::ShopRuneBoxB:
    case eRewardType::ShopRuneBoxC: return "Img_FieldBox";
    case eRewardType::ShopCardBoxA: return "UI_Gift_CardPack_Shop_1";
    case eRewardType::ShopCardBoxB: return "UI_Gift_CardPack_Shop_2";
    case eRewardType::ShopCardBoxC: return "UI_Gift_CardPack_Shop_3";
    case eRewardType::ExpBooster: return "UI_Gift_Booster_Exp";
    case eRewardType::TrophyBooster: return "UI_Gift_Booster_Trophy";
    case eRewardType::CardPackBooster: return "UI_Gift_Booster_Cardpack";
    case eRewardType::TrophyTradeBooster: return "UI_Gift_Booster_Medal";
    case eRewardType::NoAds: return "UI_Gift_ADblock";
    // Gold itself ends here, together with types that have no picture of their own, such as
    // GoldRate before RewardData::Initialize has turned it into Gold.
    default: return "UI_Gift_Gold";
  }
}

std::string_view ResourceSprites::SpriteName(eLockContentsType type) {
  if (type == eLockContentsType::Quest) return "Img_BtnIcon_Quest";
  if (type == eLockContentsType::BattlePass) return "Img_BtnIcon_Sword";
  return "Img_Button_Default";
}

// Returns a string rather than a view because the name of a card, artifact or skin lives in the
// local ItemLook and would be gone after the return. An item without a row gives an empty name.
std::string ResourceSprites::SpriteIconName(const RewardData& reward) {
  switch (reward.rewardType) {
    case eRewardType::Card:
    case eRewardType::Artifact:
    case eRewardType::Skin: {
      std::optional<ItemLook> row = RowOf(reward);
      return row ? row->sprite_name : std::string();
    }
    default: return std::string(SpriteName(reward.rewardType));
  }
}

// A graded cell uses the same backgrounds as the cards: type 22 is Rare and gives Img_CardBg_Rare.
// A card or artifact without a row gives an empty name, and a plain reward the neutral square.
std::string_view ResourceSprites::SpriteBGSmallName(const RewardData& reward) {
  eGradeType grade = eGradeType::None;
  switch (SmallCellGrade(reward, grade)) {
    case CellFrame::Missing: return {};
    case CellFrame::Grade: return SpriteCardBGName(grade);
    default: return "Img_Square";
  }
}

// Mirrors SpriteBGSmallName case by case; change both together, or a cell may show a background of
// one kind with the outline of another.
std::string_view ResourceSprites::SpriteOutlineSmallName(const RewardData& reward) {
  eGradeType grade = eGradeType::None;
  switch (SmallCellGrade(reward, grade)) {
    case CellFrame::Missing: return {};
    case CellFrame::Grade: return SpriteCardOutlineName(grade);
    default: return "Img_CardFrame_White";
  }
}

// None falls in with Normal here and in the two frame functions below, so a grade always yields a
// name.
std::string_view ResourceSprites::SpriteCardBGName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_CardBg_Rare";
    case eGradeType::Unique: return "Img_CardBg_Unique";
    case eGradeType::Legend: return "Img_CardBg_Legendary";
    default: return "Img_CardBg_Normal";
  }
}

std::string_view ResourceSprites::SpriteCardOutlineName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_CardFrame_Rare";
    case eGradeType::Unique: return "Img_CardFrame_Unique";
    case eGradeType::Legend: return "Img_CardFrame_Legendary";
    default: return "Img_CardFrame_Normal";
  }
}

// Runes have their own family of frames but no graded backgrounds: GetSpriteRuneBG in the header
// returns one picture whatever the grade.
std::string_view ResourceSprites::SpriteRuneOutlineName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_ItemFrame_Rare";
    case eGradeType::Unique: return "Img_ItemFrame_Unique";
    case eGradeType::Legend: return "Img_ItemFrame_Legendary";
    default: return "Img_ItemFrame_Normal";
  }
}

Color ResourceSprites::GetColorBGSmall(const RewardData& reward) { return SmallCellTints(reward.rewardType).background; }

Color ResourceSprites::GetColorOutlineSmall(const RewardData& reward) { return SmallCellTints(reward.rewardType).outline; }

// Normal is a light grey while None is pure white, so unlike in the sprite lookups the two can be
// told apart.
Color ResourceSprites::GetGradeColor(eGradeType grade) {
  switch (grade) {
    case eGradeType::Normal: return Rgb(200, 200, 200);
    case eGradeType::Rare: return Rgb(255, 170, 70);
    case eGradeType::Unique: return Rgb(230, 125, 255);
    case eGradeType::Legend: return Rgb(255, 80, 100);
    default: return kWhite;
  }
}

// Cards alone are coloured by grade. Artifacts have a grade as well but share the fixed light blue
// with the other rewards; a card without a row turns white.
Color ResourceSprites::GetRewardColor(const RewardData& reward) {
  if (reward.rewardType != eRewardType::Card) return Rgb(112, 243, 255);
  std::optional<ItemLook> row = RowOf(reward);
  return row ? GetGradeColor(row->grade_type) : kWhite;
}

}  // namespace qm
