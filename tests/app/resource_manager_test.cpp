// Sprites by name and by button, currency and card pack, the atlas cache,
// the catalogues of battle art, and the shipped UI atlas answering every name
// these lookups use.
#include "app/resource_manager.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/json/json.h"
#include "engine/render/sprite_atlas.h"
#include "engine/render/sprite_catalogue.h"
#include "tests/app/temp_content.h"

namespace qm {
namespace {

// Exercises sprite and record lookups first on small catalogues written by the test, then on the
// shipped content. Enum values turn into sprite names, and GetSprite finds those names in a cache
// that Initialize fills from the SpriteCatalogue service. Battle art records take another path:
// they are read through the engine's resources at the first lookup, without Initialize. The last
// test covers popup views, which are cloned from templates and destroyed at the end of a frame.
class ResourceManagerTest : public ::testing::Test {
 protected:
  Engine engine;
};

TEST_F(ResourceManagerTest, ButtonsCurrenciesAndCardPacksNameTheirSprites) {
  EXPECT_EQ(ResourceManager::SpriteName(eCoinType::Star), "UI_Icon_Gold");
  EXPECT_EQ(ResourceManager::SpriteName(eCoinType::Gem), "UI_Icon_Gem");
  EXPECT_EQ(ResourceManager::SpriteName(eButtonSprite::Purple), "Img_Button_Purple");
  // A value without a button of its own, here 12, falls back to the default name instead of
  // failing. Card packs do the same below, where 40 gives pack 1. The flag only picks the Up or
  // Down ending.
  EXPECT_EQ(ResourceManager::SpriteName(eButtonSprite(12)), "Img_Button_Default");
  EXPECT_EQ(ResourceManager::SpriteCardPackName(eRewardBoxType::ShopCardBoxB, true), "UI_Cardpack_Shop_2_Up");
  EXPECT_EQ(ResourceManager::SpriteCardPackName(eRewardBoxType::LegendBox, false), "UI_Cardpack_6_Down");
  EXPECT_EQ(ResourceManager::SpriteCardPackName(eRewardBoxType(40), false), "UI_Cardpack_1_Down");
}

TEST_F(ResourceManagerTest, TheAtlasCacheFilesTheFirstSpriteOfANameWithoutClone) {
  // The service has to be added, filled and built before Initialize, which copies its sprites into
  // the manager's dictionary.
  SpriteCatalogue& sprites = engine.AddService(std::make_unique<SpriteCatalogue>());
  JsonParseResult parsed = ParseJson(R"json({"atlases": [{"name": "UI", "sprites": [
      {"name": "UI_Gift_Gold", "shape": "coin", "size": [8, 8]},
      {"name": "UI_Gift_Gold(Clone)", "shape": "square", "size": [4, 4]},
      {"name": "Img_Square(Clone)", "shape": "square", "size": [4, 4]}]}]})json");
  ASSERT_TRUE(parsed.ok);
  ASSERT_TRUE(sprites.Add(parsed.value, "test").ok);
  ASSERT_TRUE(sprites.Build().ok);
  ResourceManager& manager = engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
  EXPECT_EQ(ResourceManager::GetSprite("UI_Gift_Gold"), nullptr) << "nothing before Initialize";
  manager.Initialize();
  // Three sprites give two entries. "UI_Gift_Gold(Clone)" loses its suffix and meets the name
  // already filed, while "Img_Square(Clone)" is filed as "Img_Square".
  EXPECT_EQ(manager.UIAtlasDictionary.size(), 2u);
  const Sprite* gold = ResourceManager::GetSprite("UI_Gift_Gold");
  ASSERT_NE(gold, nullptr);
  // Width 8 belongs to the coin and width 4 to the square, so this tells which of the two sprites
  // was kept.
  EXPECT_EQ(gold->rect.width, 8) << "the first of the name";
  EXPECT_NE(ResourceManager::GetSprite("Img_Square"), nullptr);
  EXPECT_EQ(ResourceManager::GetSprite(""), nullptr);
}

