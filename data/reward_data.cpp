/*
 * Sets up rewards, draws the contents of boxes and bundles, and answers what kind a reward is and
 * how much of it the player owns. The constructors and the Initialize overloads with arguments
 * lead to SetUp, which stores the values, drops old contents and lets the plain Initialize resolve
 * rates and box keys. GetRewardList then uses that key to find the box row, draws the contents and
 * keeps them in rewardDataList for later calls. Amounts and candidates depend on the profile's
 * best arena at that moment, so the profile and the tables must be available first.
 */
#include "data/reward_data.h"

#include <algorithm>

#include "data/data.h"
#include "data/saturate.h"
#include "engine/core/random.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_chance.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

GameData& Game() { return Data::Game(); }

int BestArena() { return Game().User().bestArena; }

// Also the order in which contents are drawn and listed, from Normal up to Legend.
constexpr eGradeType kGrades[] = {eGradeType::Normal, eGradeType::Rare, eGradeType::Unique, eGradeType::Legend};

// The four columns of one grade of a reward-box row.
struct GradeColumns {
  // Zero defaults matter: a grade without columns has defaultCount 0, and the drawing functions
  // skip it.
  float defaultCount = 0;
  float increaseRate = 0;
  int kindCount = 0;
  float probability = 0;
};

GradeColumns ColumnsOf(const TableRewardBoxData& row, eGradeType grade) {
  switch (grade) {
    case eGradeType::Normal:
      return {row.normal_default, row.normal_incrace_rate, row.normal_kind_count, row.normal_probability};
    case eGradeType::Rare: return {row.rare_default, row.rare_incrace_rate, row.rare_kind_count, row.rare_probability};
    case eGradeType::Unique:
      return {row.unique_default, row.unique_incrace_rate, row.unique_kind_count, row.unique_probability};
    case eGradeType::Legend:
      return {row.legend_default, row.legend_incrace_rate, row.legend_kind_count, row.legend_probability};
    default: return {};
  }
}

// A box's count of one grade grows with the best arena.
int BoxCount(const GradeColumns& columns) {
  // Fractions are cut off, not rounded: a calculated 7.9 gives 7.
  return TruncToInt(Util::CalcValueToIncreaseToRate(BestArena(), columns.defaultCount, 0, columns.increaseRate));
}

// Both ends are included. The kind tests below rest on the numbering of eRewardType, so a new type
// must not be numbered into a range it does not belong to.
bool InRange(eRewardType type, int low, int high) { return int(type) >= low && int(type) <= high; }

}  // namespace

RewardData::RewardData(eRewardType type, float amount, std::string key, eRewardCondition condition) {
  SetUp(type, amount, std::move(key), condition);
}

RewardData::RewardData(const TableGiftData& gift, float amount, eRewardCondition condition) {
  Initialize(gift, amount, condition);
}

RewardData::RewardData(std::string_view giftKey, float amount, eRewardCondition condition) {
  Initialize(giftKey, amount, condition);
}

// The values must be stored before the plain Initialize runs, since it reads type, amount and key
// and may rewrite them. The item key is taken by value, so passing a key of this same reward
// works.
void RewardData::SetUp(eRewardType type, float value, std::string itemKey, eRewardCondition condition) {
  rewardType = type;
  amount = value;
  key = std::move(itemKey);
  conditionMask = condition;
  // Contents belong to the reward they were drawn for.
  rewardDataList.clear();
  Initialize();
}

// Copies the definition, not the state: drawn contents, isRewarded and onMatchFunc stay behind.
// CommitReward therefore sets onMatchFunc itself afterwards, before it asks for the contents.
void RewardData::Initialize(const RewardData& other) {
  rewardTiming = other.rewardTiming;
  SetUp(other.rewardType, other.amount, other.key, other.conditionMask);
}

void RewardData::Initialize(eRewardType type, float value, std::string itemKey, eRewardCondition condition) {
  SetUp(type, value, std::move(itemKey), condition);
}

void RewardData::Initialize(const TableGiftData& gift, float value, eRewardCondition condition) {
  SetUp(gift.reward_type(), value, std::string(gift.reward_key()), condition);
}

