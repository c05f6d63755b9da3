#include "app/resource_manager.h"

#include "app/runtime_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {
namespace {

constexpr Color Rgb(int r, int g, int b) { return Color{r / 255.0f, g / 255.0f, b / 255.0f, 1.0f}; }
constexpr Color kWhite = Rgb(255, 255, 255);
constexpr Color kGrey = Rgb(128, 128, 128);
constexpr Color kBlack = Rgb(0, 0, 0);

int V(eRewardType t) { return int(t); }

const ItemRow* RowOf(const RewardData& reward) {
  switch (reward.rewardType) {
    case eRewardType::Card: return RuntimeData::Tables().GetItemRow(ItemTable::Card, reward.key);
    case eRewardType::Artifact: return RuntimeData::Tables().GetItemRow(ItemTable::Rune, reward.key);
    case eRewardType::Skin: return RuntimeData::Tables().GetItemRow(ItemTable::Skin, reward.key);
    default: return nullptr;
  }
}

// The grade a small reward cell is framed by; None when the cell is plain.
// A card or artifact without a row frames with nothing at all.
enum class CellFrame { Plain, Grade, Missing };
CellFrame SmallCellGrade(const RewardData& reward, eGradeType& grade) {
  int v = V(reward.rewardType);
  switch (reward.rewardType) {
    case eRewardType::Card:
    case eRewardType::Artifact: {
      const ItemRow* row = RowOf(reward);
      if (!row) return CellFrame::Missing;
      grade = row->grade_type;
      return CellFrame::Grade;
    }
    case eRewardType::Skin: grade = eGradeType::Normal; return CellFrame::Grade;
    default: break;
  }
  if (v == 21 || v == 31) { grade = eGradeType::Normal; return CellFrame::Grade; }
  if (v == 22 || v == 32) { grade = eGradeType::Rare; return CellFrame::Grade; }
  if (v == 23 || v == 33) { grade = eGradeType::Unique; return CellFrame::Grade; }
  if (v == 24 || v == 34) { grade = eGradeType::Legend; return CellFrame::Grade; }
  return CellFrame::Plain;
}

struct CellTints {
  Color background, outline;
};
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
  if ((v >= 21 && v <= 24) || (v >= 31 && v <= 34) || (v >= 61 && v <= 64) || (v >= 151 && v <= 153))
    return {kWhite, kGrey};
  return {kWhite, kWhite};
}

}  // namespace

void ResourceManager::Initialize() {
  Engine& engine = Engine::Get();
  SpriteCatalogue* sprites = engine.FindService<SpriteCatalogue>();
  const SpriteAtlas* atlas = sprites ? sprites->FindAtlas(UIAtlas) : nullptr;
  if (!atlas) Log::WarnOnce("ResourceManager.Atlas", "ResourceManager: no sprite atlas '" + UIAtlas + "'; UI sprites read as none");
  InitializeSpriteCaching(atlas, UIAtlasDictionary);
}

void ResourceManager::InitializeSpriteCaching(const SpriteAtlas* atlas,
                                              std::map<std::string, const Sprite*, std::less<>>& dictionary) {
  if (!atlas) return;
  for (const auto& sprite : atlas->sprites()) {
    std::string key = sprite->name;
    for (size_t at; (at = key.find("(Clone)")) != std::string::npos;) key.erase(at, 7);
    dictionary.emplace(std::move(key), sprite.get());
  }
}

template <class M>
M* ResourceManager::Catalogue(std::unique_ptr<M>& slot, const std::string& path, bool& tried) {
  if (!slot && !tried) {
    tried = true;
    if (path.empty()) return nullptr;
    auto catalogue = std::make_unique<M>();
    if (LoadCatalogue(*catalogue, path)) slot = std::move(catalogue);
  }
  return slot.get();
}

ResourceCharacterDataManager* ResourceManager::CharacterData() { return Catalogue(character_, CharacterCatalogue, tried_[0]); }
ResourceMonsterDataManager* ResourceManager::MonsterData() { return Catalogue(monster_, MonsterCatalogue, tried_[1]); }
ResourceSkillDataManager* ResourceManager::SkillData() { return Catalogue(skill_, SkillCatalogue, tried_[2]); }
ResourceSkinDataManager* ResourceManager::SkinData() { return Catalogue(skin_, SkinCatalogue, tried_[3]); }
ResourceTurretDataManager* ResourceManager::TurretData() { return Catalogue(turret_, TurretCatalogue, tried_[4]); }
ResourceCastleDataManager* ResourceManager::CastleData() { return Catalogue(castle_, CastleCatalogue, tried_[5]); }
ResourceEnemyCastleDataManager* ResourceManager::EnemyCastleData() {
  return Catalogue(enemyCastle_, EnemyCastleCatalogue, tried_[6]);
}
ResourcePortalDataManager* ResourceManager::PortalData() { return Catalogue(portal_, PortalCatalogue, tried_[7]); }
ResourceAnimationClipDataManager* ResourceManager::AnimationClipData() {
  return Catalogue(animationClip_, AnimationClipCatalogue, tried_[8]);
}
ResourceVideoClipDataManager* ResourceManager::VideoClipData() { return Catalogue(videoClip_, VideoClipCatalogue, tried_[9]); }

