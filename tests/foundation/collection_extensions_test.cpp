// List, array and dictionary extensions, and the walk order of the ordered
// dictionary they rely on.
#include "foundation/collection_extensions.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/core/engine.h"
#include "foundation/ordered_dictionary.h"

namespace qm {

// A fixed seed makes the random draws of a test repeat from run to run.
inline EngineConfig SeededConfig(uint64_t seed) {
  EngineConfig config;
  config.seed = seed;
  return config;
}
namespace {

std::vector<std::string> Keys(const OrderedDictionary<std::string, int>& d) {
  std::vector<std::string> keys;
  for (const auto& [k, v] : d) keys.push_back(k);
  return keys;
}

// Walk order is slot order, which equals insertion order only until something is removed. The keys
// a to e take slots 0 to 4, then b frees slot 1 and d frees slot 3. The freed slots are used last
// in, first out, so x lands in 3, y in 1, and z opens slot 5.
TEST(OrderedDictionaryTest, WalksInInsertionOrderAndReusesTheMostRecentlyFreedSlot) {
  OrderedDictionary<std::string, int> d;
  for (const char* k : {"a", "b", "c", "d", "e"}) d.Add(k, 0);
  d.Remove("b");
  d.Remove("d");
  d.Add("x", 1);  // takes d's place, freed last
  d.Add("y", 2);  // then b's
  d.Add("z", 3);  // then the end
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"a", "y", "c", "x", "e", "z"}));
  EXPECT_FALSE(d.Add("a", 9)) << "a present key is not added twice";
  d.Set("a", 7);
  EXPECT_EQ(*d.Find("a"), 7);
  EXPECT_EQ(Keys(d).front(), "a") << "a replaced value keeps its place";
  EXPECT_EQ(d.Count(), 6);
  EXPECT_EQ(d.Find("b"), nullptr);
  d.Clear();
  d.Add("q", 0);
  EXPECT_EQ(Keys(d), (std::vector<std::string>{"q"}));
}

class CollectionExtensionsTest : public ::testing::Test {
 protected:
  // The extensions are told only which stream to use and draw from this engine's generator for it,
  // so an engine must be alive while they run.
  Engine engine{SeededConfig(77)};
};

TEST_F(CollectionExtensionsTest, RandomPicksAndEmptyInput) {
  std::vector<int> empty;
  std::vector<int> one{5};
  std::vector<int>* absent = nullptr;
  // An empty list, a null list pointer and a filter that nothing passes all give the element
  // type's default value, which is 0 for int and nullptr for a pointer.
  EXPECT_EQ(ListExtensions::Random(RandomStream::Game, empty), 0);
  EXPECT_EQ(ListExtensions::Random(RandomStream::Game, absent), 0);
  EXPECT_EQ(ListExtensions::Random(RandomStream::Game, one), 5);
  std::vector<int> list{1, 2, 3, 4, 5, 6};
  std::set<int> seen;
  // Three values pass the filter. With even picks, the chance that 200 draws miss one of them is
  // far below one in a billion.
  for (int i = 0; i < 200; ++i) seen.insert(ListExtensions::Random(RandomStream::Game, list, [](int v) { return v % 2 == 0; }));
  EXPECT_EQ(seen, (std::set<int>{2, 4, 6}));
  EXPECT_EQ(ListExtensions::Random(RandomStream::Game, list, [](int v) { return v > 10; }), 0);
  int* none = nullptr;
  std::vector<int*> pointers{none};
  EXPECT_EQ(ListExtensions::Random(RandomStream::Game, pointers), nullptr);
  // The span points at real data but has length 0, so the answer rests on the length and not on a
  // null pointer.
  EXPECT_EQ(ArrayExtensions::Random(RandomStream::Game, std::span<const int>(list.data(), 0)), 0);
}

