/*
 * Turns names into battle-art records, clips, videos and UI sprites. Sprites come from one
 * dictionary that Initialize fills from the UI atlas, so a sprite lookup made earlier finds
 * nothing. Records come from ten catalogues: each getter goes through its accessor into Catalogue,
 * which loads on first use, and then FindIn looks up the key. LoadFields sets the atlas name and
 * the paths, so it has to run before Initialize and before the first lookup that uses them. Absent
 * names, atlases and catalogues give null or an empty string rather than an error.
 */
#include "app/resource_manager.h"

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_catalogue.h"

namespace qm {

void ResourceManager::Initialize() {
  Engine& engine = Engine::Get();
  SpriteCatalogue* sprites = engine.FindService<SpriteCatalogue>();
  const SpriteAtlas* atlas = sprites ? sprites->FindAtlas(UIAtlas) : nullptr;
  // A missing atlas does not stop start-up: the null is passed on, InitializeSpriteCaching returns
  // at once, and GetSprite then answers null for the names it cannot find.
  if (!atlas) Log::WarnOnce("ResourceManager.Atlas", "ResourceManager: no sprite atlas '" + UIAtlas + "'; UI sprites read as none");
  InitializeSpriteCaching(atlas, UIAtlasDictionary);
}

// The dictionary stores plain pointers to sprites the atlas holds, so the atlas must outlive the
// entries. Entries already present are not cleared.
void ResourceManager::InitializeSpriteCaching(const SpriteAtlas* atlas,
                                              std::map<std::string, const Sprite*, std::less<>>& dictionary) {
  if (!atlas) return;
  for (const auto& sprite : atlas->sprites()) {
    std::string key = sprite->name;
    // Runs until no marker is left, because a sprite copied twice carries two:
    // "Icon(Clone)(Clone)" becomes "Icon(Clone)" and then "Icon". The 7 is the length of
    // "(Clone)".
    for (size_t at; (at = key.find("(Clone)")) != std::string::npos;) key.erase(at, 7);
    // emplace leaves an existing entry alone, which is what makes the first sprite of a name win.
    dictionary.emplace(std::move(key), sprite.get());
  }
}

// Loads a catalogue at most once. The tried flag is set before the attempt, so an empty path or a
// failed load is remembered and later lookups return null without reading the asset again. The
// slot is filled only after LoadCatalogue succeeds, so a half-read catalogue is never handed out.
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

// Each accessor pairs its slot and path with its own index in tried_, 0 to 9. Sharing an index
// would make the first catalogue asked for block the other from loading; an eleventh catalogue
// also needs a larger array.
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
// Joins the two ways of being absent, no catalogue and no such key, into one null result, so the
// getters below need no check of their own.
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

// Works without a manager, returning null, so UI code may call it at any time. The map's
// transparent comparator lets find take the string_view without building a std::string.
const Sprite* ResourceManager::GetSprite(std::string_view name) {
  if (name.empty()) return nullptr;
  ResourceManager* manager = Instance();
  if (!manager) return nullptr;
  auto it = manager->UIAtlasDictionary.find(name);
  return it == manager->UIAtlasDictionary.end() ? nullptr : it->second;
}

std::string_view ResourceManager::SpriteName(eCoinType type) { return type == eCoinType::Gem ? "UI_Icon_Gem" : "UI_Icon_Gold"; }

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

std::string_view ResourceManager::SpriteCardPackName(eRewardBoxType box, bool up) {
  static constexpr std::string_view kUp[] = {"UI_Cardpack_1_Up", "UI_Cardpack_2_Up", "UI_Cardpack_3_Up",
                                             "UI_Cardpack_4_Up", "UI_Cardpack_5_Up", "UI_Cardpack_6_Up",
                                             "UI_Cardpack_Shop_1_Up", "UI_Cardpack_Shop_2_Up", "UI_Cardpack_Shop_3_Up"};
  static constexpr std::string_view kDown[] = {
      "UI_Cardpack_1_Down", "UI_Cardpack_2_Down", "UI_Cardpack_3_Down", "UI_Cardpack_4_Down", "UI_Cardpack_5_Down",
      "UI_Cardpack_6_Down", "UI_Cardpack_Shop_1_Down", "UI_Cardpack_Shop_2_Down", "UI_Cardpack_Shop_3_Down"};
  int v = int(box);
  // Box values 1 to 9 map to array positions 0 to 8: ShopCardBoxA is 7, so index 6 gives
  // "UI_Cardpack_Shop_1_Up". None and values outside the range fall back to the first pack, which
  // keeps the index within both arrays.
  int index = v >= 1 && v <= 9 ? v - 1 : 0;
  return up ? kUp[index] : kDown[index];
}

// Clone's fallback when the pool has no template. It installs the Resources service if the engine
// does not have one yet, so it does not depend on earlier set-up.
GameObject* ResourceManager::LoadInstantiate(const std::string& path) {
  Engine& engine = Engine::Get();
  Resources* resources = engine.FindService<Resources>();
  if (!resources) resources = &InstallResources(engine);
  return resources->Instantiate(path);
}

void ResourceManager::Destory(Pool* pool, Component& component) {
  GameObject& object = component.gameObject();
  // The object's own name decides whether it belongs to the pool, so a pooled copy that is renamed
  // to something the pool does not hold is destroyed instead of returned.
  if (pool && pool->IsContains(object.name())) {
    pool->Despawn(object);
  } else {
    Engine::Get().world().Destroy(object);
  }
}

// Each field's current value is its default, so keys left out keep the paths set in the header. A
// path changed after its catalogue was first asked for has no effect, since Catalogue does not try
// again.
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
