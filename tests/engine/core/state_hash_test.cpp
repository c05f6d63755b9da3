// The run's state hash: parts by name, in an order that does not depend on
// who registered first, and values that cannot blur into each other.
#include "engine/core/state_hash.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace qm {
namespace {

uint64_t HashOf(const std::function<void(StateHasher&)>& fill) {
  StateHasher h;
  fill(h);
  return h.value();
}

TEST(StateHashTest, ValuesThatLookAlikeHashApart) {
  struct Case {
    const char* what;
    std::function<void(StateHasher&)> a, b;
  } cases[] = {
      {"text split elsewhere", [](StateHasher& h) { h.Add("ab"), h.Add("c"); }, [](StateHasher& h) { h.Add("a"), h.Add("bc"); }},
      {"order", [](StateHasher& h) { h.Add(1), h.Add(2); }, [](StateHasher& h) { h.Add(2), h.Add(1); }},
      {"zero and minus zero", [](StateHasher& h) { h.Add(0.0f); }, [](StateHasher& h) { h.Add(-0.0f); }},
      {"a tiny float step", [](StateHasher& h) { h.Add(1.0f); }, [](StateHasher& h) { h.Add(std::nextafter(1.0f, 2.0f)); }},
      {"a position's axes", [](StateHasher& h) { h.Add(Vector2{1, 2}); }, [](StateHasher& h) { h.Add(Vector2{2, 1}); }},
      {"empty text and nothing", [](StateHasher& h) { h.Add(""); }, [](StateHasher&) {}},
  };
  for (const Case& c : cases) EXPECT_NE(HashOf(c.a), HashOf(c.b)) << c.what;
  EXPECT_EQ(HashOf([](StateHasher& h) { h.Add(std::string("profile")); }), HashOf([](StateHasher& h) { h.Add("profile"); }));
  // A fixed value: a hash printed on one machine is compared with another's.
  EXPECT_EQ(HashOf([](StateHasher&) {}), 14695981039346656037ull);
}

TEST(StateHashTest, PartsSumInNameOrderAndCanLeave) {
  std::string profile = "{\"gold\":5}";
  float timer = 180;
  StateHash first, second;
  first.Add("profile", [&](StateHasher& h) { h.Add(profile); });
  int battle = first.Add("battle", [&](StateHasher& h) { h.Add(timer); });
  second.Add("battle", [&](StateHasher& h) { h.Add(timer); });
  second.Add("profile", [&](StateHasher& h) { h.Add(profile); });
  EXPECT_EQ(first.Total(), second.Total()) << "registration order does not count";
  EXPECT_EQ(first.Describe(), second.Describe());
  EXPECT_EQ(first.Describe(), StateHash::Hex(first.Total()) + " battle=" + StateHash::Hex(first.Of("battle")) +
                                  " profile=" + StateHash::Hex(first.Of("profile")));

  // The parts are read when the hash is taken.
  const uint64_t before = first.Total();
  const uint64_t profileBefore = first.Of("profile");
  timer = 179.98f;
  EXPECT_NE(first.Total(), before);
  EXPECT_EQ(first.Of("profile"), profileBefore) << "one part's change stays in its part";

  // Swapping what two parts hold changes the total: each part is named.
  StateHash swapped;
  swapped.Add("battle", [&](StateHasher& h) { h.Add(profile); });
  swapped.Add("profile", [&](StateHasher& h) { h.Add(timer); });
  EXPECT_NE(swapped.Total(), first.Total());

  first.Remove(battle);
  EXPECT_EQ(first.Of("battle"), 0u);
  StateHash profileOnly;
  profileOnly.Add("profile", [&](StateHasher& h) { h.Add(profile); });
  EXPECT_EQ(first.Total(), profileOnly.Total());
  EXPECT_EQ(StateHash::Hex(0xABCull), "0000000000000abc");
}

}  // namespace
}  // namespace qm