TEST_F(CollectionExtensionsTest, ShufflesReplayUnderASeedAndSmallListsDrawNothing) {
  std::vector<int> a{1, 2, 3, 4, 5, 6, 7, 8};
  std::vector<int> b = a;
  ListExtensions::Shuffle(RandomStream::Game, a);
  // The fixture's engine was seeded with 77, so setting 77 again puts the stream back at its start
  // and b meets the same draws as a did.
  engine.random(RandomStream::Game).SetSeed(77);
  ListExtensions::Shuffle(RandomStream::Game, b);
  EXPECT_EQ(a, b);
  EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}.begin()));
  engine.random(RandomStream::Game).SetSeed(5);
  // A separate generator with the same seed foretells the stream's first number. Had either
  // shuffle below drawn anything, the stream would be further on and the last comparison would
  // fail.
  uint64_t next = Random(5).NextU64();
  std::vector<int> single{9};
  ListExtensions::Shuffle(RandomStream::Game, single);
  std::vector<int> none;
  ListExtensions::Shuffle(RandomStream::Game, none);
  EXPECT_EQ(engine.random(RandomStream::Game).NextU64(), next) << "no draw for 0 or 1 elements";
}

TEST_F(CollectionExtensionsTest, RandomRangeKeepsAtMostTheMaximum) {
  std::vector<int> five{1, 2, 3, 4, 5};
  std::vector<int> copy = five;
  EXPECT_EQ(ListExtensions::RandomRange(RandomStream::Game, copy, 3, true).size(), 3u);
  EXPECT_EQ(copy, five) << "with isCopy the caller's list is left as it was";
  // Without isCopy the caller's own list is cut down to the picked elements, which is why copy
  // holds 3 afterwards.
  EXPECT_EQ(ListExtensions::RandomRange(RandomStream::Game, copy, 3).size(), 3u);
  EXPECT_EQ(copy.size(), 3u);
  std::vector<int> two{1, 2};
  std::vector<int> kept = ListExtensions::RandomRange(RandomStream::Game, two, 3);
  // Two elements are fewer than the maximum of 3, so both are kept. Sorting frees the check from
  // the order they come back in.
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(kept, (std::vector<int>{1, 2}));
  // A negative maximum gives an empty list even though the filter accepts everything. On the next
  // line only 3, 4 and 5 pass, so a maximum of 5 yields three.
  EXPECT_TRUE(ListExtensions::RandomRange(RandomStream::Game, five, -1, [](int) { return true; }).empty());
  EXPECT_EQ(ListExtensions::RandomRange(RandomStream::Game, five, 5, [](int v) { return v > 2; }).size(), 3u);
}

TEST_F(CollectionExtensionsTest, FirstLastForAndCast) {
  std::vector<int> list{1, 2, 3, 4};
  EXPECT_EQ(ListExtensions::GetFirst(list), 1);
  EXPECT_EQ(ListExtensions::GetLast(list), 4);
  EXPECT_EQ(ListExtensions::GetLast(list, [](int v) { return v < 3; }), 2) << "the match nearest the end";
  EXPECT_EQ(ListExtensions::GetLast(std::vector<int>{}), 0);
  int sum = 0;
  ListExtensions::For<int>(list, [&](int i, int& v) {
    // v refers into the list, and push_back may move the list's storage, so v has to be read
    // before the push and not touched after it.
    sum += i * v;
    if (i == 0) list.push_back(10);  // the count is read again before each step
  });
  EXPECT_EQ(sum, 0 * 1 + 1 * 2 + 2 * 3 + 3 * 4 + 4 * 10);
  // Calling an empty std::function would throw, so For has to notice the missing callback and do
  // nothing.
  ListExtensions::For<int>(list, nullptr);
  // The 9 must be gone from the result: Cast replaces what the target held instead of adding to
  // it.
  std::vector<float> target{9};
  EXPECT_EQ(ListExtensions::Cast(list, target), (std::vector<float>{1, 2, 3, 4, 10}));
  EXPECT_TRUE(ArrayExtensions::Exist(std::span<const int>(list), [](int v) { return v == 3; }));
  EXPECT_FALSE(ArrayExtensions::Exist(std::span<const int>(), [](int) { return true; }));
  EXPECT_EQ(ArrayExtensions::GetLast(std::span<const int>(list), [](int v) { return v < 4; }), 3);
}

