// Where names become pictures: the UI atlas's sprites by name, the faces of
// buttons, currencies and card packs, and the ten catalogues of battle art,
// clips and videos by table item key (the icons and tints of the game data's
// values are data/resource_sprites.h). Placed in the persistent scene;
// start-up runs Initialize once, after which every lookup is a map read.
// Also the pool-or-load fallback popups open and release their views with.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "app/pool.h"
#include "app/resource_data.h"
#include "engine/assets/resources.h"
#include "engine/core/math.h"
#include "foundation/singleton.h"

namespace qm {

class Sprite;
class SpriteAtlas;

// Currencies of a purchase button.
enum class eCoinType : int { None = 0, Gold = 1, Gem = 2, Cash = 3, SkinScroll = 4, Tropy = 5, Star = 6 };
// Button faces, "Img_Button_" + the member name.
enum class eButtonSprite : int { Default = 0, Yellow = 1, Red = 2, Green = 3, Gray = 4, Wood = 5, Blue = 6, Purple = 7 };
// Card packs by box.
enum class eRewardBoxType : int {
  None = 0, WoodBox = 1, BronzeBox = 2, SilverBox = 3, GoldBox = 4, PlatinumBox = 5, LegendBox = 6,
  ShopCardBoxA = 7, ShopCardBoxB = 8, ShopCardBoxC = 9,
};

class ResourceManager : public MonoSingletonDontDestory<ResourceManager> {
 public:
  static constexpr std::string_view kCatalogueFolder = "catalogues/";

  // The atlas of every UI sprite, by its name in the sprite catalogue.
  std::string UIAtlas = "UI";
  // Catalogue assets by path ("catalogues/Character"); an empty path leaves
  // that catalogue absent. Loaded at their first lookup.
  std::string CharacterCatalogue = "catalogues/Character";
  std::string MonsterCatalogue = "catalogues/Monster";
  std::string SkillCatalogue = "catalogues/Skill";
  std::string SkinCatalogue = "catalogues/Skin";
  std::string TurretCatalogue = "catalogues/Turret";
  std::string CastleCatalogue = "catalogues/Castle";
  std::string EnemyCastleCatalogue = "catalogues/EnemyCastle";
  std::string PortalCatalogue = "catalogues/Portal";
  std::string AnimationClipCatalogue = "catalogues/AnimationClip";
  std::string VideoClipCatalogue = "catalogues/VideoClip";

  std::map<std::string, const Sprite*, std::less<>> UIAtlasDictionary;

  // Files the UI atlas's sprites by name.
  void Initialize();
  // Files `atlas`'s sprites under their names with every "(Clone)" removed;
  // the first sprite of a name wins.
  static void InitializeSpriteCaching(const SpriteAtlas* atlas, std::map<std::string, const Sprite*, std::less<>>& dictionary);
  // The text renderer draws from a software glyph cache that sizes itself:
  // there is no glyph atlas to shrink, so this only marks the call.
  void ClearFontAssetData() { ++fontClears_; }
  int fontClears() const { return fontClears_; }

  const ResourceCharacterData* GetResourceCharacter(std::string_view name);
  const ResourceMonsterData* GetResourceMonster(std::string_view name);
  const ResourceSkillData* GetResourceSkill(std::string_view name);
  const ResourceSkinData* GetResourceSkin(std::string_view name);
  const ResourceCastleData* GetResourceCastle(std::string_view name);
  const ResourceEnemyCastleData* GetResourceEnemyCastle(std::string_view name);
  const ResourcePortalData* GetResourcePortal(std::string_view name);
  const ResourceTurretData* GetResourceTurret(std::string_view name);
  ClipRef GetResourceAnimationClip(std::string_view name);
  // The video's content name; empty when absent.
  std::string GetResourceVideoClip(std::string_view name);

  // The catalogues themselves; null when absent (no path, or no asset).
  ResourceCharacterDataManager* CharacterData();
  ResourceMonsterDataManager* MonsterData();
  ResourceSkillDataManager* SkillData();
  ResourceSkinDataManager* SkinData();
  ResourceTurretDataManager* TurretData();
  ResourceCastleDataManager* CastleData();
  ResourceEnemyCastleDataManager* EnemyCastleData();
  ResourcePortalDataManager* PortalData();
  ResourceAnimationClipDataManager* AnimationClipData();
  ResourceVideoClipDataManager* VideoClipData();

  // A UI sprite by name; null for an absent or empty name, or before Initialize.
  static const Sprite* GetSprite(std::string_view name);
  static const Sprite* GetSprite(eCoinType type) { return GetSprite(SpriteName(type)); }
  static const Sprite* GetSprite(eButtonSprite type) { return GetSprite(SpriteName(type)); }
  static const Sprite* GetSpriteCardPackUp(eRewardBoxType box) { return GetSprite(SpriteCardPackName(box, true)); }
  static const Sprite* GetSpriteCardPackDown(eRewardBoxType box) { return GetSprite(SpriteCardPackName(box, false)); }

  // The sprite names behind the lookups above; empty means no sprite.
  static std::string_view SpriteName(eCoinType type);
  static std::string_view SpriteName(eButtonSprite type);
  static std::string_view SpriteCardPackName(eRewardBoxType box, bool up);

  // A copy from `pool` when it holds a template of `name`, else a new live
  // copy of the template at `path` + `name` (null when there is none).
  template <class T>
  static T* Clone(Pool* pool, std::string_view path, std::string_view name) {
    if (pool && pool->IsContains(name)) return pool->Spawn<T>(name);
    GameObject* copy = LoadInstantiate(std::string(path) + std::string(name));
    return copy ? copy->GetComponent<T>() : nullptr;
  }
  // Back to `pool` when it holds the copy's template, else destroyed at the
  // end of the frame.
  static void Destory(Pool* pool, Component& component);

  // {"UIAtlas": "UI", "Character": "catalogues/Character", ...}
  bool LoadFields(const Fields& fields) override;

 private:
  static GameObject* LoadInstantiate(const std::string& path);
  template <class M>
  M* Catalogue(std::unique_ptr<M>& slot, const std::string& path, bool& tried);

  int fontClears_ = 0;
  std::unique_ptr<ResourceCharacterDataManager> character_;
  std::unique_ptr<ResourceMonsterDataManager> monster_;
  std::unique_ptr<ResourceSkillDataManager> skill_;
  std::unique_ptr<ResourceSkinDataManager> skin_;
  std::unique_ptr<ResourceTurretDataManager> turret_;
  std::unique_ptr<ResourceCastleDataManager> castle_;
  std::unique_ptr<ResourceEnemyCastleDataManager> enemyCastle_;
  std::unique_ptr<ResourcePortalDataManager> portal_;
  std::unique_ptr<ResourceAnimationClipDataManager> animationClip_;
  std::unique_ptr<ResourceVideoClipDataManager> videoClip_;
  std::array<bool, 10> tried_{};
};

}  // namespace qm
