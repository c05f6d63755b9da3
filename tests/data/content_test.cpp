// The shipped table asset: it loads clean, every reference resolves by what
// its column means, the order and count rules the lookups rely on hold, the
// fixed rows play their roles, and every key the code names exists.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <span>
#include <sstream>

#include "data/data.h"
#include "engine/core/engine.h"
#include "engine/json/json.h"
#include "data/content_keys.h"

namespace qm::testing {
namespace {

namespace fs = std::filesystem;

// Both roots come from macros the build defines. The first leads to the shipped content, the
// second to the source tree that the scans near the end walk through.
const std::string kContentDir = QM_TEST_CONTENT_DIR;
const std::string kSourceDir = QM_TEST_SOURCE_DIR;

// The shipped asset, loaded once for the suite; lookups pass it explicitly.
TableData& Tables() {
  // The lambda runs once, on the first call, and the object is never deleted, so references handed
  // out stay valid until the process ends. A failed load is reported in whichever test calls
  // first; later tests then work on whatever was loaded.
  static TableData* tables = [] {
    auto* t = new TableData();
    TableLoadResult result = t->LoadFile(kContentDir + "/tbl_data/tbl_data.json");
    EXPECT_TRUE(result.ok) << result.message;
    // Builds the typed tables up front, so that the count of built tables can be compared with
    // kTableCount without asking for each table first.
    t->BuildAll();
    return t;
  }();
  return *tables;
}

// Calls the given getter on the shared tables and hands the dictionary back as const, so no test
// can change rows another test reads. T is deduced from the getter's return type.
template <class T>
const TableDictionary<T>& Table(TableDictionary<T>& (TableData::*getter)()) {
  return (Tables().*getter)();
}
// Pastes the table name into the getter's name: QM_TABLE(Card) becomes
// Table(&TableData::TableCardDictionaryGetter). A wrong table name is therefore a compile error,
// not an empty table.
#define QM_TABLE(Name) Table(&TableData::Table##Name##DictionaryGetter)

float Define(std::string_view key) { return TableData::GetDefineValue(key, Tables()); }
// A missing list is answered with an empty one, so callers can take its size without a null check.
// It is static because the function returns a reference.
const std::vector<float>& DefineList(std::string_view key) {
  static const std::vector<float> none;
  const std::vector<float>* list = TableData::GetDefineValueList(key, Tables());
  return list ? *list : none;
}
// Works like DefineList, for lists of names. Since a missing list looks empty, a test that needs
// entries must also check that the list is not empty.
const std::vector<std::string>& NameList(std::string_view key) {
  static const std::vector<std::string> none;
  const std::vector<std::string>* list = TableData::GetDefineNameList(key, Tables());
  return list ? *list : none;
}

// These four answer whether a row exists and are passed as the `found` argument of Broken::Key,
// which calls them with the key under test.
bool HasText(std::string_view key) { return QM_TABLE(Localize).Find(key) != nullptr; }
bool HasSound(std::string_view key) { return QM_TABLE(Sound).Find(key) != nullptr; }
bool HasAction(std::string_view key) { return QM_TABLE(Action).Find(key) != nullptr; }
bool HasGift(std::string_view key) { return QM_TABLE(Gift).Find(key) != nullptr; }

// Collects broken references of one test and reports them together.
struct Broken {
  std::vector<std::string> lines;
  // Records a fault and goes on, where a direct EXPECT would print a separate failure for each
  // row. One run thus lists the whole damage of a test.
  void Need(bool ok, const std::string& where, std::string_view what) {
    if (!ok) lines.push_back(where + ": " + std::string(what));
  }
  // A key that must name a row; `optional` lets an empty key through.
  template <class Found>
  void Key(const std::string& where, const std::string& key, Found found, bool optional = false) {
    // An empty key is a fault unless it is optional; a key that is not empty must be found in
    // either case. An empty desc_key with HasText is recorded, while the same call with optional
    // set records nothing.
    if (key.empty() ? !optional : !found(key)) lines.push_back(where + " '" + key + "' names no row");
  }
  std::string Report() const {
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
  }
};
// A macro instead of a function, so that gtest reports the failure at the line of the test that
// used it. A test that fills a Broken must end with this, or its faults go unreported.
#define EXPECT_NONE_BROKEN(b) EXPECT_TRUE((b).lines.empty()) << (b).Report()

// At("Card_10001", "name_key") gives "Card_10001.name_key", the place printed in front of a fault.
std::string At(const std::string& key, const char* column) { return key + "." + column; }

TEST(ContentTest, TheShippedAssetLoadsThroughTheEngineAndPassesTheLoadCheck) {
  EngineConfig config;
  config.contentDir = kContentDir;
  // The engine is not passed to anything below, but it must be alive while the tables are
  // initialised: it carries the configured content folder.
  Engine engine(config);
  TableLoadResult result = Data::InitializeTableData();
  ASSERT_TRUE(result.ok) << result.message;
  TableReport report = Data::Tables().Check();
  // The problems are joined into one text, so a failure shows the full list instead of just a
  // count.
  std::string problems;
  for (const TableProblem& p : report.problems) problems += p.ToString() + "\n";
  EXPECT_TRUE(report.empty()) << problems;
  EXPECT_NE(TableData::GetTableCardData("Card_10001"), nullptr);
}

TEST(ContentTest, EveryTableHoldsItsRowsAndTheSizesTheGameNeeds) {
  const TableData& tables = Tables();
  EXPECT_EQ(tables.BuiltTableCount(), TableData::kTableCount);
  int cards = 0;
  // The comparison adds 1 for a card that is not a side character and 0 for one that is.
  for (const TableCardData& card : QM_TABLE(Card)) cards += card.card_type != eCardType::SideCharacter;
  EXPECT_GE(cards, 12);
  // Counts checked with EXPECT_EQ are exact, so adding a row to such a table means changing the
  // number here. Those checked with EXPECT_GE are lower bounds and leave room to grow.
  EXPECT_EQ(QM_TABLE(Arena).Count(), 6);
  EXPECT_EQ(QM_TABLE(PvPTier).Count(), 4);
  EXPECT_GE(QM_TABLE(NickName).Count(), 300);
  EXPECT_GE(QM_TABLE(RuneLevel).Count(), 10);
  EXPECT_EQ(QM_TABLE(RewardBox).Count(), 21);
  EXPECT_EQ(QM_TABLE(LevelQuest).Count(), 100);
  EXPECT_EQ(QM_TABLE(Attendance).Count(), 7);
  EXPECT_EQ(QM_TABLE(Tavrendel).Count(), 5);
  EXPECT_GE(QM_TABLE(Monster).Count(), 8);
  EXPECT_GE(QM_TABLE(Emblem).Count(), 5);
  // Both passes need at least two rows for each day of the season: a season of 14 days would ask
  // for 28.
  const int tiers = int(2 * Define("DefineValue_SEASON_TOTAL_DAY"));
  EXPECT_GE(QM_TABLE(BattlePass).Count(), tiers);
  EXPECT_GE(QM_TABLE(PvPBattlePass).Count(), tiers);
  int openAtFirstLevel = 0;
  for (const TableQuestTaskData& task : QM_TABLE(QuestTask)) openAtFirstLevel += task.condition_level <= 1;
  EXPECT_GE(openAtFirstLevel, 4) << "three daily tasks and one to swap in";
  // Obstacles are the one table the current fields do not use.
  for (const auto& [name, count] :
       std::vector<std::pair<const char*, int>>{{"Stat", QM_TABLE(Stat).Count()},
                                                {"Skill", QM_TABLE(Skill).Count()},
                                                {"Skin", QM_TABLE(Skin).Count()},
                                                {"Buff", QM_TABLE(Buff).Count()},
                                                {"Abnormal", QM_TABLE(Abnormal).Count()},
                                                {"PvPAction", QM_TABLE(PvPAction).Count()},
                                                {"InApp", QM_TABLE(InApp).Count()},
                                                {"Guide", QM_TABLE(Guide).Count()},
                                                {"LogParameter", QM_TABLE(LogParameter).Count()}}) {
    // The name is streamed because a failure inside the loop would otherwise show just the number
    // 0.
    EXPECT_GT(count, 0) << name;
  }
}

TEST(ContentTest, CardsReferToTheirUnitsStatsSkinsAndTexts) {
  Broken b;
  // Collects the sling types of the cards that share a stat row. A set with two members means that
  // one row would have to serve two kinds of sling.
  std::map<std::string, std::set<int>> slingOfStat;
  for (const TableCardData& card : QM_TABLE(Card)) {
    const std::string& k = card.Key;
    // The card type decides which table card_key points into: Skill for skill cards, Character for
    // the others, side characters included.
    if (card.card_type == eCardType::Skill) {
      b.Key(At(k, "card_key"), card.card_key, [](auto& key) { return QM_TABLE(Skill).Find(key); });
    } else {
      b.Key(At(k, "card_key"), card.card_key, [](auto& key) { return QM_TABLE(Character).Find(key); });
    }
    b.Need(card.card_type != eCardType::None, k, "has no card type");
    b.Need(card.grade_type != eGradeType::None, k, "has no grade");
    b.Need(card.deck_type != eCardDeckType::None, k, "has no deck type");
    // These are the rows resolved from the card's keys; a null pointer means the key led nowhere.
    b.Need(card.TableStatData && card.TableStatIncreaseData && card.TableStatViewData, k, "misses a stat row");
    b.Key(At(k, "name_key"), card.name_key, HasText);
    b.Key(At(k, "desc_key"), card.desc_key, HasText);
    // Side characters are exempt: they need neither an action set for PvP nor a mana cost.
    if (card.card_type != eCardType::SideCharacter) {
      b.Key(At(k, "pvp_action_key"), card.pvp_action_key, [](auto& key) { return QM_TABLE(PvPAction).Find(key); });
      b.Need(card.cost > 0, k, "costs no mana");
    }
    // value_or returns a temporary copy, which the range-for keeps alive for the whole loop. A
    // card without a skin list gives an empty one and is skipped.
    for (const std::string& skin : card.skin_key_list.value_or(std::vector<std::string>{})) {
      const TableSkinData* row = QM_TABLE(Skin).Find(skin);
      // The link is checked from both ends: the skin must exist and must name this same card. A
      // key copied from another card's list would pass a plain existence check.
      b.Need(row && row->card_key == k, At(k, "skin_key_list"), "names a skin of another card: " + skin);
    }
    // Skill cards are left out, so a skill sharing a stat row does not count as another sling
    // type.
    if (card.card_type != eCardType::Skill) slingOfStat[card.stat_key].insert(int(card.sling_type));
  }
  for (const auto& [stat, slings] : slingOfStat) {
    b.Need(slings.size() == 1, stat, "is shared by cards of different sling types");
  }
  for (const TableCharacterData& unit : QM_TABLE(Character)) {
    const std::string& k = unit.Key;
    b.Need(unit.sling_type != eSlingType::None, k, "has no sling type");
    // Each column name is paired with a pointer to its value, so the report can say which column
    // is wrong. The pointers lead into `unit`, which outlives the list. These keys may be empty,
    // but one that is filled in must name an Action row.
    for (const auto& [column, key] : std::vector<std::pair<const char*, const std::string*>>{
             {"attack_action_key", &unit.attack_action_key},
             {"sling_enter_action_key", &unit.sling_enter_action_key},
             {"sling_attack_action_key1", &unit.sling_attack_action_key1},
             {"sling_end_action_key", &unit.sling_end_action_key},
             {"dead_action_key", &unit.dead_action_key},
             {"hit_action_key", &unit.hit_action_key},
             {"kill_action_key", &unit.kill_action_key}}) {
      b.Key(At(k, column), *key, HasAction, true);
    }
    b.Key(At(k, "battle_ability_desc_localize_key"), unit.battle_ability_desc_localize_key, HasText);
    b.Key(At(k, "sling_ability_desc_localize_key"), unit.sling_ability_desc_localize_key, HasText);
  }
  for (const TableSkillData& skill : QM_TABLE(Skill)) {
    b.Key(At(skill.Key, "action_key"), skill.action_key, HasAction);
    b.Key(At(skill.Key, "kill_action_key"), skill.kill_action_key, HasAction, true);
    b.Key(At(skill.Key, "skill_effect_desc_localize_key"), skill.skill_effect_desc_localize_key, HasText);
  }
  for (const TableStatIncreaseData& inc : QM_TABLE(StatIncrease)) {
    b.Need(!inc.stat_dict.empty(), inc.Key, "grows no stat");
    // A row may leave name slots empty; a filled slot must name a text.
    for (const std::string* name : {&inc.name_key_1, &inc.name_key_2, &inc.name_key_3}) {
      b.Key(At(inc.Key, "name_key"), *name, HasText, true);
    }
  }
  for (const TableStatViewData& view : QM_TABLE(StatView)) {
    b.Need(!view.statList.empty(), view.Key, "shows no stat");
    for (const StatViewEntry& entry : view.statList) b.Key(At(view.Key, "name_key"), entry.nameKey, HasText);
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, MonstersActionsAndStatusEffectsReferToRowsThatExist) {
  Broken b;
  for (const TableMonsterData& m : QM_TABLE(Monster)) {
    const std::string& k = m.Key;
    // The columns below divide into required and optional ones: action_key, name_key and desc_key
    // must be filled in, while the other actions and the death sound may be left empty.
    b.Need(m.TableStatData && m.TableStatIncreaseData, k, "misses a stat row");
    b.Need(m.monster_type != eMonsterType::None, k, "has no monster type");
    b.Key(At(k, "action_key"), m.action_key, HasAction);
    for (const std::string* key : {&m.sling_attack_action_key1, &m.special_action_key, &m.dead_action_key,
                                   &m.sling_end_action_key, &m.kill_action_key}) {
      b.Key(At(k, "action"), *key, HasAction, true);
    }
    b.Key(At(k, "name_key"), m.name_key, HasText);
    b.Key(At(k, "desc_key"), m.desc_key, HasText);
    b.Key(At(k, "dead_sfx_key"), m.dead_sfx_key, HasSound, true);
  }
  // The action events an Action row may name. An event with a new name fails this test until it is
  // added here.
  const std::set<std::string> events = {"ActionEvent_SkillMirror", "ActionEvent_ZombieMirror",
                                        "ActionEvent_ZombieSwordManMirror", "ActionEvent_ScarecrowMirror"};
  for (const TableActionData& a : QM_TABLE(Action)) {
    const std::string& k = a.Key;
    b.Key(At(k, "projectile_action_key"), a.projectile_action_key, HasAction, true);
    b.Key(At(k, "projectile_action_key2"), a.projectile_action_key2, HasAction, true);
    // Conditions of this shape read as "if the first part does not hold, the second must": an
    // action that starts a projectile action also has to name the projectile.
    b.Need(a.projectile_action_key.empty() || !a.projectile_name.empty(), k, "runs a projectile action without one");
    for (const std::string* key : {&a.abnormal_key_1, &a.abnormal_key_2}) {
      b.Key(
          At(k, "abnormal_key"), *key, [](auto& key) { return QM_TABLE(Abnormal).Find(key); }, true);
    }
    b.Key(At(k, "sound_effect_key"), a.sound_effect_key, HasSound, true);
    b.Need(a.action_event_key.empty() || events.count(a.action_event_key), k, "names an unknown action event");
    // The size of an area comes from a stat, so the row has to say which one. A circle needs a
    // radius stat, a box needs both width and height, and other area types need none of them.
    b.Need(a.area_type != eAreaType::Circle || a.radius_stat_type != eStatType::None, k, "has a circle without radius");
    b.Need(a.area_type != eAreaType::Box ||
               (a.width_stat_type != eStatType::None && a.height_stat_type != eStatType::None),
           k, "has a box without width and height");
  }
  for (const TableAbnormalData& e : QM_TABLE(Abnormal)) {
    b.Need(e.abnormal_type != eAbnormalType::None, e.Key, "has no kind");
    // A crowd control effect must also say which control it applies; for other kinds that column
    // is not looked at.
    b.Need(e.abnormal_type != eAbnormalType::CrowdControl || e.crowd_control_type != eCrowdControlType::None, e.Key,
           "controls nothing");
  }
  for (const TablePvPActionData& set : QM_TABLE(PvPAction)) {
    // The column is optional in the type but required here, so a row that leaves it out is
    // reported before anything depends on it.
    b.Need(set.EnemyUnit_Exist.has_value(), set.Key, "lacks its EnemyUnit_Exist list");
    for (const auto& [condition, actions] : set.action_dict) {
      b.Need(!actions.empty(), set.Key, "has a condition without a usable action");
    }
  }
  // This action is named by a tuning value and not by a table column, so the loops above would not
  // reach it.
  b.Key("DefineName_TURRET_ACTION_KEY", TableData::GetDefineName("DefineName_TURRET_ACTION_KEY", Tables()), HasAction);
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, CollectionItemsAndTheTownReferToRowsThatExist) {
  Broken b;
  for (const TableRuneData& r : QM_TABLE(Rune)) {
    b.Key(At(r.Key, "name_key"), r.name_key, HasText);
    b.Key(At(r.Key, "desc_key"), r.desc_key, HasText);
    b.Key(At(r.Key, "concept_key"), r.concept_key, HasText);
    b.Need(r.grade_type != eGradeType::None, r.Key, "has no grade");
  }
  for (const TableSkinData& s : QM_TABLE(Skin)) {
    b.Key(At(s.Key, "card_key"), s.card_key, [](auto& key) { return QM_TABLE(Card).Find(key); });
    b.Key(At(s.Key, "name_key"), s.name_key, HasText);
    b.Key(At(s.Key, "desc_key"), s.desc_key, HasText);
    b.Need(s.stat_bonus_type != eStatType::None, s.Key, "raises no stat");
    // The product key and the price type must agree both ways: something sold for cash needs a
    // store product, and anything else must not name one.
    if (s.price_type == ePriceType::Cash) {
      b.Key(At(s.Key, "inapp_key"), s.inapp_key, [](auto& key) { return QM_TABLE(InApp).Find(key); });
    } else {
      b.Need(s.inapp_key.empty(), s.Key, "names a store product but is not sold for money");
    }
  }
  for (const TableBuffData& buff : QM_TABLE(Buff)) {
    b.Key(At(buff.Key, "name_key"), buff.name_key, HasText);
    b.Key(At(buff.Key, "desc_key"), buff.desc_key, HasText);
    b.Need(buff.stat_bonus_type != eStatType::None, buff.Key, "raises no stat");
  }
  for (const TableTavrendelData& t : QM_TABLE(Tavrendel)) {
    b.Key(At(t.Key, "name_key"), t.name_key, HasText);
    b.Key(At(t.Key, "desk_key"), t.desk_key, HasText);
  }
  for (const TableNickNameData& n : QM_TABLE(NickName)) {
    // The emblem is required, so a nickname row with an empty emblem_key is reported as well.
    b.Key(At(n.Key, "emblem_key"), n.emblem_key, [](auto& key) { return QM_TABLE(Emblem).Find(key); });
    b.Need(!n.nick_name.empty(), n.Key, "has no name");
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, LaddersReferToGiftsTextsMonstersAndMusic) {
  Broken b;
  for (const TableArenaData& a : QM_TABLE(Arena)) {
    b.Key(At(a.Key, "name_key"), a.name_key, HasText);
    b.Key(At(a.Key, "season_gift_key"), a.season_gift_key, HasGift);
    b.Key(At(a.Key, "desc_monster_key"), a.desc_monster_key, [](auto& key) { return QM_TABLE(Monster).Find(key); });
    // Finding the row is not enough: a key that leads to a sound effect would exist but is no
    // music, so the play type is checked too. The null test comes first because a missing row
    // cannot be read.
    const TableSoundData* music = QM_TABLE(Sound).Find(a.bgm_key);
    b.Need(music && music->play_type == eSoundPlayType::BGM, At(a.Key, "bgm_key"), "names no music row");
    // These lists tie an arena to its monsters, difficulty steps and rewards. The ladder test
    // further down takes the first element of the difficulty list, so it relies on none being
    // empty.
    b.Need(!a.monster_key_list.empty(), a.Key, "summons no monster of its own");
    b.Need(!a.arena_level_key_list.empty(), a.Key, "has no difficulty step");
    b.Need(!a.arena_reward_key_list.empty(), a.Key, "has no trophy road");
  }
  for (const TableArenaRewardData& r : QM_TABLE(ArenaReward)) b.Key(At(r.Key, "gift_key"), r.gift_key, HasGift);
  for (const TablePvPRewardData& r : QM_TABLE(PvPReward)) b.Key(At(r.Key, "gift_key"), r.gift_key, HasGift);
  for (const TablePvPTierData& t : QM_TABLE(PvPTier)) {
    b.Key(At(t.Key, "name_key"), t.name_key, HasText);
    b.Key(At(t.Key, "season_gift_key"), t.season_gift_key, HasGift);
    b.Need(!t.arena_level_key_list.empty() && !t.pvp_reward_key_list.empty(), t.Key, "has no levels or crown road");
  }
  EXPECT_NONE_BROKEN(b);
}

// Works on the raw numbers of the enum, in closed ranges: 21 to 24 is inside, 25 is not. A new box
// or bundle type has to be added here, or a gift that gives it with a key will be reported as a
// currency naming a row.
bool IsBoxOrBundle(eRewardType type) {
  int t = int(type);
  return (t >= 21 && t <= 24) || (t >= 31 && t <= 34) || (t >= 51 && t <= 56) || (t >= 61 && t <= 64) ||
         (t >= 101 && t <= 103) || (t >= 151 && t <= 153);
}

TEST(ContentTest, GiftsNameTheRowTheirRewardTypeNeedsWithWeightsSummingToOne) {
  Broken b;
  for (const TableGiftData& g : QM_TABLE(Gift)) {
    const std::string& k = g.Key;
    // A missing list becomes an empty one, which the size check below reports. The temporary from
    // value_or lives as long as the reference bound to it.
    const auto& weights = g.reward_probability_list.value_or(std::vector<float>{});
    const auto& keys = g.reward_key_list.value_or(std::vector<std::string>{});
    // The three lists are parallel: entry i has weight i, type i and key i. A list of another
    // length would pair a reward with the wrong weight or key.
    b.Need(!weights.empty() && weights.size() == g.reward_type_list.size() && weights.size() == keys.size(), k,
           "needs one type and one key per weight");
    float sum = 0;
    for (float w : weights) sum += w;
    // Compared with a tolerance because float sums are not exact: adding 0.1f ten times does not
    // give exactly 1.
    b.Need(std::fabs(sum - 1) < 1e-4f, k, "has weights that do not sum to 1");
    // Stops at the shorter list. A difference in length is already recorded above, and reading on
    // would run past the end.
    for (size_t i = 0; i < std::min(keys.size(), g.reward_type_list.size()); ++i) {
      const eRewardType type = g.reward_type_list[i];
      const std::string& key = keys[i];
      const std::string where = k + " entry " + std::to_string(i);
      b.Need(type != eRewardType::None, where, "has no reward type");
      // The reward type decides which table the key belongs to. Types without a case of their own
      // are either boxes and bundles, whose key may be empty, or currencies, whose key must be
      // empty.
      switch (type) {
        case eRewardType::Card: b.Key(where, key, [](auto& x) { return QM_TABLE(Card).Find(x); }); break;
        case eRewardType::Artifact: b.Key(where, key, [](auto& x) { return QM_TABLE(Rune).Find(x); }); break;
        case eRewardType::Building: b.Key(where, key, [](auto& x) { return QM_TABLE(Tavrendel).Find(x); }); break;
        case eRewardType::Skin: b.Key(where, key, [](auto& x) { return QM_TABLE(Skin).Find(x); }); break;
        case eRewardType::Buff: b.Key(where, key, [](auto& x) { return QM_TABLE(Buff).Find(x); }); break;
        default:
          if (IsBoxOrBundle(type)) {
            // A box may leave the key empty; if one is written, it must be a RewardBox row.
            b.Key(
                where, key, [](auto& x) { return QM_TABLE(RewardBox).Find(x); }, true);
          } else {
            // A rate reward that carries a key grants nothing.
            b.Need(key.empty(), where, "gives a currency but names a row");
          }
      }
    }
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, ShopOffersReferToGiftsProductsAndConditionsByTheirKind) {
  Broken b;
  // Gathers the slot numbers of the daily section, to be compared with 1 to 6 after the loop.
  // Several offers may share a slot, as the set keeps one copy of each number.
  std::set<int> dailySlots;
  for (const TableShopData& s : QM_TABLE(Shop)) {
    const std::string& k = s.Key;
    b.Need(s.shop_type != eShopType::None, k, "belongs to no section");
    b.Need(s.price_type != ePriceType::None, k, "has no price type");
    const auto& gifts = s.gift_key_list.value_or(std::vector<std::string>{});
    b.Need(!gifts.empty(), k, "gives nothing");
    for (const std::string& gift : gifts) b.Key(At(k, "gift_key_list"), gift, HasGift);
    const auto& amounts = s.amount_min_list.value_or(std::vector<float>{});
    // Offers need at least one minimum amount per gift, so that each gift finds its own. Daily
    // slot 1 is the exception and may leave the list short or out.
    if (s.shop_type != eShopType::Daily || s.number != 1) {
      b.Need(amounts.size() >= gifts.size(), k, "lacks an amount for each gift");
    }
    if (s.price_type == ePriceType::Cash) {
      b.Key(At(k, "inapp_key"), s.inapp_key, [](auto& key) { return QM_TABLE(InApp).Find(key); });
    } else {
      b.Need(s.inapp_key.empty(), k, "names a store product but is not sold for money");
    }
    // The condition type decides which table condition_key points into. For a type that uses no
    // row the key must be empty, since a leftover key would suggest a condition that is not
    // applied.
    switch (s.condition_type) {
      case eShopConditionType::CardPossess:
        b.Key(At(k, "condition_key"), s.condition_key, [](auto& key) { return QM_TABLE(Card).Find(key); });
        break;
      case eShopConditionType::RunePossess:
        b.Key(At(k, "condition_key"), s.condition_key, [](auto& key) { return QM_TABLE(Rune).Find(key); });
        break;
      default: b.Need(s.condition_key.empty(), k, "names a condition row its condition does not use");
    }
    b.Key(At(k, "name_key"), s.name_key, HasText);
    b.Key(At(k, "desc_key"), s.desc_key, HasText);
    if (s.shop_type == eShopType::Daily) dailySlots.insert(s.number);
    if (s.shop_type == eShopType::Daily && s.number == 1) b.Need(s.price_type == ePriceType::Free, k, "is not free");
  }
  // Compares whole sets, so both a missing slot and an unexpected seventh one fail.
  EXPECT_EQ(dailySlots, (std::set<int>{1, 2, 3, 4, 5, 6}));
  std::set<eShopType> sections;
  for (const TableShopData& s : QM_TABLE(Shop)) sections.insert(s.shop_type);
  // Walks the section numbers 1 to 14 and asks for at least one offer in each. A section added to
  // the enum as 15 is not covered until this bound is raised.
  for (int t = 1; t <= 14; ++t) EXPECT_TRUE(sections.count(eShopType(t))) << EnumName(eShopType(t));
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, StoreProductsAreUniqueAndOfTheRightKind) {
  // `used` collects the product keys that offers and skins refer to, so that products nothing
  // sells can be found at the end.
  std::set<std::string> googleIds, appleIds, used;
  for (const TableInAppData& p : QM_TABLE(InApp)) {
    // insert answers false in `second` when the id is already there, so a repeat is reported at
    // the later of the two rows.
    EXPECT_TRUE(googleIds.insert(p.google_id).second) << p.Key << " repeats " << p.google_id;
    EXPECT_TRUE(appleIds.insert(p.apple_id).second) << p.Key << " repeats " << p.apple_id;
    const std::string kind = p.product_type == eProductType::Consumable ? "InAppConsumable" : "InAppNonConsumable";
    // rfind with position 0 tests for a prefix. The two prefixes cannot be confused: a key
    // starting with "InAppNonConsumable" does not start with "InAppConsumable".
    EXPECT_EQ(p.Key.rfind(kind, 0), 0u) << p.Key << " is not named for its product kind";
  }
  for (const TableShopData& s : QM_TABLE(Shop)) {
    const TableInAppData* product = QM_TABLE(InApp).Find(s.inapp_key);
    // Offers not sold for money have an empty inapp_key and find no product. A cash offer whose
    // key leads nowhere is also skipped here, as the shop offer test reports it.
    if (!product) continue;
    used.insert(s.inapp_key);
    // Passes are bought again every season; one-time packages are restorable.
    if (s.shop_type == eShopType::BattlePassPackage || s.shop_type == eShopType::PvPBattlePassPackage) {
      EXPECT_EQ(product->product_type, eProductType::Consumable) << s.Key;
    }
    if (s.shop_type == eShopType::GrowthBoosterPackage || s.shop_type == eShopType::NoAdsPackage) {
      EXPECT_EQ(product->product_type, eProductType::NonConsumable) << s.Key;
      EXPECT_EQ(s.purchase_count, 1) << s.Key << " must be bought once";
      EXPECT_LE(s.arena_condition, 1) << s.Key << " must be offered from the first arena";
      EXPECT_LE(s.purchase_time_day, 0) << s.Key << " must have no sale window";
    }
  }
  // Skins not sold for money add an empty string to the set. That does no harm, because the next
  // loop looks up just the keys of real products.
  for (const TableSkinData& skin : QM_TABLE(Skin)) used.insert(skin.inapp_key);
  for (const TableInAppData& p : QM_TABLE(InApp)) EXPECT_TRUE(used.count(p.Key)) << p.Key << " is sold nowhere";
  // One bit for each booster: reward type 201 sets bit 0 and 204 sets bit 3. Four packages with
  // four different boosters give binary 1111; two packages with the same booster would leave a
  // gap.
  int boosters = 0;
  for (const TableShopData& s : QM_TABLE(Shop)) {
    if (s.shop_type != eShopType::GrowthBoosterPackage) continue;
    const TableGiftData* gift = QM_TABLE(Gift).Find(s.gift_key);
    // An ASSERT, because the next line reads the gift: without it a missing row would crash the
    // run instead of failing this test.
    ASSERT_NE(gift, nullptr);
    boosters |= 1 << (int(gift->reward_type_list.at(0)) - 201);
  }
  EXPECT_EQ(boosters, 0b1111) << "one package per growth booster";
}

TEST(ContentTest, ProgressionRowsReferToGiftsTextsAndCards) {
  Broken b;
  for (const TableQuestTaskData& q : QM_TABLE(QuestTask)) {
    b.Key(At(q.Key, "gift_key_1"), q.gift_key_1, HasGift);
    b.Key(At(q.Key, "gift_key_exp"), q.gift_key_exp, HasGift);
    b.Key(At(q.Key, "name_key"), q.name_key, HasText);
    b.Key(At(q.Key, "desc_key"), q.desc_key, HasText);
    b.Need(q.timing_type != eQuestTimingType::None && q.count_type != eQuestCountType::None, q.Key, "counts nothing");
    // The range of counts must start at 1 or more and must not be reversed. A minimum of 0 would
    // be a task that is complete before it begins.
    b.Need(q.count_min > 0 && q.count_min <= q.count_max, q.Key, "asks for no count");
    // check_name is a card key just for this check type, so for other types its content is not
    // compared with the Card table.
    if (q.check_type == eQuestCheckType::CardKey) {
      b.Key(At(q.Key, "check_name"), q.check_name, [](auto& key) { return QM_TABLE(Card).Find(key); });
    }
  }
  for (const TableLevelQuestData& l : QM_TABLE(LevelQuest)) b.Key(At(l.Key, "gift_key"), l.gift_key, HasGift);
  for (const TableAttendanceData& a : QM_TABLE(Attendance)) b.Key(At(a.Key, "gift_key"), a.gift_key, HasGift);
  for (const TableGuideData& g : QM_TABLE(Guide)) {
    b.Key(At(g.Key, "gift_key"), g.gift_key, HasGift);
    b.Key(At(g.Key, "local_key"), g.local_key, HasText);
    b.Key(At(g.Key, "mini_desc_key"), g.mini_desc_key, HasText);
    b.Key(At(g.Key, "translation_local_key"), g.translation_local_key, HasText);
    // The goal is the way from start_count to end_count, so equal numbers would leave nothing to
    // do.
    b.Need(g.guide_type != eGuideType::None && g.end_count > g.start_count, g.Key, "has no goal");
  }
  for (const TableBattlePassData& p : QM_TABLE(BattlePass)) {
    b.Key(At(p.Key, "free_gift_key"), p.free_gift_key, HasGift);
    b.Key(At(p.Key, "premium_gift_key"), p.premium_gift_key, HasGift);
  }
  for (const TablePvPBattlePassData& p : QM_TABLE(PvPBattlePass)) {
    b.Key(At(p.Key, "free_gift_key"), p.free_gift_key, HasGift);
    // The limited-skin marker stands in for the season's skin.
    if (p.premium_gift_key != "DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS") {
      // An ordinary premium reward must be a Gift row. The marker excluded above is the name of a
      // tuning list, which the tuning list test checks on its own.
      b.Key(At(p.Key, "premium_gift_key"), p.premium_gift_key, HasGift);
    }
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, TuningListsNameRowsAndMembersThatExist) {
  Broken b;
  for (const std::string& card : NameList("DefineNameList_LAUNCH_FIRST_CARD_IGNORE")) {
    b.Key("DefineNameList_LAUNCH_FIRST_CARD_IGNORE", card, [](auto& k) { return QM_TABLE(Card).Find(k); });
  }
  // The entries of this list are themselves names of lists, one per deck concept. The
  // probabilities are matched to them by position, so the two lists must be equally long.
  const auto& concepts = NameList("DefineNameList_PVP_ENEMY_DECK_CONCEP_KEYS");
  EXPECT_EQ(concepts.size(), DefineList("DefineValueList_PVP_ENEMY_DECK_CONCEPT_PROBABILITYS").size());
  std::vector<std::string> deckLists = {"DefineNameList_PVP_DAILY_DECK_POOL",
                                        "DefineNameList_PVP_DAILY_DECK_INVEN_POOL"};
  // The lists named by the concepts join the two fixed pools, so that one loop checks them
  // together. A concept naming a missing list shows up as an empty one.
  deckLists.insert(deckLists.end(), concepts.begin(), concepts.end());
  for (const std::string& list : deckLists) {
    const auto& texts = NameList(list);
    b.Need(!texts.empty(), list, "is no deck-type list");
    for (const std::string& text : texts) {
      // The texts must parse as members of eCardDeckType. A text that parses to 0 is refused as
      // well, as it selects no deck type.
      auto value = ParseEnumMemberValue(EnumTableOf<eCardDeckType>(), text);
      b.Need(value && *value != 0, list, "holds no deck type: " + text);
    }
  }
  EXPECT_EQ(NameList("DefineNameList_PVP_DAILY_DECK_POOL").size(), 6u);
  EXPECT_EQ(NameList("DefineNameList_PVP_DAILY_DECK_INVEN_POOL").size(), 6u);
  const auto& skins = NameList("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_KEYS");
  const auto& skinGifts = NameList("DefineNameList_PVP_PASS_PREMIUM_SKIN_LIMITED_GIFT_KEYS");
  EXPECT_FALSE(skins.empty());
  // An ASSERT, because the loop below reads both lists with the same index. The skin at position i
  // belongs to the gift at position i.
  ASSERT_EQ(skins.size(), skinGifts.size());
  for (size_t i = 0; i < skins.size(); ++i) {
    const TableSkinData* skin = QM_TABLE(Skin).Find(skins[i]);
    b.Need(skin && skin->is_limited_edition, skins[i], "is no limited skin");
    const TableGiftData* gift = QM_TABLE(Gift).Find(skinGifts[i]);
    // The gift's first reward must be the very skin it is paired with. If the two lists were
    // reordered separately, the pass would show one skin and give another.
    b.Need(gift && gift->reward_key_list && gift->reward_key_list->at(0) == skins[i], skinGifts[i],
           "does not give its skin");
  }
  for (const std::string& gift : NameList("DefineNameList_FREE_CARDPACK_GIFT_KEYS")) {
    b.Key("DefineNameList_FREE_CARDPACK_GIFT_KEYS", gift, HasGift);
  }
  // Needed beside the loop above, which passes without checking anything when the list is missing
  // or empty.
  EXPECT_FALSE(NameList("DefineNameList_FREE_CARDPACK_GIFT_KEYS").empty());
  // Two-value ranges.
  for (const char* range :
       {"DefineValueList_NICKNAME_RANGE", "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_1",
        "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_2", "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_3",
        "DefineValueList_SHOP_DAILY_FREE_AMOUNT_RANGE_4"}) {
    const auto& v = DefineList(range);
    // A range is read as minimum then maximum, so exactly two values in that order are required.
    // Equal values are allowed and mean a fixed amount.
    b.Need(v.size() == 2 && v[0] <= v[1], range, "is no (minimum, maximum) pair");
  }
  // The number of offer tiers is taken from the probability list. Each list of gold rates must
  // have the same length, since a tier uses its number as the position in them.
  const size_t tiers = DefineList("DefineValueList_BM_SUMMERY_GOLD_ADS_OPEN_TIER_PROBABILITY").size();
  for (const char* rates :
       {"DefineValueList_BM_SUMMERY_WOODBOX_ADS_GOLDRATE", "DefineValueList_BM_SUMMERY_BRONZEBOX_ADS_GOLDRATE",
        "DefineValueList_BM_SUMMERY_SILVERBOX_ADS_GOLDRATE"}) {
    b.Need(DefineList(rates).size() == tiers, rates, "needs one gold rate per offer tier");
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, RewardRoadsAreContiguousAndLaddersAscend) {
  // Each arena's and tier's rewards form one run: only the first run is read.
  auto runs = [](auto& table, auto group) {
    // Counts how many separate runs each group forms, adding one whenever the group differs from
    // the row before. Groups 1, 1, 2, 1 give two runs for 1 and one for 2, so group 1 is split.
    // The start value -1 must not be a real group number.
    std::map<int, int> count;
    int last = -1;
    for (const auto& row : table) {
      int g = group(row);
      if (g != last) ++count[g];
      last = g;
    }
    return count;
  };
  for (auto [arena, n] : runs(QM_TABLE(ArenaReward), [](auto& r) { return r.arena_num; })) {
    EXPECT_EQ(n, 1) << "arena " << arena << " rewards are split";
  }
  for (auto [tier, n] : runs(QM_TABLE(PvPReward), [](auto& r) { return r.pvp_tier; })) {
    EXPECT_EQ(n, 1) << "tier " << tier << " rewards are split";
  }
  // Starting at -1 lets a first trophy value of 0 pass the strict comparison below.
  int previous = -1, number = 0;
  for (const TableArenaData& a : QM_TABLE(Arena)) {
    // Arenas must be numbered 1, 2, 3 and so on in table order, with no gap or repeat.
    EXPECT_EQ(a.arena_num, ++number) << a.Key;
    EXPECT_GT(a.open_trophy, previous) << a.Key;
    if (number == 1) {
      EXPECT_EQ(a.open_trophy, 0);
    }
    previous = a.open_trophy;
    const TableArenaLevelData* first = QM_TABLE(ArenaLevel).Find(a.arena_level_key_list.at(0));
    // The first difficulty step must already apply when the arena opens. If an arena opened at 600
    // trophies and its first step stood at 650, a player entering it would have no step to play
    // at.
    EXPECT_LE(first->trophy, a.open_trophy) << a.Key << " starts without a difficulty step";
    int step = -1;
    for (const std::string& key : a.arena_level_key_list) {
      // Steps must rise strictly, as two steps at the same trophy count could not be told apart.
      // The rewards below may share a count, so they are compared with EXPECT_GE.
      EXPECT_GT(QM_TABLE(ArenaLevel).Find(key)->trophy, step) << key;
      step = QM_TABLE(ArenaLevel).Find(key)->trophy;
    }
    int trophy = 0;
    for (const std::string& key : a.arena_reward_key_list) {
      EXPECT_GE(QM_TABLE(ArenaReward).Find(key)->trophy, trophy) << key;
      trophy = QM_TABLE(ArenaReward).Find(key)->trophy;
    }
  }
  // The variable is used again for the next ladder and must be set back to -1. Left at the last
  // arena's value, it would make the first tier fail.
  previous = -1;
  for (const TablePvPTierData& t : QM_TABLE(PvPTier)) {
    EXPECT_GT(t.open_trophy, previous) << t.Key;
    // `previous` is still -1 only on the first row, which must open at 0 trophies so that a new
    // player has a tier.
    if (previous < 0) {
      EXPECT_EQ(t.open_trophy, 0);
    }
    previous = t.open_trophy;
  }
  previous = -1;
  for (const TablePvPLevelData& l : QM_TABLE(PvPLevel)) {
    EXPECT_GT(l.pvp_trophy, previous) << l.Key;
    if (previous < 0) {
      EXPECT_EQ(l.pvp_trophy, 0);
    }
    previous = l.pvp_trophy;
    // Searches the tiers by their own number, not by position, so the check does not depend on the
    // order of the PvPTier rows.
    bool tierExists = false;
    for (const TablePvPTierData& t : QM_TABLE(PvPTier)) tierExists = tierExists || t.tire_num == l.pvp_tier;
    EXPECT_TRUE(tierExists) << l.Key;
  }
}

TEST(ContentTest, GeneratedOpponentsStayInsideTheirTables) {
  // Enemy levels are counted from 1, so the highest usable level equals the number of rows. With
  // 20 rows, a range of 18 to 20 is fine and 18 to 21 is not.
  const int enemyRows = QM_TABLE(PvPEnemyLevel).Count();
  for (const TablePvPLevelData& l : QM_TABLE(PvPLevel)) {
    EXPECT_GE(l.pvp_enemy_level_min, 1) << l.Key;
    EXPECT_LE(l.pvp_enemy_level_min, l.pvp_enemy_level_max) << l.Key;
    EXPECT_LE(l.pvp_enemy_level_max, enemyRows) << l.Key;
  }
  const int runes = QM_TABLE(RuneLevel).Count(), skinLevels = QM_TABLE(SkinLevel).Count();
  for (const TablePvPEnemyLevelData& e : QM_TABLE(PvPEnemyLevel)) {
    // The four lists are optional columns, and the checks below read them directly. An ASSERT ends
    // the test here instead of reading a list that is not there.
    ASSERT_TRUE(e.difficulty_angle_range && e.deck_probability_list && e.deck_min_level_list && e.deck_max_level_list)
        << e.Key;
    EXPECT_EQ(e.difficulty_angle_range->size(), 2u) << e.Key;
    EXPECT_LE(e.difficulty_angle_range->at(0), e.difficulty_angle_range->at(1)) << e.Key;
    EXPECT_EQ(e.deck_probability_list->size(), 4u) << e.Key << " needs a weight per grade";
    // The weight of a grade, its lowest and its highest level share one position, so the level
    // lists must reach at least as far as the weights.
    EXPECT_GE(e.deck_min_level_list->size(), e.deck_probability_list->size()) << e.Key;
    EXPECT_GE(e.deck_max_level_list->size(), e.deck_probability_list->size()) << e.Key;
    for (size_t g = 0; g < e.deck_min_level_list->size(); ++g) {
      EXPECT_LE(e.deck_min_level_list->at(g), e.deck_max_level_list->at(g)) << e.Key;
      // A generated card's level must have a CardLevel row. Just the maximum is compared with the
      // table, since the line above keeps the minimum at or below it.
      EXPECT_LE(e.deck_max_level_list->at(g), QM_TABLE(CardLevel).Count()) << e.Key;
    }
    EXPECT_LE(e.artifact_min_level, e.artifact_max_level) << e.Key;
    // The highest artifact and skin levels are held against their own level tables in the same
    // way.
    EXPECT_LE(e.artifact_max_level, runes) << e.Key;
    EXPECT_LE(e.skin_max_level, skinLevels) << e.Key;
    EXPECT_LE(e.crown_min, e.crown_max) << e.Key;
  }
  // The opponent's artifact is never below level 10.
  EXPECT_GE(runes, 10);
}

TEST(ContentTest, TownLevelsStandInOrderWithTheirValuesAndConditions) {
  // The fixed building keys and the type each must have. The town needs one building of each type,
  // and these types are also used to fetch the level lists below.
  const std::map<std::string, eTavrendelType> buildings = {{"Tavrendel_10001", eTavrendelType::Castle},
                                                           {"Tavrendel_20001", eTavrendelType::Artifact},
                                                           {"Tavrendel_30001", eTavrendelType::Skin},
                                                           {"Tavrendel_40001", eTavrendelType::GemMine},
                                                           {"Tavrendel_50001", eTavrendelType::TrophyShop}};
  for (const auto& [key, type] : buildings) {
    const TableTavrendelData* building = QM_TABLE(Tavrendel).Find(key);
    ASSERT_NE(building, nullptr) << key;
    EXPECT_EQ(building->tavrendel_type, type) << key;
    const auto* levels = TableData::GetTableTavrendelLevelList(type, Tables());
    ASSERT_TRUE(levels && !levels->empty()) << key << " has no levels";
    // Counts along with the list, so level n must stand at position n. A list of 1, 2, 4 fails at
    // the third entry with 3 expected.
    int n = 0;
    for (const TableTavrendelLevelData* level : *levels) {
      EXPECT_EQ(level->level, ++n) << level->Key << " is out of order";
      // Both type lists are optional columns that the following lines read, so a missing one has
      // to end the test first.
      ASSERT_TRUE(level->value_type_list && level->condition_type_list) << level->Key << " lacks a type list";
      EXPECT_FALSE(level->value_type_list->empty()) << level->Key;
      // Types and values are parallel: value i belongs to type i. A missing value list counts as
      // size 0 and therefore fails, as the type list is not empty.
      EXPECT_EQ(level->value_list.value_or(std::vector<float>{}).size(), level->value_type_list->size()) << level->Key;
      // The type list for conditions may be empty, meaning a level without conditions. The value
      // list must then be empty or left out too.
      EXPECT_EQ(level->condition_value_list.value_or(std::vector<float>{}).size(), level->condition_type_list->size())
          << level->Key;
      EXPECT_GT(level->level_up_price, 0) << level->Key;
    }
  }
  // A row without a building type belongs to none of the five lists, so the loop above would never
  // see it.
  for (const TableTavrendelLevelData& level : QM_TABLE(TavrendelLevel)) {
    EXPECT_NE(level.tavrendel_type, eTavrendelType::None) << level.Key;
  }
}

TEST(ContentTest, GuideStepsHaveUniqueNumbers) {
  std::set<int> numbers;
  for (const TableGuideData& g : QM_TABLE(Guide)) EXPECT_TRUE(numbers.insert(g.num).second) << g.Key;
  std::set<int> days;
  for (const TableAttendanceData& a : QM_TABLE(Attendance)) days.insert(a.day);
  // A set drops repeats, so this alone proves that the days 1 to 7 occur. Together with the exact
  // row count of 7 checked earlier, each day occurs once.
  EXPECT_EQ(days, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
}

// Focus keys whose screens are not built yet, each with the folder that will register it.
std::map<std::string, std::string> PendingFocusKeys() {
  // Reads lines of a key, a tab and a folder name; empty lines and lines starting with '#' are
  // skipped. If the file cannot be opened the map stays empty, and then no focus key is excused.
  std::map<std::string, std::string> keys;
  std::ifstream in(kContentDir + "/tbl_data/src/focus_keys_pending.txt");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream cells(line);
    std::string key, folder;
    std::getline(cells, key, '\t');
    // A line without a tab leaves the folder empty. The focus key test then reports the key,
    // because an empty name is no known folder.
    std::getline(cells, folder, '\t');
    keys[key] = folder;
  }
  return keys;
}

// The focus markers the shipped templates and scenes carry: key -> the files.
std::map<std::string, std::set<std::string>> RegisteredFocusKeys() {
  std::map<std::string, std::set<std::string>> keys;
  // Held in a std::function because the lambda calls itself for nested values, which one declared
  // with auto could not do here.
  std::function<void(const JsonValue&, const std::string&)> walk = [&](const JsonValue& v, const std::string& file) {
    if (v.IsObject()) {
      if (v["type"].AsString() == "TutorialFocusObject" && !v["Key"].AsString().empty())
        keys[std::string(v["Key"].AsString())].insert(file);
      // The walk goes on below a marker too, since one marker object may contain others.
      for (const JsonMember& m : v.Members()) walk(m.value, file);
    } else if (v.IsArray()) {
      for (const JsonValue& item : v.Items()) walk(item, file);
    }
  };
  for (const char* folder : {"Prefab", "ui", "scenes"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kContentDir + "/" + folder)) {
      if (entry.path().extension() != ".json") continue;
      JsonParseResult parsed = ReadJsonFile(entry.path().string());
      // A file that does not parse fails the calling test, but the walk continues, so the other
      // files are still read and their own errors shown.
      EXPECT_TRUE(parsed.ok) << parsed.error.ToString();
      // The path is stored relative to the content folder and with forward slashes, so it reads
      // the same on each platform.
      walk(parsed.value, std::filesystem::relative(entry.path(), kContentDir).generic_string());
    }
  return keys;
}

// Every focus key a tutorial page points at has its marker in a shipped
// template, unless its screen is still to come; a key listed as to come that
// a template already registers, or that no page uses, is a stale entry.
TEST(ContentTest, EveryTutorialFocusKeyHasAShippedMarkerOrIsListedWithItsComingFolder) {
  const std::map<std::string, std::set<std::string>> registered = RegisteredFocusKeys();
  const std::map<std::string, std::string> pending = PendingFocusKeys();
  // If no marker was found at all, the folders were not read properly. Stopping here avoids a long
  // list of keys reported for the wrong reason.
  ASSERT_FALSE(registered.empty());
  std::set<std::string> layers;
  {
    std::ifstream in(std::string(QM_TEST_SOURCE_DIR) + "/cmake/layers.txt");
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      std::istringstream words(line);
      // A line may name several folders separated by spaces, and each becomes an entry of its own.
      for (std::string folder; words >> folder;) layers.insert(folder);
    }
  }
  Broken b;
  std::set<std::string> used;
  for (const TableTutorialData& t : QM_TABLE(Tutorial)) {
    if (t.focus_object_key.empty()) continue;
    used.insert(t.focus_object_key);
    // A key is accepted from either side, as a shipped marker or as an entry on the pending list.
    // The loop below keeps that list from outliving its purpose.
    b.Need(registered.count(t.focus_object_key) || pending.count(t.focus_object_key), At(t.Key, "focus_object_key"),
           "no shipped template registers this focus marker");
  }
  for (const auto& [key, folder] : pending) {
    b.Need(!registered.count(key), key, "is registered now: remove it from focus_keys_pending.txt");
    b.Need(used.count(key), key, "no tutorial page uses it: remove it from focus_keys_pending.txt");
    b.Need(layers.count(folder), key, "names no folder of cmake/layers.txt");
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, TutorialChaptersAreContiguousWithTheirSpecialPages) {
  Broken b;
  // Three views of the table by chapter: how many separate runs its rows form, which exception
  // numbers it has, and which page numbers.
  std::map<eTutorialType, int> runs;
  std::map<eTutorialType, std::set<int>> specials;
  std::map<eTutorialType, std::set<int>> pages;
  // -1 is used as a chapter no row has, so the first row always opens a run.
  eTutorialType last = eTutorialType(-1);
  bool chapterSeen = false;
  for (const TableTutorialData& t : QM_TABLE(Tutorial)) {
    const std::string& k = t.Key;
    if (t.tutorial_type != last) ++runs[t.tutorial_type];
    last = t.tutorial_type;
    chapterSeen = chapterSeen || t.tutorial_type != eTutorialType::None;
    // Rows without a chapter are talk lines, and they must stand before the first chapter row.
    if (t.tutorial_type == eTutorialType::None) b.Need(!chapterSeen, k, "talk line after a chapter");
    // An exception number of 0 marks an ordinary page and is not collected.
    if (t.exception_num) specials[t.tutorial_type].insert(t.exception_num);
    pages[t.tutorial_type].insert(t.page_num);
    b.Key(At(k, "script_key"), t.script_key, HasText, true);
    b.Key(At(k, "system_script_key"), t.system_script_key, HasText, true);
    b.Key(At(k, "gift_key"), t.gift_key, HasGift, true);
    b.Key(
        At(k, "log_key"), t.log_key, [](auto& key) { return QM_TABLE(LogEvent).Find(key); }, true);
    if (t.focus_type == eTutorialFocusType::Object || t.focus_type == eTutorialFocusType::Drag)
      b.Need(!t.focus_object_key.empty(), At(k, "focus_object_key"), "a pointing page names no focus marker");
  }
  // This includes the rows without a chapter, which must form a single run as well.
  for (const auto& [type, n] : runs) b.Need(n == 1, std::string(EnumName(type)), "chapter is split");
  const std::map<eTutorialType, std::set<int>> needed = {
      {eTutorialType::Battle, {1, 2, 3, 4, 5}}, {eTutorialType::CardUpgrade, {1, 2, 3}},
      {eTutorialType::ChallengePvP, {1, 2}},    {eTutorialType::GuideQuestStart, {1}},
      {eTutorialType::GuideQuestFinish, {1}},   {eTutorialType::Tavrendel, {1, 2, 3, 4, 5}}};
  for (const auto& [type, numbers] : needed) {
    // The sets must match exactly, so a special page that was added fails just like one that is
    // missing. For a chapter without special pages the index operator makes an empty set, and the
    // comparison fails cleanly.
    EXPECT_EQ(specials[type], numbers) << EnumName(type);
  }
  EXPECT_TRUE(pages[eTutorialType::Tavrendel].count(1)) << "the town run starts with its first page";
  EXPECT_TRUE(pages[eTutorialType::CardUpgrade].count(6)) << "the card run waits before page 6";
  // The eight talk lines have fixed keys, from "Tutorial_1000001" to "Tutorial_1000008". They must
  // exist, belong to no chapter and have a text to say.
  for (int i = 1; i <= 8; ++i) {
    const TableTutorialData* line = QM_TABLE(Tutorial).Find("Tutorial_100000" + std::to_string(i));
    ASSERT_NE(line, nullptr) << i;
    EXPECT_EQ(line->tutorial_type, eTutorialType::None) << line->Key;
    EXPECT_FALSE(line->script_key.empty()) << line->Key;
  }
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, FixedRowsPlayTheRolesTheCodeGivesThem) {
  const TableCardData* swordsman = QM_TABLE(Card).Find("Card_10001");
  ASSERT_NE(swordsman, nullptr);
  EXPECT_EQ(swordsman->grade_type, eGradeType::Normal);
  EXPECT_NE(QM_TABLE(Card).Find("Card_10002"), nullptr);
  // Counts the cards marked for the default deck. The battle checks in a later test use the same
  // count, so changing the deck's size affects them too.
  int defaults = 0;
  for (const TableCardData& card : QM_TABLE(Card)) defaults += card.is_default_deck;
  EXPECT_EQ(defaults, 6);
  EXPECT_TRUE(swordsman->is_default_deck && QM_TABLE(Card).Find("Card_10002")->is_default_deck);
  // The card-upgrade tutorial: three copies from "Gift_Card_1" pay the first upgrade.
  const TableGiftData* gift = QM_TABLE(Gift).Find("Gift_Card_1");
  ASSERT_NE(gift, nullptr);
  EXPECT_EQ(gift->reward_type_list, std::vector<eRewardType>{eRewardType::Card});
  EXPECT_EQ(gift->reward_key_list->at(0), "Card_10001");
  // The function answers a position in the CardLevel table, not a level, which is why the row is
  // fetched with At.
  const int start = TableData::GetTableCardLevelDataWithFirstLevel(eGradeType::Normal, Tables());
  const TableCardLevelData* first = &QM_TABLE(CardLevel).At(start);
  EXPECT_EQ(first->Key, "CardLevel_10002");
  EXPECT_GT(first->cost_card_normal, 0);
  // The gift gives three copies, so the first upgrade may cost 1 to 3. At 4, the tutorial would
  // ask for an upgrade the player cannot pay.
  EXPECT_LE(first->cost_card_normal, 3);
  // Side cards summoned by the mirror events.
  for (const char* key : {"Card_110001", "Card_110002"}) {
    ASSERT_NE(QM_TABLE(Card).Find(key), nullptr) << key;
    EXPECT_EQ(QM_TABLE(Card).Find(key)->card_type, eCardType::SideCharacter) << key;
  }
  EXPECT_EQ(QM_TABLE(Card).Find("Card_110002")->card_key, "Character_110002");
  EXPECT_TRUE(QM_TABLE(Character).Find("Character_10024")->is_sling_dust_effect);
  EXPECT_NE(QM_TABLE(Character).Find("Character_10011"), nullptr);
  // "Skill_10008" sweeps straight down the field.
  const TableSkillData* sweep = QM_TABLE(Skill).Find("Skill_10008");
  ASSERT_NE(sweep, nullptr);
  const TableActionData* line = QM_TABLE(Action).Find(sweep->action_key);
  ASSERT_NE(line, nullptr);
  // The card flies there in its shell; the landing row does the sweep.
  if (line->action_type == eActionType::Range) line = QM_TABLE(Action).Find(line->projectile_action_key);
  // Checked a second time because the line above may have replaced the row with the result of
  // another lookup.
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->area_type, eAreaType::Box);
  const TableCardData* sweepCard = nullptr;
  // The search runs from the skill back to the card that carries it, because the sizes of the area
  // are stats of the card.
  for (const TableCardData& card : QM_TABLE(Card)) sweepCard = card.card_key == "Skill_10008" ? &card : sweepCard;
  ASSERT_NE(sweepCard, nullptr);
  // The action row just says which stats give the box its size. The height must be more than four
  // times the width, so a box 2 wide has to be over 8 high to count as a sweep down the field.
  EXPECT_GT(sweepCard->GetValue(line->height_stat_type), 4 * sweepCard->GetValue(line->width_stat_type));
  // The split: a great slime leaves slimelings; the rest leave grunts.
  EXPECT_NE(QM_TABLE(Monster).Find("Monster_10024"), nullptr);
  EXPECT_NE(QM_TABLE(Monster).Find("Monster_10031"), nullptr);
  // These rows are looked up by fixed keys, so the table has to keep both the key and the property
  // tested here. Renaming a row or giving its key another role breaks the code that relies on it.
  EXPECT_EQ(QM_TABLE(Monster).Find("Monster_10001")->apper_arena, 1) << "the tutorial's waves";
  EXPECT_NE(QM_TABLE(Monster).Find("Monster_10007"), nullptr);
  EXPECT_EQ(QM_TABLE(Abnormal).Find("Abnormal_30001")->crowd_control_type, eCrowdControlType::Invincible);
  EXPECT_EQ(QM_TABLE(Buff).Find("Buff_101006")->stat_bonus_type, eStatType::Hp);
  EXPECT_NE(QM_TABLE(Action).Find("Action_1010002"), nullptr);
  EXPECT_EQ(QM_TABLE(Rune).Count(), 18);
  for (const char* key : {"Card_10004", "Card_10009", "Card_20002", "Card_20005"}) {
    const TableCardData* card = QM_TABLE(Card).Find(key);
    ASSERT_NE(card, nullptr) << key;
    EXPECT_TRUE(card->role_type == eRoleType::Support || card->role_type == eRoleType::Special)
        << key << " is left out of kill quests, so it should not be a killer";
  }
  // Every grade, deck type and sling type is in the collection.
  std::set<int> grades, decks, slings;
  for (const TableCardData& card : QM_TABLE(Card)) {
    if (card.card_type == eCardType::SideCharacter) continue;
    grades.insert(int(card.grade_type));
    decks.insert(int(card.deck_type));
    if (card.card_type == eCardType::Character) slings.insert(int(card.sling_type));
  }
  EXPECT_EQ(grades, (std::set<int>{1, 2, 3, 4}));
  EXPECT_EQ(decks, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(slings, (std::set<int>{1, 2, 3, 4}));
  int lateCards = 0;
  for (const TableCardData& card : QM_TABLE(Card)) lateCards += card.gain_arena > 1;
  EXPECT_GE(lateCards, 3) << "later arenas unlock cards";
  for (const TableSkinData& skin : QM_TABLE(Skin)) {
    // The qualified name reads the raw text of the column, which the typed price_type of the
    // derived class hides. A limited skin must leave that text empty, and any other skin must have
    // one.
    EXPECT_EQ(skin.is_limited_edition, skin.SkinRecord::price_type.empty()) << skin.Key << " spells 'None'";
  }
}

TEST(ContentTest, TheNumbersKeepBattlesAndTheFirstDaySound) {
  const float play = Define("DefineValue_DUNGEON_PLAYTIME_SECOND");
  const float sudden = Define("DefineValue_DUNGEON_SUDDEN_DEATH_SECOND");
  EXPECT_GT(sudden, 0);
  // Sudden death may take up at most the second half of a battle: with 180 seconds of play, 90 at
  // most.
  EXPECT_LE(sudden, play / 2) << "sudden death comes near the end";
  // A defeat never adds trophies: the loss exceeds the largest deck bonus (2 per deck card).
  int deck = 0;
  for (const TableCardData& card : QM_TABLE(Card)) deck += card.is_default_deck;
  // With the six default cards the largest bonus is 12, so the loss must be at least 13 to keep a
  // defeat from paying off.
  EXPECT_GT(Define("DefineValue_DUNGEON_FAIL_TROPHY"), 2 * deck);
  EXPECT_GT(Define("DefineValue_DUNGEON_CLEAR_TROPHY"), 0);
  EXPECT_GT(Define("DefineValue_TROPHY_SHOP_TROPHY_INCREACE"), 0);
  EXPECT_GT(Define("DefineValue_SEASON_TOTAL_DAY"), 0);
  EXPECT_GT(Define("DefineValue_MANA_CHARGE_TIME"), 0);
  EXPECT_GT(Define("DefineValue_CARD_HAND_LIST_COUNT"), 0);
  // The limits must fall strictly from three stars to one. Two equal limits would make the lower
  // rating impossible to get.
  EXPECT_GT(Define("DefineValue_STAGE_STAR3_HP_RATE"), Define("DefineValue_STAGE_STAR2_HP_RATE"));
  EXPECT_GT(Define("DefineValue_STAGE_STAR2_HP_RATE"), Define("DefineValue_STAGE_STAR1_HP_RATE"));
  EXPECT_GT(Define("DefineValue_PVP_STAR3_HP_RATE"), Define("DefineValue_PVP_STAR2_HP_RATE"));
  // The first season has started.
  const auto& startDate = DefineList("DefineValueList_SEASON_START_TIME");
  // An ASSERT, because the three values are read by position below as year, month and day.
  ASSERT_EQ(startDate.size(), 3u);
  const std::chrono::year_month_day date{std::chrono::year(int(startDate[0])),
                                         std::chrono::month(unsigned(startDate[1])),
                                         std::chrono::day(unsigned(startDate[2]))};
  // Rejects dates the calendar does not have, such as 31 February, before the date is turned into
  // a count of days.
  ASSERT_TRUE(date.ok());
  // Compares whole days with the system clock, so the result depends on the day the test runs. A
  // start date of today still fails, as the comparison is strict.
  EXPECT_LT(std::chrono::sys_days(date), std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
  // The first arena is winnable with the default deck: with the mana of one
  // battle (doubled in sudden death), the deck's slide hits and a quarter of
  // its units' attacks on the field must bring the portal's highest step
  // down twice over.
  const float mana = Define("DefineValue_INITIAL_WAVE_MANA") + (play + sudden) / Define("DefineValue_MANA_CHARGE_TIME");
  // Sums over the default deck; dividing by the deck's size below turns them into the cost and
  // damage of an average card.
  float cost = 0, damage = 0;
  for (const TableCardData& card : QM_TABLE(Card)) {
    if (!card.is_default_deck) continue;
    cost += float(card.cost);
    damage += card.GetValue(eStatType::SlingAtk) + card.GetValue(eStatType::Atk) +
              0.25f * card.GetValue(eStatType::Dps) * card.GetValue(eStatType::BattleTime);
  }
  // Available mana divided by the average card cost. With 40 mana and an average cost of 4, that
  // is 10 launches; at an average damage of 100 they deal 1000, so the portal could have up to
  // 500.
  const float launches = mana / (cost / float(deck));
  const TableArenaData& firstArena = QM_TABLE(Arena).At(0);
  float portal = 0;
  for (const std::string& key : firstArena.arena_level_key_list) {
    // Takes the hardest step of the arena, not the first, so the deck has to hold out until the
    // arena is left behind.
    portal = std::max(portal, QM_TABLE(ArenaLevel).Find(key)->portal_hp);
  }
  EXPECT_GE(launches * damage / float(deck), 2 * portal);
  // A first day: the first card upgrades cost what a few wins pay, the first
  // buildings finish within minutes, and the town opens within reach.
  const float winGold = firstArena.reward_gold * 15;
  // Adds the gold of the rows for levels 2, 3 and 4 of a normal card. The sum must be covered by
  // the gold of 15 wins plus the starting gold.
  int gold = 0;
  for (int level = 2; level <= 4; ++level) gold += TableData::GetTableCardLevelData(level, Tables())->cost_gold_normal;
  EXPECT_LE(float(gold), winGold + Define("DefineValue_USER_GOLD"));
  for (eTavrendelType type : {eTavrendelType::Castle, eTavrendelType::Artifact}) {
    const TableTavrendelLevelData* first = TableData::GetTableTavrendelLevelData(type, 1, Tables());
    EXPECT_LE(first->level_up_minute, 5) << EnumName(type);
    // The first step of these two buildings must be affordable from the 15 wins alone, without the
    // starting gold.
    EXPECT_LE(float(first->level_up_price), winGold) << EnumName(type);
  }
  EXPECT_LE(Define("DefineValue_TAVRENDEL_TAB_LOCK_LEVEL"), 5);
  EXPECT_LE(Define("DefineValue_CARD_TAB_LOCK_LEVEL"), 1) << "the card-upgrade tutorial follows the first battle";
}

// Text checks: the markers of format texts match what their callers pass.
int Markers(const std::string& text) {
  // Answers the highest marker number plus one, which is how many values a caller must pass. A
  // text with {0} and {1} gives 2, one with just {1} also gives 2, and one without markers gives
  // 0. Numbers above {3} are not looked for.
  int highest = -1;
  for (int i = 0; i < 4; ++i) {
    if (text.find("{" + std::to_string(i) + "}") != std::string::npos) highest = i;
  }
  return highest + 1;
}

TEST(ContentTest, TextsAreEnglishWithTheFormatMarkersTheirCallersFill) {
  // Keys whose texts are formats, with the number of values their callers pass.
  std::map<std::string, int> formats = {
      {"Localize_Common_22", 1},  {"Localize_Common_23", 1},  {"Localize_Common_24", 1},  {"Localize_Common_31", 1},
      {"Localize_Common_33", 1},  {"Localize_Common_46", 1},  {"Localize_Common_126", 1}, {"Localize_Common_153", 1},
      {"Localize_Common_159", 1}, {"Localize_Common_173", 1}, {"Localize_Common_175", 2}, {"Localize_Common_176", 1},
      {"Localize_Common_197", 1}, {"Localize_Common_201", 1}, {"Localize_Common_219", 1}, {"Localize_Common_222", 1},
      {"Localize_Common_224", 1}, {"Localize_Common_245", 2}, {"Localize_Common_259", 1}, {"Localize_Common_274", 1},
      {"Localize_Common_280", 1}, {"Localize_Common_284", 1}, {"Localize_Common_285", 1}, {"Localize_Common_289", 2},
      {"Localize_Common_292", 1}, {"Localize_Common_305", 1}, {"Localize_Common_325", 1}, {"Localize_Common_335", 1},
      {"Localize_Toast_14", 1},   {"Localize_Toast_16", 1},   {"Localize_Toast_25", 1},   {"Localize_Toast_62", 1},
      {"Localize_Toast_71", 2},   {"Localize_ToolTip_9", 1},  {"Localize_ToolTip_11", 2}, {"Localize_ToolTip_16", 1},
      {"Localize_Profile_7", 1},  {"Localize_DebugStat_Level", 1}, {"Localize_Option_Version", 1}};
  // The keys from here on are derived: their texts are filled in by common code, so each row of a
  // table needs the same number of values. New rows of these tables are covered without an edit
  // here.
  for (int i = 1; i <= 5; ++i) formats["Localize_Tavrendel_Condition_" + std::to_string(i)] = 1;
  for (const TableRuneData& r : QM_TABLE(Rune)) formats[r.desc_key] = 1;
  for (const TableSkinData& s : QM_TABLE(Skin)) formats[s.desc_key] = 2;
  for (const TableBuffData& buff : QM_TABLE(Buff)) formats[buff.desc_key] = 1;
  for (const TableQuestTaskData& q : QM_TABLE(QuestTask)) formats[q.desc_key] = 2;
  for (const TableGuideData& g : QM_TABLE(Guide)) formats[g.local_key] = 1;
  std::vector<std::string> wrong;
  for (const TableLocalizeData& text : QM_TABLE(Localize)) {
    if (text.en.empty()) wrong.push_back(text.Key + ": no English text");
    auto it = formats.find(text.Key);
    // A text not on the list is expected to have no marker, since nothing would fill it and the
    // player would see the braces.
    const int expected = it == formats.end() ? 0 : it->second;
    if (Markers(text.en) != expected) {
      wrong.push_back(text.Key + ": " + std::to_string(Markers(text.en)) + " markers, callers pass " +
                      std::to_string(expected));
    }
    // size counts bytes, so a character outside ASCII weighs more than one towards the 140.
    if (text.en.size() > 140) wrong.push_back(text.Key + ": longer than a screen line allows");
  }
  std::string all;
  for (const std::string& w : wrong) all += w + "\n";
  EXPECT_TRUE(wrong.empty()) << all;
}

// Every clip a sound row names is a sound of the audio catalogue.
// Names a catalogue of content/catalogues/ holds, and what each points at.
std::map<std::string, std::string> CatalogueEntries(const std::string& file, const char* field) {
  // Maps each entry's key to the value of `field`. If a key stands twice in the list, the later
  // entry wins.
  std::map<std::string, std::string> out;
  JsonParseResult json = ReadJsonFile(kContentDir + "/catalogues/" + file);
  EXPECT_TRUE(json.ok) << file << ": " << json.error.ToString();
  const JsonValue& list = json.value["list"];
  for (std::size_t i = 0; i < list.Size(); ++i)
    out[std::string(list[i]["key"].AsString())] = std::string(list[i][field].AsString());
  return out;
}

// Every name a folder of generated content gives its entries under `list`.
std::set<std::string> NamesIn(const std::string& folder, const char* list, const char* inner = nullptr) {
  // Without `inner` the names are taken from the entries of `list` itself; with it, from one level
  // deeper. For the sprites that means atlases[i].sprites[j].name, for the clips clips[i].name.
  // Names from different files are merged into one set.
  std::set<std::string> names;
  // Reads just the files directly in the folder, not those in folders below it.
  for (const auto& file : fs::directory_iterator(kContentDir + "/" + folder)) {
    if (file.path().extension() != ".json") continue;
    JsonParseResult json = ReadJsonFile(file.path().string());
    EXPECT_TRUE(json.ok) << file.path() << ": " << json.error.ToString();
    const JsonValue& outer = json.value[list];
    for (std::size_t i = 0; i < outer.Size(); ++i) {
      if (!inner) {
        names.insert(std::string(outer[i]["name"].AsString()));
        continue;
      }
      const JsonValue& items = outer[i][inner];
      for (std::size_t j = 0; j < items.Size(); ++j) names.insert(std::string(items[j]["name"].AsString()));
    }
  }
  return names;
}

TEST(ContentTest, EverySkinAndEveryClipARowNamesHasItsCatalogueEntry) {
  Broken b;
  const std::set<std::string> sprites = NamesIn("sprites", "atlases", "sprites");
  const std::set<std::string> clips = NamesIn("clips", "clips");
  const auto skins = CatalogueEntries("Skin.json", "Sprite");
  for (const TableSkinData& s : QM_TABLE(Skin)) {
    auto it = skins.find(s.resource_key);
    // Two links are followed: from the row to its catalogue entry, and from that entry to a
    // generated sprite. The second is tested only if the first was found, because there is no
    // value to read otherwise.
    b.Need(it != skins.end(), At(s.Key, "resource_key"), "'" + s.resource_key + "' has no Skin.json entry");
    if (it != skins.end()) b.Need(sprites.count(it->second) > 0, s.resource_key, "'" + it->second + "' is no generated sprite");
  }
  const auto clipEntries = CatalogueEntries("AnimationClip.json", "AnimationClip");
  // These three clips are checked even if no Action row names them. The names used by the rows are
  // added below, and the set keeps each once.
  std::set<std::string> named{"UnitAttackMelee", "UnitAttackRange", "UnitAttackJump"};
  for (const TableActionData& a : QM_TABLE(Action))
    if (!a.animation_clip_name.empty()) named.insert(a.animation_clip_name);
  for (const std::string& name : named) {
    auto it = clipEntries.find(name);
    b.Need(it != clipEntries.end(), name, "has no AnimationClip.json entry");
    if (it != clipEntries.end()) b.Need(clips.count(it->second) > 0, name, "'" + it->second + "' is no clip");
  }
  EXPECT_NONE_BROKEN(b);
}

// The unit graphs read these stats; a row without one falls back to the
// graph's default, which no shipped row should rely on.
TEST(ContentTest, EveryUnitsStatRowHasTheStatsItsGraphReads) {
  Broken b;
  const eStatType read[] = {eStatType::AtkRange, eStatType::AtkSpeed, eStatType::MoveSpeed, eStatType::Sight};
  auto check = [&](const std::string& unit, const TableStatData* row) {
    // A unit without a stat row is passed over here, because the card and monster tests already
    // report it.
    if (!row) return;
    for (eStatType stat : read)
      b.Need(row->GetValue(stat) > 0, unit + " (" + row->Key + ")", "lacks " + std::string(EnumName(stat)));
  };
  for (const TableCardData& card : QM_TABLE(Card))
    if (card.card_type == eCardType::Character || card.card_type == eCardType::SideCharacter) check(card.Key, card.TableStatData);
  for (const TableMonsterData& monster : QM_TABLE(Monster)) check(monster.Key, monster.TableStatData);
  EXPECT_NONE_BROKEN(b);
}

TEST(ContentTest, SoundRowsNameCataloguedClips) {
  JsonParseResult catalogue = ReadJsonFile(kContentDir + "/sounds/catalogue.json");
  ASSERT_TRUE(catalogue.ok) << catalogue.error.ToString();
  // In this catalogue the sounds are members of one object, so a clip is looked up by name with
  // Contains instead of through a list.
  const JsonValue& sounds = catalogue.value["sounds"];
  for (const TableSoundData& s : QM_TABLE(Sound)) {
    EXPECT_TRUE(sounds.Contains(s.clip)) << s.Key << " plays '" << s.clip << "'";
    EXPECT_NE(s.play_type, eSoundPlayType::None) << s.Key;
    EXPECT_GT(s.volum, 0) << s.Key;
    // Both sides are yes or no and must agree: music rows have the "Sound_BGM_" prefix, and rows
    // with that prefix are music. This catches a wrong name as well as a wrong type.
    EXPECT_EQ(s.play_type == eSoundPlayType::BGM, s.Key.rfind("Sound_BGM_", 0) == 0) << s.Key;
  }
}

TEST(ContentTest, KeysTheGameBuildsOrNamesAllExist) {
  std::set<std::string> asset;
  JsonParseResult parsed = ReadJsonFile(kContentDir + "/tbl_data/tbl_data.json");
  ASSERT_TRUE(parsed.ok);
  // The top-level members of the asset are its rows, and their names are the keys. The raw file is
  // read instead of the typed tables, so one set holds the keys of all tables.
  for (const JsonMember& m : parsed.value.Members()) asset.insert(m.name);
  std::vector<std::string> missing;
  auto need = [&](std::string_view key) {
    if (!asset.count(std::string(key))) missing.emplace_back(key);
  };
  for (const std::string& key : RequiredContentKeys()) need(key);
  // Each family read by prefix has members.
  for (const char* prefix :
       {"Localize_Tip_", "Localize_Tip_Beginner_", "Localize_NPC_Script_Castle_", "Localize_NPC_Script_Artifact_",
        "Localize_NPC_Script_Skin_", "Localize_NPC_Script_GemMine_", "Localize_NPC_Script_TrophyShop_"}) {
    bool any = false;
    // Accepts a key that contains the text at any position. One match is enough, because the test
    // asks whether the family has a member, not which ones.
    for (const std::string& key : asset) any = any || key.find(prefix) != std::string::npos;
    EXPECT_TRUE(any) << "no text of " << prefix;
  }
  std::string all;
  for (const std::string& m : missing) all += m + "\n";
  EXPECT_TRUE(missing.empty()) << all;
}

// Calls `visit(path from the source root, text)` for each source and header
// of the game and engine code (tests, tools and benchmarks write made-up
// keys); answers how many files it read.
template <class F>
int ForEachGameSource(F visit) {
  // These folders are left out only when they stand directly under the source root; a folder of
  // the same name deeper down is still read.
  const std::set<std::string> skipped = {"tests", "bench", "fuzz", "tools", "content", "cmake"};
  int files = 0;
  for (auto it = fs::recursive_directory_iterator(kSourceDir); it != fs::recursive_directory_iterator(); ++it) {
    const std::string name = it->path().filename().string();
    if (it->is_directory() &&
        (name[0] == '.' || name.rfind("build", 0) == 0 || (it.depth() == 0 && skipped.count(name)))) {
      // Keeps the iterator from entering this folder. The continue alone would skip the entry
      // itself but still walk through its files. Hidden folders and build folders are left out
      // this way at any depth.
      it.disable_recursion_pending();
      continue;
    }
    const std::string ext = it->path().extension().string();
    if (!it->is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ++files;
    visit(fs::relative(it->path(), kSourceDir).string(), text.str());
  }
  return files;
}

// Quoted words of a source file that look like item keys: a known key family,
// an underscore and a name. Prefixes (ending in "_") and schema names are no keys.
std::set<std::string> KeyLiterals(const std::string& text) {
  static const std::vector<std::string> families = {
      "Localize_",   "Sound_",          "DefineValue_", "DefineValueList_",
      "DefineName_", "DefineNameList_", "LogEvent_",    "LogParameter_",
      "Card_",       "CardLevel_",      "Character_",   "Skill_",
      "Monster_",    "Action_",         "Abnormal_",    "Buff_",
      "Rune_",       "Gift_",           "RewardBox_",   "Tavrendel_",
      "Tutorial_"};
  // Collects each word once per text, however often it is written there.
  std::set<std::string> found;
  size_t at = 0;
  while ((at = text.find('"', at)) != std::string::npos) {
    // Starts behind a quote and runs over letters, digits and underscores. Only if the next
    // character is another quote was the whole literal a word; a literal with a space, a dot or
    // nothing inside is no key.
    size_t end = at + 1;
    while (end < text.size() && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '_')) ++end;
    if (end < text.size() && text[end] == '"' && end > at + 1) {
      std::string word = text.substr(at + 1, end - at - 1);
      bool family = false;
      for (const std::string& f : families) family = family || word.rfind(f, 0) == 0;
      // The empty town plot's picture and the monsters' default figure are
      // generated sprites that only share the family's prefix.
      if (family && word.back() != '_' && word != "Localize_Other" && word != "Tavrendel_QuestionMark" &&
          word != "Monster_Default")
        found.insert(word);
      // Continues behind the closing quote, so that it is not taken as the opening of the next
      // literal. When no word was found, the search goes on from the character that stopped it.
      at = end + 1;
    } else {
      at = end;
    }
  }
  return found;
}

TEST(ContentTest, EveryKeyTheSourceCodeNamesExists) {
  std::set<std::string> asset;
  JsonParseResult parsed = ReadJsonFile(kContentDir + "/tbl_data/tbl_data.json");
  ASSERT_TRUE(parsed.ok);
  for (const JsonMember& m : parsed.value.Members()) asset.insert(m.name);
  // emplace keeps the first file seen for a key, so each key is reported once, with one place to
  // look.
  std::map<std::string, std::string> missing;  // key -> file
  // The start-up checks the required list, so it must name every key the code does.
  const std::vector<std::string> requiredList = RequiredContentKeys();
  const std::set<std::string> required(requiredList.begin(), requiredList.end());
  std::map<std::string, std::string> unlisted;
  // Two separate questions are asked of each key: is it in the asset, and is it on the required
  // list? A key can pass the first and still fail the second, and then its removal from the asset
  // would go unnoticed at start-up.
  const int files = ForEachGameSource([&](const std::string& file, const std::string& text) {
    for (const std::string& key : KeyLiterals(text)) {
      if (!asset.count(key)) missing.emplace(key, file);
      if (!required.count(key)) unlisted.emplace(key, file);
    }
  });
  // Without this, a wrong source path would find no files, and the test would pass having checked
  // nothing.
  EXPECT_GT(files, 50) << "the source tree was not found at " << kSourceDir;
  std::string all;
  for (const auto& [key, file] : missing) all += key + " (" + file + ")\n";
  EXPECT_TRUE(missing.empty()) << all;
  std::string notRequired;
  for (const auto& [key, file] : unlisted) notRequired += key + " (" + file + ")\n";
  EXPECT_TRUE(unlisted.empty()) << "named by the code but not on the required list of data/content_keys.h:\n"
                                << notRequired;
}

// Lines of a source file that narrow a tuning number with a plain cast
// ("int(GetDefineValue(...))", "static_cast<int>(TableData::GetDefineValue(...))"):
// outside int's range that cast is undefined, GetDefineInt holds the value.
std::vector<int> PlainNarrowings(const std::string& text) {
  std::vector<int> lines;
  const std::string read = "GetDefineValue(";
  for (size_t at = text.find(read); at != std::string::npos; at = text.find(read, at + 1)) {
    // Walks backwards from the read to what encloses it. In
    // "static_cast<int>(TableData::GetDefineValue(k))" it steps over "TableData::", then over the
    // bracket, and is left with the word "static_cast<int>".
    size_t before = at;
    auto skipSpace = [&] {
      while (before > 0 && std::isspace(static_cast<unsigned char>(text[before - 1]))) --before;
    };
    const std::string scope = "TableData::";
    if (before >= scope.size() && text.compare(before - scope.size(), scope.size(), scope) == 0) before -= scope.size();
    skipSpace();
    // No opening bracket directly in front means the value is not the start of an argument, so
    // there is no cast to look at.
    if (before == 0 || text[before - 1] != '(') continue;
    --before;
    skipSpace();
    size_t word = before;
    // The angle brackets count as part of the word, so that "static_cast<int>" is taken whole and
    // not cut down to an empty word after ">".
    while (word > 0 && (std::isalnum(static_cast<unsigned char>(text[word - 1])) || text[word - 1] == '_' ||
                        text[word - 1] == '<' || text[word - 1] == '>'))
      --word;
    const std::string cast = text.substr(word, before - word);
    static const std::set<std::string> narrowing = {"int", "int32_t", "int64_t", "long", "short", "unsigned",
                                                     "static_cast<int>", "static_cast<int32_t>",
                                                     "static_cast<int64_t>", "static_cast<long>"};
    // The whole word has to match, so "Mint(" is no hit, while "-int(" is, as the minus sign is
    // not part of a word. The line number is one more than the line breaks before the read.
    if (narrowing.count(cast)) lines.push_back(1 + int(std::count(text.begin(), text.begin() + long(at), '\n')));
  }
  return lines;
}

TEST(ContentTest, TuningNumbersAreNarrowedOnlyThroughTheCheckedConversion) {
  // The scanner is first tried on made-up text with one hit in each line. A scanner that found
  // nothing would otherwise let the search of the source tree pass.
  EXPECT_EQ(PlainNarrowings("a = int(TableData::GetDefineValue(\"K\"));\nb = -int( GetDefineValue(k));\n"
                            "c = static_cast<int>(TableData::GetDefineValue(k));\n"),
            (std::vector<int>{1, 2, 3}));
  // None of these may be reported: GetDefineInt is another function, float does not narrow to an
  // integer, and Mint and TruncToInt merely end in letters like those of a cast.
  EXPECT_EQ(PlainNarrowings("x = TableData::GetDefineInt(\"K\"); y = float(TableData::GetDefineValue(k));\n"
                            "z = Mint(GetDefineValue(k)) + TruncToInt(GetDefineValue(k));\n"),
            std::vector<int>{});
  std::string found;
  const int files = ForEachGameSource([&](const std::string& file, const std::string& text) {
    for (int line : PlainNarrowings(text)) found += file + ":" + std::to_string(line) + "\n";
  });
  EXPECT_GT(files, 50) << "the source tree was not found at " << kSourceDir;
  EXPECT_TRUE(found.empty()) << "tuning numbers cast to an integer without TableData::GetDefineInt:\n" << found;
}

TEST(ContentTest, TheKeyScanFindsKeysAndSkipsPrefixes) {
  // "Localize_Tip_" is dropped because it ends in an underscore, and "Localize_Other" because it
  // is one of the listed exceptions. The two real keys remain.
  EXPECT_THAT(KeyLiterals(R"(Find("Card_10001"); x = "Localize_Tip_" + n; y = "Localize_Other"; "Gift_Gold")"),
              ::testing::UnorderedElementsAre("Card_10001", "Gift_Gold"));
  // "Cardinal_1" lacks the underscore of the "Card_" family, and "key_user" belongs to no family.
  // "Rune_UserHP" has the right form, but the sample ends before its closing quote, so the scan
  // reaches the end of the text without taking it.
  EXPECT_THAT(KeyLiterals(R"("Cardinal_1" "Sound_BGM_Main_1" "key_user" "Rune_UserHP)"),
              ::testing::UnorderedElementsAre("Sound_BGM_Main_1"));
}

}  // namespace
}  // namespace qm::testing
