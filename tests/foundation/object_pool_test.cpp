// The locked first-in-first-out pool.
#include "foundation/object_pool.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace qm {
namespace {

struct Item {
  int id = 0;
};

TEST(ObjectPoolTest, ANewPoolConstructsUntilSomethingComesBack) {
  ObjectPool<Item> pool;
  EXPECT_EQ(pool.Count(), 0);
  auto a = pool.Spawn();
  auto b = pool.Spawn();
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(pool.Count(), 0);
  pool.Despawn(nullptr);
  EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolTest, ObjectsComeBackOutInTheOrderTheyWentInWithTheirFields) {
  ObjectPool<Item> pool;
  std::vector<Item*> order;
  for (int i = 0; i < 20; ++i) {  // past the first growth of the ring
    auto item = std::make_unique<Item>();
    item->id = i;
    order.push_back(item.get());
    pool.Despawn(std::move(item));
  }
  EXPECT_EQ(pool.Count(), 20);
  for (int i = 0; i < 20; ++i) {
    auto item = pool.Spawn();
    EXPECT_EQ(item.get(), order[size_t(i)]);
    EXPECT_EQ(item->id, i) << "the pool never resets an object";
  }
  EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolTest, TwoThreadsReturningWhileTheMainThreadSpawnsLoseNothing) {
  ObjectPool<Item> pool;
  constexpr int kPerThread = 5000;
  auto giveBack = [&](int base) {
    for (int i = 1; i <= kPerThread; ++i) {
      auto item = std::make_unique<Item>();
      item->id = base + i;
      pool.Despawn(std::move(item));
    }
  };
  std::thread first(giveBack, 0);
  std::thread second(giveBack, kPerThread);
  int lastSeen[2] = {0, kPerThread};
  int taken = 0;
  while (taken < 2 * kPerThread) {
    auto item = pool.Spawn();
    if (item->id == 0) continue;  // constructed: nothing was queued just now
    int thread = item->id > kPerThread ? 1 : 0;
    EXPECT_GT(item->id, lastSeen[thread]) << "each thread's returns come out in the order it made them";
    lastSeen[thread] = item->id;
    ++taken;
  }
  first.join();
  second.join();
  EXPECT_EQ(pool.Count(), 0);
}

}  // namespace
}  // namespace qm
