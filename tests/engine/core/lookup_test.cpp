// The lookups the engine remembers: an object's components by type and the
// engine's services by type. What they answer must follow what is there.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"

namespace qm {
namespace {

// Takes an engine through additions, removals, a frame step and its own closing, and compares what
// GetComponent and FindService answer with the addresses handed out when things were added.
// Lookups are made before an addition, where they miss, and again after it, so an answer kept from
// the earlier moment would show. The two services ask for each other in their destructors and
// write what they found through pointers to flags that outlive the engine.
class Part : public Component {};
class FirstPart : public Part {};
class SecondPart : public Part {};

TEST(ComponentLookup, AnswersFollowComponentsAsTheyComeAndGo) {
  Engine engine;
  GameObject& object = engine.world().CreateObject("a");
  EXPECT_EQ(object.GetComponent<Part>(), nullptr);
  FirstPart& first = object.AddComponent<FirstPart>();
  EXPECT_EQ(object.GetComponent<Part>(), &first) << "an earlier miss does not hide a component added since";
  SecondPart& second = object.AddComponent<SecondPart>();
  EXPECT_EQ(object.GetComponent<Part>(), &first) << "the first match in order";
  EXPECT_EQ(object.GetComponent<SecondPart>(), &second);

  engine.world().Destroy(first);
  EXPECT_EQ(object.GetComponent<Part>(), &first) << "removal waits for the end of the frame";
  engine.Step();
  EXPECT_EQ(object.GetComponent<Part>(), &second);
  EXPECT_EQ(object.GetComponent<FirstPart>(), nullptr);

  GameObject& other = engine.world().CreateObject("b");
  other.AddComponent<FirstPart>();
  EXPECT_EQ(object.GetComponent<FirstPart>(), nullptr) << "answers are the object's own";
}

// Services that look each other up while the engine closes.
struct EarlyService {
  Engine* engine = nullptr;
  bool* lateFoundAtClose = nullptr;
  ~EarlyService();
};
struct LateService {
  Engine* engine = nullptr;
  bool* earlyFoundAtClose = nullptr;
  ~LateService() { *earlyFoundAtClose = engine->FindService<EarlyService>() != nullptr; }
};
// Defined outside its struct because LateService has to be declared before FindService can name
// it.
EarlyService::~EarlyService() { *lateFoundAtClose = engine->FindService<LateService>() != nullptr; }

TEST(ServiceLookup, AServiceGoneAtCloseIsNotFoundByThoseClosingAfterIt) {
  // Each flag starts as the opposite of what the test expects, so a destructor that never ran
  // fails the test too.
  bool earlyFound = false, lateFound = true;
  {
    Engine engine;
    EXPECT_EQ(engine.FindService<EarlyService>(), nullptr);
    auto& early = engine.AddService(std::make_unique<EarlyService>());
    auto& late = engine.AddService(std::make_unique<LateService>());
    // Both destructors follow these pointers without a null check, so they must be set before the
    // engine closes at the end of this block.
    early.engine = late.engine = &engine;
    early.lateFoundAtClose = &lateFound;
    late.earlyFoundAtClose = &earlyFound;
    EXPECT_EQ(engine.FindService<EarlyService>(), &early) << "an earlier miss does not hide a service added since";
    EXPECT_EQ(engine.FindService<LateService>(), &late);
    // The repeated question must get the same answer as the first.
    EXPECT_EQ(engine.FindService<LateService>(), &late);
  }
  EXPECT_TRUE(earlyFound) << "services close in reverse order: the early one is still there";
  EXPECT_FALSE(lateFound) << "the late one is gone when the early one closes";
}

}  // namespace
}  // namespace qm