namespace {
template <class M>
const typename M::Record* FindIn(M* catalogue, std::string_view key) {
  return catalogue ? catalogue->Find(key) : nullptr;
}
}  // namespace

const ResourceCharacterData* ResourceManager::GetResourceCharacter(std::string_view name) { return FindIn(CharacterData(), name); }
const ResourceMonsterData* ResourceManager::GetResourceMonster(std::string_view name) { return FindIn(MonsterData(), name); }
const ResourceSkillData* ResourceManager::GetResourceSkill(std::string_view name) { return FindIn(SkillData(), name); }
const ResourceSkinData* ResourceManager::GetResourceSkin(std::string_view name) { return FindIn(SkinData(), name); }
const ResourceCastleData* ResourceManager::GetResourceCastle(std::string_view name) { return FindIn(CastleData(), name); }
const ResourceEnemyCastleData* ResourceManager::GetResourceEnemyCastle(std::string_view name) {
  return FindIn(EnemyCastleData(), name);
}
const ResourcePortalData* ResourceManager::GetResourcePortal(std::string_view name) { return FindIn(PortalData(), name); }
const ResourceTurretData* ResourceManager::GetResourceTurret(std::string_view name) { return FindIn(TurretData(), name); }
ClipRef ResourceManager::GetResourceAnimationClip(std::string_view name) {
  const ResourceAnimationClipData* record = FindIn(AnimationClipData(), name);
  return record ? record->AnimationClip() : nullptr;
}
std::string ResourceManager::GetResourceVideoClip(std::string_view name) {
  const ResourceVideoClipData* record = FindIn(VideoClipData(), name);
  return record ? record->VideoClip : std::string();
}

const Sprite* ResourceManager::GetSprite(std::string_view name) {
  if (name.empty()) return nullptr;
  ResourceManager* manager = Instance();
  if (!manager) return nullptr;
  auto it = manager->UIAtlasDictionary.find(name);
  return it == manager->UIAtlasDictionary.end() ? nullptr : it->second;
}

std::string_view ResourceManager::SpriteName(eStatType type) {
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

std::string_view ResourceManager::SpriteName(eCoinType type) { return type == eCoinType::Gem ? "UI_Icon_Gem" : "UI_Icon_Gold"; }

std::string_view ResourceManager::SpriteName(ePriceType type) {
  switch (type) {
    case ePriceType::Gold: return SpriteName(eCoinType::Gold);
    case ePriceType::Cash: return SpriteName(eCoinType::Cash);
    case ePriceType::Gem: return "UI_Icon_Gem";
    case ePriceType::Ads: return "UI_Icon_AD";
    default: return "UI_Icon_Gold";
  }
}

std::string_view ResourceManager::SpriteName(eRewardType type) {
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
    default: return "UI_Gift_Gold";
  }
}

std::string_view ResourceManager::SpriteName(eButtonSprite type) {
  switch (type) {
    case eButtonSprite::Yellow: return "Img_Button_Yellow";
    case eButtonSprite::Red: return "Img_Button_Red";
    case eButtonSprite::Green: return "Img_Button_Green";
    case eButtonSprite::Gray: return "Img_Button_Gray";
    case eButtonSprite::Wood: return "Img_Button_Wood";
    case eButtonSprite::Blue: return "Img_Button_Blue";
    case eButtonSprite::Purple: return "Img_Button_Purple";
    default: return "Img_Button_Default";
  }
}

std::string_view ResourceManager::SpriteName(eLockContentsType type) {
  if (type == eLockContentsType::Quest) return "Img_BtnIcon_Quest";
  if (type == eLockContentsType::BattlePass) return "Img_BtnIcon_Sword";
  return "Img_Button_Default";
}

std::string ResourceManager::SpriteIconName(const RewardData& reward) {
  switch (reward.rewardType) {
    case eRewardType::Card:
    case eRewardType::Artifact:
    case eRewardType::Skin: {
      const ItemRow* row = RowOf(reward);
      return row ? row->sprite_name : std::string();
    }
    default: return std::string(SpriteName(reward.rewardType));
  }
}

std::string_view ResourceManager::SpriteBGSmallName(const RewardData& reward) {
  eGradeType grade = eGradeType::None;
  switch (SmallCellGrade(reward, grade)) {
    case CellFrame::Missing: return {};
    case CellFrame::Grade: return SpriteCardBGName(grade);
    default: return "Img_Square";
  }
}

