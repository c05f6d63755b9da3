// Work owed to the next drawn frame: who gets prepared, when, and that a run
// which never draws keeps only the debts of components still alive.
#include "engine/core/before_draw.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/engine.h"

namespace qm {
namespace {

class Posed : public Component {
 public:
  void PrepareToDraw() {
    ++prepared;
    if (oweAgain) owner->Owe(*this);
  }
  int prepared = 0;
  bool oweAgain = false;
  BeforeDraw* owner = nullptr;
};

class BeforeDrawTest : public ::testing::Test {
 protected:
  Posed& Make() { return world.CreateObject("Posed").AddComponent<Posed>(); }
  Engine engine;
  World& world = engine.world();
  BeforeDraw owed;
};

TEST_F(BeforeDrawTest, EachDebtIsPreparedOnceAtTheNextRunUnlessItsComponentIsGone) {
  struct Case {
    const char* what;
    std::function<void(World&, Posed&)> between;  // after owing, before the run
    int prepared;
  };
  const Case cases[] = {
      {"alive", [](World&, Posed&) {}, 1},
      {"object destroyed", [](World& w, Posed& p) { w.Destroy(p.gameObject()); }, 0},
      {"respawned from its pool", [](World&, Posed& p) { p.gameObject().BumpSpawn(); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Posed& posed = Make();
    owed.Owe(posed);
    c.between(world, posed);
    owed.Run();
    EXPECT_EQ(posed.prepared, c.prepared);
    owed.Run();
    EXPECT_EQ(posed.prepared, c.prepared) << "a debt is settled once";
    EXPECT_EQ(owed.owed(), 0u);
  }
}

TEST_F(BeforeDrawTest, WhatAPreparationOwesWaitsForTheNextRun) {
  Posed& posed = Make();
  posed.owner = &owed;
  posed.oweAgain = true;
  owed.Owe(posed);
  owed.Run();
  EXPECT_EQ(posed.prepared, 1);
  EXPECT_EQ(owed.owed(), 1u);
  owed.Run();
  EXPECT_EQ(posed.prepared, 2);
}

// A headless run that never draws must not grow with every pooled life.
TEST_F(BeforeDrawTest, ARunThatNeverDrawsKeepsOnlyTheLiveDebts) {
  Posed& kept = Make();
  owed.Owe(kept);
  for (int life = 0; life < 5000; ++life) {
    Posed& posed = Make();
    owed.Owe(posed);
    world.DestroyImmediate(posed.gameObject());
  }
  EXPECT_LT(owed.owed(), 600u);
  owed.Run();
  EXPECT_EQ(kept.prepared, 1);
}

}  // namespace
}  // namespace qm