TEST_F(ResourceManagerTest, CataloguesAreFiledAtTheFirstLookupAndTheFirstOfAKeyWins) {
  testing::TempContent content;
  content.Write("catalogues/Monster", R"({"list": [
      {"key": "Monster_1", "Sprite": "Slime"},
      {"key": "Monster_2", "Sprite": "Bat"},
      {"key": "Monster_1", "Sprite": "Other"},
      {"Sprite": "NoKey"}]})");
  content.Write("catalogues/Turret", R"({"list": [{"key": "Turret_1", "SpriteBody": "B", "SpriteArm": "A", "regionScale": 1.5}]})");
  content.Write("catalogues/Skill", R"({"list": []})");
  // Resources must be in place before the first lookup, because that lookup is what reads the
  // catalogue.
  content.Install(engine);
  std::vector<std::string> warnings;
  Log::ResetOnce();
  // Keeps every message that is not Info, so the counts at the end can tell how often each problem
  // was reported.
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind != LogKind::Info) warnings.emplace_back(text);
  });
  ResourceManager& manager = engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
  const ResourceMonsterData* slime = manager.GetResourceMonster("Monster_1");
  ASSERT_NE(slime, nullptr);
  EXPECT_EQ(slime->spriteName, "Slime");
  EXPECT_NE(manager.GetResourceMonster("Monster_2"), nullptr) << "a duplicate does not break the other lookups";
  // A repeated lookup returns the same record object, not a fresh one.
  EXPECT_EQ(manager.GetResourceMonster("Monster_1"), slime);
  EXPECT_EQ(manager.MonsterData()->list.size(), 3u) << "the record without a key is skipped";
  // The list and the key index differ on purpose: of the four records one has no key and is
  // dropped, the list keeps the other three, and Count gives the two distinct keys.
  EXPECT_EQ(manager.MonsterData()->Count(), 2);
  EXPECT_EQ(slime->Sprite(), nullptr) << "no sprite catalogue";
  const ResourceTurretData* turret = manager.GetResourceTurret("Turret_1");
  ASSERT_NE(turret, nullptr);
  EXPECT_EQ(turret->RegionScale(), 1.5f);
  EXPECT_EQ(manager.GetResourceSkill("Skill_1"), nullptr);
  // An empty catalogue and an absent one both answer lookups with null. They differ in the data
  // pointer, which exists with a count of 0 for skills and is null for characters.
  EXPECT_EQ(manager.SkillData()->Count(), 0);
  EXPECT_EQ(manager.GetResourceCharacter("Character_1"), nullptr) << "no asset: an absent catalogue";
  EXPECT_EQ(manager.CharacterData(), nullptr);
  EXPECT_EQ(manager.GetResourceVideoClip("Video_1"), "");
  // Each comparison adds 0 or 1 per message. The totals of 1 show that a problem record is
  // reported a single time, even though Monster_1 was looked up twice.
  size_t duplicates = 0, missingKey = 0;
  for (const std::string& w : warnings) {
    duplicates += w.find("'Monster_1' appears again") != std::string::npos;
    missingKey += w.find("key") != std::string::npos && w.find("missing") != std::string::npos;
  }
  EXPECT_EQ(duplicates, 1u);
  EXPECT_EQ(missingKey, 1u);
  Log::RemoveCallback(id);
}

TEST_F(ResourceManagerTest, TheListFormKeepsOneRecordPerKey) {
  // Unlike a loaded catalogue, whose list keeps duplicates, Add ignores a key it already holds:
  // Skin_1 twice and Skin_2 once leave two records.
  BaseResourceDataList<ResourceSkinData> skins;
  ResourceSkinData a;
  a.key = "Skin_1";
  skins.Add(a);
  skins.Add(a);
  // The same local is given a new key after being added, so the counts below hold only if the list
  // keeps its own copy of a record.
  a.key = "Skin_2";
  skins.Add(a);
  EXPECT_EQ(skins.list.size(), 2u);
  EXPECT_TRUE(skins.Contains("Skin_2"));
  EXPECT_EQ(skins.ToDictionary().size(), 2u);
  skins.Remove("Skin_1");
  EXPECT_FALSE(skins.Contains("Skin_1"));
  EXPECT_EQ(skins.GetIList().size(), 1u);
}

