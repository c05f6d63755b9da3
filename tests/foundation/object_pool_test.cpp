// The locked first-in-first-out pools: the constructing one, the one with a
// generator and the per-class one.
#include "foundation/object_pool.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qm {
namespace {

// Checks that pools hand ownership out and take it back through a first-in-first-out queue, and
// make a new object only when that queue is empty. Objects are told apart by address and by an id
// that the pools leave untouched, so a reused object shows the fields it was returned with. The
// per-class pools are shared by the whole run, so their test drains one before relying on it being
// empty.
struct Item {
  int id = 0;
};

TEST(ObjectPoolTest, ANewPoolConstructsUntilSomethingComesBack) {
  ObjectPool<Item> pool;
  EXPECT_EQ(pool.Count(), 0);
  auto a = pool.Spawn();
  auto b = pool.Spawn();
  // Both objects are still owned here, so different addresses prove two separate objects.
  EXPECT_NE(a.get(), b.get());
  EXPECT_EQ(pool.Count(), 0);
  pool.Despawn(nullptr);
  EXPECT_EQ(pool.Count(), 0);
}

TEST(ObjectPoolTest, ObjectsComeBackOutInTheOrderTheyWentInWithTheirFields) {
  ObjectPool<Item> pool;
  // Raw pointers are enough to recognise the objects later, because the pool owns them and keeps
  // them alive between Despawn and Spawn.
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

// The threads return ids 1 to 5000 and 5001 to 10000. Id 0 is never returned, so it marks an
// object that Spawn had to construct because the queue was empty.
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
  // Each bound starts one below its thread's first id, so the strict comparison also holds for ids
  // 1 and 5001.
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
  // The loop ends only after all 10000 returns were taken, so both threads have finished queuing
  // and the joins cannot leave late objects behind.
  first.join();
  second.join();
  EXPECT_EQ(pool.Count(), 0);
}

TEST(TheradSafeObjectPoolTest, TheGeneratorMakesWhatTheQueueCannotGiveAndReturnsComeBackInOrder) {
  int generated = 0;
  TheradSafeObjectPool<Item> pool([&] {
    auto item = std::make_unique<Item>();
    item->id = 100 + ++generated;
    return item;
  });
  auto first = pool.GetObject();
  auto second = pool.GetObject();
  EXPECT_EQ(generated, 2);
  EXPECT_EQ(first->id, 101);
  EXPECT_EQ(second->id, 102);
  Item* a = first.get();
  Item* b = second.get();
  // The second object goes back first, so getting b before a shows the order of return and not the
  // order of creation.
  pool.PutObject(std::move(second));
  pool.PutObject(std::move(first));
  pool.PutObject(nullptr);
  EXPECT_EQ(pool.Count(), 2) << "null is never queued";
  EXPECT_EQ(pool.GetObject().get(), b);
  EXPECT_EQ(pool.GetObject().get(), a);
  EXPECT_EQ(generated, 2) << "queued objects are reused before the generator is asked";
  // The two objects taken just above were not put back, so the queue is empty again and the
  // generator makes its third item, 100 + 3.
  EXPECT_EQ(pool.GetObject()->id, 103);
}

TEST(TheradSafeObjectPoolTest, ANullGeneratorIsRefusedByName) {
  try {
    TheradSafeObjectPool<Item> pool(nullptr);
    FAIL() << "a pool without a generator was built";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("objectGenerator"), std::string::npos) << error.what();
  }
}

struct Cell {
  int row = 0;
};
// Has the same field as Cell, so only the type can keep the two pools apart.
struct OtherCell {
  int row = 0;
};

TEST(PoolingObjectTest, EachClassHasOneSharedPoolOfDefaultBuiltObjects) {
  // The pools live for the run: start from what earlier tests left.
  while (PoolingObject<Cell>::Pool().Count() > 0) PoolingObject<Cell>::Create();
  auto cell = PoolingObject<Cell>::Create();
  EXPECT_EQ(cell->row, 0);
  cell->row = 7;
  Cell* kept = cell.get();
  PoolingObject<Cell>::Remove(std::move(cell));
  EXPECT_EQ(PoolingObject<OtherCell>::Pool().Count(), 0) << "another class has a pool of its own";
  auto again = PoolingObject<Cell>::Create();
  EXPECT_EQ(again.get(), kept);
  EXPECT_EQ(again->row, 7) << "the pool never resets an object";
  // The kept object is still owned by again, so the pool is empty and has to build another one.
  EXPECT_NE(PoolingObject<Cell>::Create().get(), kept);
}

}  // namespace
}  // namespace qm