std::string_view ResourceManager::SpriteOutlineSmallName(const RewardData& reward) {
  eGradeType grade = eGradeType::None;
  switch (SmallCellGrade(reward, grade)) {
    case CellFrame::Missing: return {};
    case CellFrame::Grade: return SpriteCardOutlineName(grade);
    default: return "Img_CardFrame_White";
  }
}

std::string_view ResourceManager::SpriteCardBGName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_CardBg_Rare";
    case eGradeType::Unique: return "Img_CardBg_Unique";
    case eGradeType::Legend: return "Img_CardBg_Legendary";
    default: return "Img_CardBg_Normal";
  }
}

std::string_view ResourceManager::SpriteCardOutlineName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_CardFrame_Rare";
    case eGradeType::Unique: return "Img_CardFrame_Unique";
    case eGradeType::Legend: return "Img_CardFrame_Legendary";
    default: return "Img_CardFrame_Normal";
  }
}

std::string_view ResourceManager::SpriteRuneOutlineName(eGradeType grade) {
  switch (grade) {
    case eGradeType::Rare: return "Img_ItemFrame_Rare";
    case eGradeType::Unique: return "Img_ItemFrame_Unique";
    case eGradeType::Legend: return "Img_ItemFrame_Legendary";
    default: return "Img_ItemFrame_Normal";
  }
}

std::string_view ResourceManager::SpriteCardPackName(eRewardBoxType box, bool up) {
  static constexpr std::string_view kUp[] = {"UI_Cardpack_1_Up", "UI_Cardpack_2_Up", "UI_Cardpack_3_Up",
                                             "UI_Cardpack_4_Up", "UI_Cardpack_5_Up", "UI_Cardpack_6_Up",
                                             "UI_Cardpack_Shop_1_Up", "UI_Cardpack_Shop_2_Up", "UI_Cardpack_Shop_3_Up"};
  static constexpr std::string_view kDown[] = {
      "UI_Cardpack_1_Down", "UI_Cardpack_2_Down", "UI_Cardpack_3_Down", "UI_Cardpack_4_Down", "UI_Cardpack_5_Down",
      "UI_Cardpack_6_Down", "UI_Cardpack_Shop_1_Down", "UI_Cardpack_Shop_2_Down", "UI_Cardpack_Shop_3_Down"};
  int v = int(box);
  int index = v >= 1 && v <= 9 ? v - 1 : 0;
  return up ? kUp[index] : kDown[index];
}

Color ResourceManager::GetColorBGSmall(const RewardData& reward) { return SmallCellTints(reward.rewardType).background; }
Color ResourceManager::GetColorOutlineSmall(const RewardData& reward) { return SmallCellTints(reward.rewardType).outline; }

Color ResourceManager::GetGradeColor(eGradeType grade) {
  switch (grade) {
    case eGradeType::Normal: return Rgb(200, 200, 200);
    case eGradeType::Rare: return Rgb(255, 170, 70);
    case eGradeType::Unique: return Rgb(230, 125, 255);
    case eGradeType::Legend: return Rgb(255, 80, 100);
    default: return kWhite;
  }
}

Color ResourceManager::GetRewardColor(const RewardData& reward) {
  if (reward.rewardType != eRewardType::Card) return Rgb(112, 243, 255);
  const ItemRow* row = RowOf(reward);
  return row ? GetGradeColor(row->grade_type) : kWhite;
}

GameObject* ResourceManager::LoadInstantiate(const std::string& path) {
  Engine& engine = Engine::Get();
  Resources* resources = engine.FindService<Resources>();
  if (!resources) resources = &InstallResources(engine);
  return resources->Instantiate(path);
}

void ResourceManager::Destory(Pool* pool, Component& component) {
  GameObject& object = component.gameObject();
  if (pool && pool->IsContains(object.name())) {
    pool->Despawn(object);
  } else {
    Engine::Get().world().Destroy(object);
  }
}

bool ResourceManager::LoadFields(const Fields& fields) {
  UIAtlas = fields.String("UIAtlas", UIAtlas);
  CharacterCatalogue = fields.String("Character", CharacterCatalogue);
  MonsterCatalogue = fields.String("Monster", MonsterCatalogue);
  SkillCatalogue = fields.String("Skill", SkillCatalogue);
  SkinCatalogue = fields.String("Skin", SkinCatalogue);
  TurretCatalogue = fields.String("Turret", TurretCatalogue);
  CastleCatalogue = fields.String("Castle", CastleCatalogue);
  EnemyCastleCatalogue = fields.String("EnemyCastle", EnemyCastleCatalogue);
  PortalCatalogue = fields.String("Portal", PortalCatalogue);
  AnimationClipCatalogue = fields.String("AnimationClip", AnimationClipCatalogue);
  VideoClipCatalogue = fields.String("VideoClip", VideoClipCatalogue);
  return fields.ok();
}

}  // namespace qm