// The shipped UI atlas holds every sprite name the lookups can give, and the
// shipped catalogues load cleanly.
TEST(ResourceContentTest, TheShippedAtlasAnswersEveryLookup) {
  Engine engine;
  SpriteCatalogue& sprites = engine.AddService(std::make_unique<SpriteCatalogue>());
  SpriteCatalogueResult loaded = sprites.LoadDirectory(std::string(QM_TEST_CONTENT_DIR) + "/sprites");
  EXPECT_TRUE(loaded.ok) << (loaded.errors.empty() ? "" : loaded.errors.front());
  ResourceManager& manager = engine.world().CreateObject("Resources").AddComponent<ResourceManager>();
  manager.Initialize();
  // Names are gathered rather than asserted one by one, so a failure reports how many are missing
  // along with the first.
  std::vector<std::string> missing;
  // An empty name means the value has no sprite to look for, so it is passed over.
  auto need = [&](std::string_view name) {
    if (!name.empty() && !ResourceManager::GetSprite(name)) missing.emplace_back(name);
  };
  // The loops ask for 7 coins, 9 buttons and 11 card packs in two states, 38 names in total. A new
  // enum value past these bounds needs its loop extended to be covered.
  for (int v = 0; v <= 6; ++v) need(ResourceManager::SpriteName(eCoinType(v)));
  for (int v = 0; v <= 8; ++v) need(ResourceManager::SpriteName(eButtonSprite(v)));
  for (int v = 0; v <= 10; ++v) {
    need(ResourceManager::SpriteCardPackName(eRewardBoxType(v), true));
    need(ResourceManager::SpriteCardPackName(eRewardBoxType(v), false));
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " missing, first: " << (missing.empty() ? "" : missing.front());

  // Resources are installed only now, since the sprite checks above don't need them, but the
  // catalogue getters below do.
  InstallResources(engine);
  // The catalogues have different types, so the list names their common base to let one loop check
  // all ten.
  for (auto* catalogue : std::initializer_list<IResourceData*>{manager.CharacterData(), manager.MonsterData(),
                                                                manager.SkillData(), manager.SkinData(),
                                                                manager.TurretData(), manager.CastleData(),
                                                                manager.EnemyCastleData(), manager.PortalData(),
                                                                manager.AnimationClipData(), manager.VideoClipData()})
    EXPECT_NE(catalogue, nullptr) << "every catalogue asset ships";
}

TEST_F(ResourceManagerTest, PopupViewsComeFromThePoolOrFromTheirTemplate) {
  testing::TempContent content;
  content.Write("Prefab/Popup/UIQuestPopup", R"({"name": "UIQuestPopup"})");
  content.Install(engine);
  // A name without a template gives null rather than an empty view.
  EXPECT_EQ(ResourceManager::Clone<Transform>(nullptr, "Prefab/Popup/", "UIMissingPopup"), nullptr);
  Transform* view = ResourceManager::Clone<Transform>(nullptr, "Prefab/Popup/", "UIQuestPopup");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->gameObject().name(), "UIQuestPopup(Clone)");
  // The handle is taken while the view is alive. After the step the view pointer may no longer be
  // used, but the handle can still be resolved and then gives null.
  ObjectHandle handle = view->gameObject().handle();
  ResourceManager::Destory(nullptr, *view);
  engine.Step();
  EXPECT_EQ(engine.world().Resolve(handle), nullptr) << "no pool holds it: destroyed at the end of the frame";
}

}  // namespace
}  // namespace qm