void RewardData::Initialize(std::string_view giftKey, float value, eRewardCondition condition) {
  const TableGiftData* gift = TableData::GetTableGiftData(giftKey);
  // An unknown gift key leaves the reward as it was; in the constructor that means the member
  // defaults.
  if (!gift) return;
  // Type and key come from the gift that Reflash returns, not directly from the row found by the
  // key.
  Initialize(gift->Reflash(), value, condition);
}

// Running this again is harmless: a rate has become its plain type by then, and a box has its key.
// That lets a reward be copied through SetUp without multiplying its amount twice.
void RewardData::Initialize() {
  // A reward that names its item is complete, and a box copied with its key keeps that key.
  if (!key.empty()) return;
  switch (rewardType) {
    case eRewardType::GoldRate:
      rewardType = eRewardType::Gold;
      // The share of the best arena's gold is cut to whole coins: a rate of 1.5 on 125 gold gives
      // 187.5, stored as 187. The gem and scroll rates below keep their fraction.
      amount = float(TruncToInt(double(amount * float(Game().GetBestArenaRewardGold()))));
      return;
    case eRewardType::GemRate:
      rewardType = eRewardType::Gem;
      amount = amount * float(Game().GetBestArenaRewardGem());
      return;
    case eRewardType::SkinScrollRate:
      rewardType = eRewardType::SkinScroll;
      amount = amount * float(Game().GetBestArenaRewardSkinScroll());
      return;
    default: break;
  }
  // Gives a box or bundle the key of its table row, which GetRewardList needs. Types outside those
  // ranges get an empty key.
  key = std::string(GetRewardBoxKey(rewardType));
}

// The copy has no contents yet, so a cloned box draws its own and may hold other items than the
// original.
RewardData RewardData::Clone() const {
  RewardData copy;
  copy.Initialize(*this);
  return copy;
}

int RewardData::GetRewardArena() const { return Game().GetRewardArena(rewardType); }

// True just for rewards that carry the Arena condition and whose arena is reached; without the
// condition the answer is false, not "open".
bool RewardData::IsRewardArena() const {
  return (int(conditionMask) & int(eRewardCondition::Arena)) != 0 && BestArena() >= GetRewardArena();
}

eNoticeMarkType RewardData::GetNoticeIconMark() const {
  // Here a missing Arena condition does not hold the mark back, unlike in IsRewardArena: such a
  // reward is marked until it is taken.
  if ((int(conditionMask) & int(eRewardCondition::Arena)) != 0 && BestArena() < GetRewardArena()) {
    return eNoticeMarkType::None;
  }
  return isRewarded ? eNoticeMarkType::None : eNoticeMarkType::Notice;
}

// Kinds.

bool RewardData::IsCardBox(eRewardType type) { return InRange(type, 51, 56) || InRange(type, 101, 103); }
bool RewardData::IsRuneBox(eRewardType type) { return InRange(type, 61, 64) || InRange(type, 151, 153); }
bool RewardData::IsCardBundle(eRewardType type) { return InRange(type, 21, 24); }
bool RewardData::IsRuneBundle(eRewardType type) { return InRange(type, 31, 34); }
bool RewardData::IsBoosterKind(eRewardType type) { return InRange(type, 201, 204); }

// The position within a range picks the key: type 23 is index 2 of the card bundles,
// RewardBox_210003. A range and its array must keep the same length, as the index is not checked.
std::string_view RewardData::GetRewardBoxKey(eRewardType type) {
  static constexpr std::string_view kCardBundles[] = {"RewardBox_210001", "RewardBox_210002", "RewardBox_210003",
                                                      "RewardBox_210004"};
  static constexpr std::string_view kRuneBundles[] = {"RewardBox_220001", "RewardBox_220002", "RewardBox_220003",
                                                      "RewardBox_220004"};
  static constexpr std::string_view kCardBoxes[] = {"RewardBox_10001", "RewardBox_10002", "RewardBox_10003",
                                                    "RewardBox_10004", "RewardBox_10005", "RewardBox_10006"};
  static constexpr std::string_view kRuneBoxes[] = {"RewardBox_20001", "RewardBox_20002", "RewardBox_20003",
                                                    "RewardBox_20004"};
  static constexpr std::string_view kShopBoxes[] = {"RewardBox_110001", "RewardBox_110002", "RewardBox_110003"};
  const int value = int(type);
  if (InRange(type, 21, 24)) return kCardBundles[value - 21];
  if (InRange(type, 31, 34)) return kRuneBundles[value - 31];
  if (InRange(type, 51, 56)) return kCardBoxes[value - 51];
  if (InRange(type, 61, 64)) return kRuneBoxes[value - 61];
  if (InRange(type, 101, 103)) return kShopBoxes[value - 101];
  if (InRange(type, 151, 153)) return kShopBoxes[value - 151];
  return {};
}