class DictionaryExtensionsTest : public CollectionExtensionsTest {
 protected:
  OrderedDictionary<int, int> values;  // key -> value
  // Keys run from 0 again on each call. As Add refuses a key already present, a second Fill needs
  // a Clear first, or its values for those keys are lost.
  void Fill(std::initializer_list<int> items) {
    int key = 0;
    for (int v : items) values.Add(key++, v);
  }
};

// Counts at least the asked number of matches. (The old test answered true
// for any count of 1 or more, so the opponent's three-unit conditions always held.)
TEST_F(DictionaryExtensionsTest, ExistAllAsksForAtLeastTheCount) {
  // Matches need not stand together: 10, 1, 20, 30 has three despite the 1. A count of 0 or less
  // holds even with no values, because zero matches already reach it.
  auto big = [](int v) { return v >= 10; };
  struct Case {
    std::initializer_list<int> items;
    int count;
    bool want;
  } cases[] = {
      {{}, 3, false},
      {{10, 20}, 3, false},
      {{10, 1, 20, 30}, 3, true},
      {{1, 2, 3}, 1, false},
      {{1, 2, 30}, 1, true},
      {{}, 0, true},
      {{1}, -2, true},
  };
  for (const Case& c : cases) {
    values.Clear();
    Fill(c.items);
    EXPECT_EQ(DictionayExtensions::ExistAll(values, big, c.count), c.want) << c.items.size() << " values, " << c.count;
  }
}

TEST_F(DictionaryExtensionsTest, FindsVisitsAndTheEndsOfAnEmptyDictionary) {
  EXPECT_EQ(DictionayExtensions::GetFirst(values), 0) << "guarded: an empty dictionary has no first entry";
  EXPECT_EQ(DictionayExtensions::GetLast(values), 0);
  EXPECT_EQ(DictionayExtensions::Random(RandomStream::Game, values), 0);
  Fill({5, 6, 7, 8});
  // Fill gave keys 0 to 3. Key 9 then takes the place of key 1, so the walk is 5, 60, 7, 8 by
  // value and 0, 9, 2, 3 by key, which is neither key order nor order of adding.
  values.Remove(1);
  values.Add(9, 60);  // takes the freed place
  EXPECT_EQ(DictionayExtensions::ToList(values), (std::vector<int>{5, 60, 7, 8}));
  EXPECT_EQ(DictionayExtensions::Find(values, [](int v) { return v > 6; }), 60) << "first match in walk order";
  EXPECT_EQ(DictionayExtensions::FindAll(values, [](int v) { return v > 6; }), (std::vector<int>{60, 7, 8}));
  EXPECT_EQ(DictionayExtensions::GetFirst(values), 5);
  EXPECT_EQ(DictionayExtensions::GetLast(values), 8);
  EXPECT_TRUE(DictionayExtensions::Exist(values, [](int v) { return v == 7; }));
  std::vector<int> keys;
  DictionayExtensions::ForeachKey(values, [&](int k) { keys.push_back(k); });
  EXPECT_EQ(keys, (std::vector<int>{0, 9, 2, 3}));
  // The callback is empty and would throw if called, so returning quietly is the whole check.
  DictionayExtensions::Foreach(values, std::function<void(int, int)>());
}

TEST_F(DictionaryExtensionsTest, RandomRangeOfMatches) {
  Fill({1, 2, 3, 4, 5, 6, 7, 8, 9});
  // Only 1 to 4 pass the filter, so the maximum of 6 is not reached and all four matches come
  // back.
  EXPECT_EQ(DictionayExtensions::RandomRange(RandomStream::Game, values, 6, [](int v) { return v <= 4; }).size(), 4u);
  auto six = DictionayExtensions::RandomRange(RandomStream::Game, values, 6, [](int) { return true; });
  EXPECT_EQ(six.size(), 6u);
  // The stored values are all different, so a set of six shows that no entry was picked twice.
  EXPECT_EQ(std::set<int>(six.begin(), six.end()).size(), 6u);
  std::set<int> seen;
  for (int i = 0; i < 100; ++i) seen.insert(DictionayExtensions::Random(RandomStream::Game, values, [](int v) { return v > 7; }));
  EXPECT_EQ(seen, (std::set<int>{8, 9}));
}

}  // namespace
}  // namespace qm
