// Content check: every sprite name a widget can read exists in the sprite
// catalogues: the pictures the tables name, the icons, frames and buttons
// the widgets look up by value, and every sprite their templates name.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "app/resource_manager.h"
#include "data/resource_sprites.h"
#include "data/table_card.h"
#include "data/table_collection.h"
#include "data/table_ladder.h"
#include "data/table_monster.h"
#include "data/table_shop.h"
#include "data/table_town.h"
#include "engine/json/json.h"
#include "engine/render/sprite_catalogue.h"
#include "ui/widgets/ui_card_progress.h"
#include "widget_fixture.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// Names are gathered first, from table rows, enum values, fixed lists and template files, and
// looked up in one go at the end, so a single run reports all the missing ones together.
class WidgetSpritesTest : public WidgetTest {
 protected:
  // An empty name is taken as "no picture" and skipped, so a row without one is not a failure. A
  // name asked for from several places is kept once, with all its sources.
  void Need(const std::string& name, const std::string& from) {
    if (!name.empty()) needed[name].insert(from);
  }
  // Walks the whole tree and takes a "sprite" member at any depth, as long as its value is a
  // string. Objects and arrays are descended into; any other value matches neither branch and ends
  // the recursion.
  void TemplateSprites(const JsonValue& node, const std::string& file) {
    if (node.IsObject()) {
      if (const JsonValue* sprite = node.Find("sprite"); sprite && sprite->IsString()) Need(std::string(sprite->AsString()), file);
      for (const JsonMember& m : node.Members()) TemplateSprites(m.value, file);
    } else if (node.IsArray()) {
      for (size_t i = 0; i < node.Size(); ++i) TemplateSprites(node[i], file);
    }
  }
  // Both containers are sorted, so the report comes out in the same order on each run.
  std::map<std::string, std::set<std::string>> needed;  // name -> where it is read
};

TEST_F(WidgetSpritesTest, EverySpriteAWidgetReadsIsInTheCatalogues) {
  // Each source carries the table's name and the row's key, so a missing picture can be traced to
  // its row. The column differs between tables: sprite_name, icon_name, small_icon_name or
  // sprite_symbol.
  for (const auto& row : TableData::GetTableCardDictionary()) Need(row.sprite_name, "Card " + row.Key);
  for (const auto& row : TableData::GetTableRuneDictionary()) Need(row.sprite_name, "Rune " + row.Key);
  for (const auto& row : TableData::GetTableSkinDictionary()) Need(row.sprite_name, "Skin " + row.Key);
  for (const auto& row : TableData::GetTableBuffDictionary()) Need(row.sprite_name, "Buff " + row.Key);
  for (const auto& row : TableData::GetTableArenaDictionary()) Need(row.sprite_name, "Arena " + row.Key);
  for (const auto& row : TableData::GetTablePvPTierDictionary()) Need(row.sprite_name, "PvPTier " + row.Key);
  for (const auto& row : TableData::GetTableEmblemDictionary()) Need(row.icon_name, "Emblem " + row.Key);
  for (const auto& row : TableData::GetTableMonsterDictionary()) Need(row.small_icon_name, "Monster " + row.Key);
  for (const auto& row : TableData::GetTableTavrendelLevelDictionary()) Need(row.sprite_name, "TavrendelLevel " + row.Key);
  for (const auto& row : TableData::GetTableShopDictionary()) Need(row.icon_name, "Shop " + row.Key);
  for (const auto& row : TableData::GetTableTavrendelDictionary()) Need(row.sprite_symbol, "Tavrendel " + row.Key);
  // The town's empty plot and its citizens, named by the town tab.
  for (const char* town : {"Tavrendel_QuestionMark", "Tavrenedl_npc1", "Tavrenedl_npc2", "Tavrenedl_npc3",
                           "Tavrenedl_npc4", "Tavrenedl_npc5"})
    Need(town, "town tab");

  // Walks the enum's own table, so a price type added there is checked without a change here.
  for (const EnumEntry& e : EnumTableOf<ePriceType>().entries)
    Need(std::string(ResourceSprites::SpriteName(ePriceType(e.value))), "price type");
  // Unlike the enum loops around it, this list is written by hand: a new button face has to be
  // added here to be checked.
  for (eButtonSprite face : {eButtonSprite::Yellow, eButtonSprite::Gray, eButtonSprite::Green, eButtonSprite::Blue})
    Need(std::string(ResourceManager::SpriteName(face)), "button face");
  for (const EnumEntry& e : EnumTableOf<eGradeType>().entries) {
    Need(std::string(ResourceSprites::SpriteCardBGName(eGradeType(e.value))), "card background");
    Need(std::string(ResourceSprites::SpriteCardOutlineName(eGradeType(e.value))), "card frame");
  }
  for (const EnumEntry& e : EnumTableOf<eRewardType>().entries) {
    const eRewardType type = eRewardType(e.value);
    // These types are left out of the general pass. Card rewards get a pass of their own below,
    // with each row's key, and the names from the skin rows were added above.
    if (type == eRewardType::None || type == eRewardType::Card || type == eRewardType::Artifact || type == eRewardType::Skin)
      continue;
    RewardData reward(type, 1, "");
    Need(ResourceSprites::SpriteIconName(reward), "reward icon");
    Need(std::string(ResourceSprites::SpriteBGSmallName(reward)), "reward background");
    Need(std::string(ResourceSprites::SpriteOutlineSmallName(reward)), "reward frame");
  }
  for (const auto& row : TableData::GetTableCardDictionary()) {
    // The row's key goes into the reward, so the icon is asked for card by card and not once for
    // the type.
    RewardData reward(eRewardType::Card, 1, row.Key);
    Need(ResourceSprites::SpriteIconName(reward), "card reward");
    Need(std::string(ResourceSprites::SpriteBGSmallName(reward)), "card reward background");
  }
  for (const char* fixed : {"Img_Artifact_Frame", "Img_CardBg_Normal", "Img_CardFrame_Normal"}) Need(fixed, "widget code");
  Need(std::string(UICardProgress::Img_Gauge_CardStack_Outer_Default), "card-count bar");
  Need(std::string(UICardProgress::Img_Gauge_CardStack_Outer_Upgradable), "card-count bar");

  const fs::path ui = fs::path(QM_TEST_CONTENT_DIR) / "ui";
  // Subfolders are searched too, and files other than .json are passed over.
  for (const auto& entry : fs::recursive_directory_iterator(ui)) {
    if (entry.path().extension() != ".json") continue;
    JsonParseResult parsed = ReadJsonFile(entry.path().string());
    // Stops the test instead of going on, because the sprites of a template that cannot be read
    // would otherwise go unchecked without a word.
    ASSERT_TRUE(parsed.ok) << entry.path();
    // The source is the path below ui, so ui/a/b.json is reported as a/b.json.
    TemplateSprites(parsed.value, fs::relative(entry.path(), ui).string());
  }

  const SpriteCatalogue* catalogue = engine.FindService<SpriteCatalogue>();
  ASSERT_NE(catalogue, nullptr);
  std::vector<std::string> missing;
  // Only the first source in sorted order is printed for a missing name; the others remain in
  // `needed`.
  for (const auto& [name, from] : needed)
    if (!catalogue->Find(name)) missing.push_back(name + " (" + *from.begin() + ")");
  EXPECT_TRUE(missing.empty()) << ::testing::PrintToString(missing);
  // Guards against a hollow pass: had the tables or templates yielded nothing, `missing` would be
  // empty too. At least 151 different names must have been gathered.
  EXPECT_GT(needed.size(), 150u);
}

}  // namespace
}  // namespace qm::testing
