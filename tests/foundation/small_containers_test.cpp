// Key-value lists, the enumeration comparer and the LRU cache.
#include <gtest/gtest.h>

#include <unordered_map>

#include "engine/core/log.h"
#include "foundation/enum_compare.h"
#include "foundation/key_value_list.h"
#include "foundation/lru_cache.h"

namespace qm {
namespace {

// Checks three small containers on their edge cases: repeated and absent keys, enumerators that
// share a value, and a cache that is full or was given a capacity of zero. Log echo is switched
// off around calls that are expected to complain, and switched on again right after them. AlsoAtk
// repeats the value of Atk so that the comparer can be tested with two names for one key.
enum class eStat { Hp = 1, Atk = 2, AlsoAtk = 2 };

// Add keeps duplicates: the second Hp pair counts towards the 3 but is hidden by the first, so the
// lookup gives 10 and not 99.
TEST(KeyValueListTest, TheFirstPairOfAKeyWinsAndAbsentKeysGiveTheDefault) {
  KeyValueList<eStat, float> list;
  list.Add(eStat::Hp, 10);
  list.Add(eStat::Atk, 3);
  list.Add(eStat::Hp, 99);
  EXPECT_FLOAT_EQ(list.GetValue(eStat::Hp), 10);
  EXPECT_FLOAT_EQ(list.GetValue(eStat(7)), 0);
  EXPECT_EQ(list.Count(), 3);
  list.Set(1, {eStat::Atk, 4});
  EXPECT_FLOAT_EQ(list[1].Value, 4);
  Log::SetEcho(false);
  EXPECT_FLOAT_EQ(list[5].Value, 0) << "guarded out-of-range read";
  // An index below zero is ignored as well, so the list still holds 3 pairs.
  list.Set(-1, {eStat::Hp, 1});
  Log::SetEcho(true);
  EXPECT_EQ(list.Count(), 3);
}

TEST(EnumCompareTest, EqualIntegerValuesAreEqualKeys) {
  EnumCompare<eStat> compare;
  EXPECT_TRUE(compare.Equals(eStat::Atk, eStat::AlsoAtk));
  EXPECT_EQ(compare.GetHashCode(eStat::Atk), compare.GetHashCode(eStat::AlsoAtk));
  // One type serves as both hash and equality, and the two must agree or equal keys could land in
  // different buckets.
  std::unordered_map<eStat, int, EnumCompare<eStat>, EnumCompare<eStat>> map;
  map[eStat::Atk] = 1;
  EXPECT_EQ(map.count(eStat::AlsoAtk), 1u);
}

// Lists the keys from the most to the least recently used.
std::vector<std::string> Order(const LeastRecentlyUsedCache<std::string, int>& cache) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : cache.Entries()) keys.push_back(k);
  return keys;
}

TEST(LeastRecentlyUsedCacheTest, EvictsTheLeastRecentEntryAndTellsTheCallback) {
  LeastRecentlyUsedCache<std::string, int> cache(2);
  std::vector<std::pair<std::string, int>> evicted;
  cache.CallbackRemove = [&](const std::string& k, int v) { evicted.push_back({k, v}); };
  cache.Set("A", 1);
  cache.Set("B", 2);
  int value = 0;
  // A successful lookup counts as a use. It moves A ahead of B, so adding C to the full cache
  // evicts B.
  EXPECT_TRUE(cache.TryGetValue("A", value));
  EXPECT_EQ(value, 1);
  cache.Set("C", 3);
  ASSERT_EQ(evicted.size(), 1u);
  EXPECT_EQ(evicted[0], (std::pair<std::string, int>{"B", 2}));
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"C", "A"}));
  EXPECT_FALSE(cache.TryGetValue("B", value));
  // A miss overwrites the output with the default, so the 1 from the earlier hit does not linger.
  EXPECT_EQ(value, 0);
  cache.Set("A", 10);  // an existing key: replaced, most recent, nothing evicted
  EXPECT_EQ(evicted.size(), 1u);
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"A", "C"}));
  EXPECT_TRUE(cache.TryGetValue("A", value));
  EXPECT_EQ(value, 10);
}

TEST(LeastRecentlyUsedCacheTest, ACapacityOfOneHoldsOnlyTheLatest) {
  LeastRecentlyUsedCache<std::string, int> cache(1);
  cache.Set("A", 1);
  cache.Set("B", 2);
  EXPECT_EQ(cache.Count(), 1);
  EXPECT_EQ(Order(cache), (std::vector<std::string>{"B"}));
}

TEST(LeastRecentlyUsedCacheTest, ANonPositiveCapacityIsRefusedWithItsMessage) {
  std::vector<std::string> errors;
  int id = Log::AddCallback([&](std::string_view text, std::string_view, LogKind kind) {
    if (kind == LogKind::Error) errors.emplace_back(text);
  });
  Log::SetEcho(false);
  LeastRecentlyUsedCache<std::string, int> cache(0);
  Log::SetEcho(true);
  // The callback holds a reference to the local errors list, so it has to be removed before the
  // test returns.
  Log::RemoveCallback(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Capacity should be greater than zero"), std::string::npos);
  EXPECT_NE(errors[0].find("capacity"), std::string::npos);
  cache.Set("A", 1);
  cache.Set("B", 2);
  // The refused capacity of 0 leaves room for one entry, so B pushed A out.
  EXPECT_EQ(cache.Count(), 1) << "still a working cache";
}

TEST(LeastRecentlyUsedCacheTest, DefaultCapacityIsSixteen) {
  LeastRecentlyUsedCache<int, int> cache;
  // Twenty keys into sixteen places evict the four oldest, 0 to 3, so 3 is the last key lost and 4
  // the oldest one kept.
  for (int i = 0; i < 20; ++i) cache.Set(i, i);
  EXPECT_EQ(cache.Count(), 16);
  int v;
  EXPECT_FALSE(cache.TryGetValue(3, v));
  EXPECT_TRUE(cache.TryGetValue(4, v));
}

}  // namespace
}  // namespace qm