// How many different cards share a bundle's copies. Legend and bundles below 5 copies have one
// kind; above that the count grows in steps from the grade's number, so 60 copies give base + 2.
// It relies on the numeric values of eGradeType.
int RewardData::GetBundleKindCount(eGradeType grade, int count) {
  if (grade == eGradeType::Legend || count < 5) return 1;
  const int base = int(grade);
  if (count < 10) return base;
  if (count < 50) return base + 1;
  if (count < 100) return base + 2;
  if (count < 500) return base + 3;
  if (count < 1000) return base + 4;
  return base + 5;
}

// What the player owns of this reward's currency or item, not the amount of the reward. A card or
// artifact missing from the profile counts as 0, and so does a type without a case.
int RewardData::GetTotalCount() const {
  GameData& game = Game();
  const UserData& user = game.User();
  switch (rewardType) {
    case eRewardType::Gold: return user.gold;
    case eRewardType::Gem: return user.gem;
    case eRewardType::Exp: return user.exp;
    case eRewardType::SkinScroll: return user.skinScroll;
    case eRewardType::BuffCoin: return user.buffCoin;
    case eRewardType::Card: {
      const CardData* card = game.GetCardData(key);
      return card ? card->cardCount : 0;
    }
    case eRewardType::Artifact: {
      const ArtifactData* artifact = game.GetArtifactData(key);
      return artifact ? artifact->cardCount : 0;
    }
    // Tickets due by time are credited first.
    case eRewardType::PvPTicket: return game.User().pvpTicket.GetTicket(game);
    default: return 0;
  }
}

// Contents.

std::vector<RewardData>* RewardData::GetRewardList() {
  // Contents are drawn once and then reused, so a screen and the later grant see the same items. A
  // draw that yielded nothing leaves the list empty and is repeated at the next call.
  if (!rewardDataList.empty()) return &rewardDataList;
  // Null means there is nothing to open, or no row for the key. The pointer otherwise leads into
  // this reward and its items last until the next SetUp, so callers must also expect an empty
  // list.
  if (!IsBox() && !IsBundle()) return nullptr;
  const TableRewardBoxData* row = TableData::GetTableRewardBoxData(key);
  if (!row) return nullptr;
  if (row->gold_rate > 0) {
    // Gold comes before gems and gems before cards or runes. CommitReward replaces the second item
    // by its index, so this order decides which one gives way. The constructor turns GoldRate into
    // a Gold amount at once.
    rewardDataList.emplace_back(eRewardType::GoldRate, row->gold_rate, "", eRewardCondition::Arena);
  }
  if (row->gem_min > 0 || row->gem_max > 0) {
    const float gems = Util::Rng(RandomStream::Game).Range(row->gem_min, row->gem_max);
    rewardDataList.emplace_back(eRewardType::Gem, float(TruncToInt(gems)), "", eRewardCondition::Arena);
  }
  if (IsCardBox() || IsCardBundle()) AddRewardCardList(*row);
  if (IsRuneBox() || IsRuneBundle()) AddRewardRuneList(*row);
  return &rewardDataList;
}

void RewardData::AddRewardCardList(const TableRewardBoxData& row) {
  for (eGradeType grade : kGrades) {
    const GradeColumns columns = ColumnsOf(row, grade);
    // For boxes and bundles alike, a default count above zero is what switches a grade on.
    if (!(columns.defaultCount > 0)) continue;
    int count = 0;
    int kinds = 0;
    if (IsCardBox()) {
      count = BoxCount(columns);
      kinds = columns.kindCount;
    } else {
      // In a bundle the reward's own amount is the number of copies; the row supplies the
      // probability, while its counts and growth are not used.
      count = TruncToInt(amount);
      kinds = GetBundleKindCount(grade, count);
    }
    AddRewardCardList(grade, count, kinds, columns.probability);
  }
}

