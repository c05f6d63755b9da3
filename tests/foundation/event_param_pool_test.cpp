// Parameter sets drawn from the pool: a freed set's block serves the next set
// of its size, every set keeps its own items, and sets too large for the pool
// or holding owning items still come and go cleanly.
#include "foundation/event_param.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace qm {
namespace {

TEST(EventParamPoolTest, AFreedSetsBlockServesTheNextSetOfItsSize) {
  const void* first = nullptr;
  {
    ParamSet set = CreateEventParam(7, 0.5f);
    first = set.get();
  }
  ParamSet again = CreateEventParam(9, 1.5f);
  EXPECT_EQ(again.get(), first) << "the block came back from the pool";
  const auto* items = Cast<int, float>(again);
  EXPECT_EQ(items->item1, 9);
  EXPECT_EQ(items->item2, 1.5f);
}

TEST(EventParamPoolTest, LiveSetsKeepTheirOwnItemsWhateverTheirShape) {
  std::vector<ParamSet> sets;
  for (int i = 0; i < 500; ++i) {
    sets.push_back(CreateEventParam(i, std::string(size_t(i % 40), 'x')));
    sets.push_back(CreateEventParam(i, 2.0 * i, "text", int64_t(i)));
    if (i % 3 == 0) sets.erase(sets.begin() + i / 2);  // frees blocks in between
  }
  for (const ParamSet& set : sets) {
    if (IsType<int, std::string>(set)) {
      const auto* p = Cast<int, std::string>(set);
      EXPECT_EQ(p->item2, std::string(size_t(p->item1 % 40), 'x'));
    } else {
      const auto* p = Cast<int, double, std::string, int64_t>(set);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->item2, 2.0 * p->item1);
      EXPECT_EQ(p->item3, "text");
      EXPECT_EQ(p->item4, p->item1);
    }
  }
}

TEST(EventParamPoolTest, SetsLargerThanThePoolAndEmptyBlocksStillWork) {
  std::array<char, detail::kLargestPooledParamBlock * 2> big{};
  big[3] = 'q';
  ParamSet set = CreateEventParam(big, 1);
  EXPECT_EQ((Cast<std::array<char, detail::kLargestPooledParamBlock * 2>, int>(set)->item1[3]), 'q');
  set.reset();
  void* block = detail::TakeParamBlock(0);
  EXPECT_NE(block, nullptr);
  detail::GiveParamBlock(block, 0);
  detail::GiveParamBlock(nullptr, 16);
}

}  // namespace
}  // namespace qm