void RewardData::AddRewardRuneList(const TableRewardBoxData& row) {
  for (eGradeType grade : kGrades) {
    const GradeColumns columns = ColumnsOf(row, grade);
    if (!(columns.defaultCount > 0)) continue;
    // Rune bundles also take their copies from the amount, but the number of kinds comes from the
    // row, where card bundles use GetBundleKindCount.
    const int count = IsRuneBox() ? BoxCount(columns) : TruncToInt(amount);
    AddRewardRuneList(grade, count, columns.kindCount, columns.probability);
  }
}

void RewardData::AddRewardCardList(eGradeType grade, int count, int kinds, float probability) {
  // One roll decides for the whole grade; if it fails, the grade adds nothing.
  if (!Util::IsProbability01(RandomStream::Game, probability)) return;
  std::vector<const TableCardData*> candidates;
  for (const TableCardData& row : TableData::GetTableCardDictionary()) {
    if (MatchRewardCard(row, grade)) candidates.push_back(&row);
  }
  if (candidates.empty()) return;
  // A Legend draw yields a single card, picked by weight. With weights 1 and 3 the running shares
  // are 0.25 and 1, so a draw of 0.6 takes the second card.
  if (grade == eGradeType::Legend) {
    float sum = 0;
    for (const TableCardData* row : candidates) sum += row->reward_probability;
    const float draw = Util::GetProbability01(RandomStream::Game);
    // Without weights nothing is reached before the end, so the walk ends at
    // the last candidate; it is taken without dividing by the empty sum.
    const TableCardData* chosen = candidates.back();
    if (sum > 0) {
      float total = 0;
      for (const TableCardData* row : candidates) {
        total += row->reward_probability;
        if (draw <= total / sum) {
          chosen = row;
          break;
        }
      }
    }
    candidates.assign(1, chosen);
  }
  ListExtensions::Shuffle(RandomStream::Game, candidates);
  // Never more kinds than candidates: 3 kinds with 2 matching cards give 2 parts. After the
  // shuffle the first candidates receive the parts, which makes the choice random.
  const int divide = std::min(int(candidates.size()), kinds);
  const std::vector<int> parts = Util::ProbabilityDivision(RandomStream::Game, float(count), float(divide));
  for (size_t i = 0; i < parts.size() && i < candidates.size(); ++i) {
    RewardData& card = rewardDataList.emplace_back(eRewardType::Card, float(parts[i]), candidates[i]->Key,
                                                   eRewardCondition::Arena);
    card.rewardTiming = rewardTiming;
  }
}

// Decides whether a card can be drawn: characters and skills of the grade whose arena is reached.
// With best arena 3, a card of gain_arena 4 stays out, except in the shop boxes 101 to 103, which
// skip that test. An onMatchFunc, if set, can narrow the choice further, so it has to be set
// before the contents are drawn.
bool RewardData::MatchRewardCard(const TableCardData& row, eGradeType grade) const {
  if (row.card_type != eCardType::Character && row.card_type != eCardType::Skill) return false;
  if (row.grade_type != grade) return false;
  const bool shopBox = InRange(rewardType, 101, 103);
  if (!shopBox && row.gain_arena > BestArena()) return false;
  return !onMatchFunc || onMatchFunc(row.Key);
}

// Works like the card draw but without the weighted Legend pick, so a Legend rune can come in
// several kinds if the row asks for them.
void RewardData::AddRewardRuneList(eGradeType grade, int count, int kinds, float probability) {
  if (!Util::IsProbability01(RandomStream::Game, probability)) return;
  std::vector<const TableRuneData*> candidates;
  for (const TableRuneData& row : TableData::GetTableRuneDictionary()) {
    if (MatchRewardRune(row, grade)) candidates.push_back(&row);
  }
  if (candidates.empty()) return;
  ListExtensions::Shuffle(RandomStream::Game, candidates);
  const int divide = std::min(int(candidates.size()), kinds);
  const std::vector<int> parts = Util::ProbabilityDivision(RandomStream::Game, float(count), float(divide));
  for (size_t i = 0; i < parts.size() && i < candidates.size(); ++i) {
    rewardDataList.emplace_back(eRewardType::Artifact, float(parts[i]), candidates[i]->Key, eRewardCondition::Arena);
  }
}

// Grade is the sole test: neither the best arena nor onMatchFunc limits runes.
bool RewardData::MatchRewardRune(const TableRuneData& row, eGradeType grade) const { return row.grade_type == grade; }

}  // namespace qm
