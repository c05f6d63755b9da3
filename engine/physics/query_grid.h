// A hashed grid of world boxes for the physics queries: a query visits the
// boxes in the cells it covers, so its cost follows what stands near it, not
// how many colliders the field holds. Moving a box touches only its cells.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace qm {

// What the grid holds embeds this; the grid keeps its bookkeeping here.
struct QueryGridItem {
  Vector2 gridLo, gridHi;  // the box as placed
  int cellX0 = 0, cellY0 = 0, cellX1 = -1, cellY1 = -1;
  bool placed = false;
  bool wide = false;  // too many cells: on the wide list instead
  uint32_t stamp = 0;  // the last visit that reported it
  size_t slot = 0;     // in the grid's list of placed items
};

class QueryGrid {
 public:
  QueryGrid();

  // Puts `item` at lo..hi, or moves it there.
  void Place(QueryGridItem& item, Vector2 lo, Vector2 hi);
  void Remove(QueryGridItem& item);
  size_t size() const { return placed_.size(); }

  // Calls `visit` once for each placed item whose box may meet lo..hi (a
  // superset: callers test the boxes themselves), in no set order.
  template <class Visit>
  void Query(Vector2 lo, Vector2 hi, Visit&& visit) {
    int x0, y0, x1, y1;
    if (!Cells(lo, hi, x0, y0, x1, y1) || int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) > kMaxQueryCells) {
      // Most of the field: reading every box is quicker than the cells.
      for (QueryGridItem* item : placed_) visit(*item);
      return;
    }
    if (++stamp_ == 0) ResetStamps();
    for (QueryGridItem* item : wide_) visit(*item);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
        for (QueryGridItem* item : buckets_[Bucket(x, y)]) {
          if (item->stamp == stamp_) continue;
          item->stamp = stamp_;
          visit(*item);
        }
  }

 private:
  static constexpr float kCellSize = 2.0f;  // world units: a unit and its reach span a few cells
  static constexpr int kBucketBits = 12;
  static constexpr int kMaxItemCells = 16;
  static constexpr int64_t kMaxQueryCells = 64;

  // The cells lo..hi covers; false for a box too far out to hash.
  static bool Cells(Vector2 lo, Vector2 hi, int& x0, int& y0, int& x1, int& y1);
  static size_t Bucket(int x, int y) {
    uint32_t h = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    return size_t(h & ((1u << kBucketBits) - 1));
  }
  void Unlink(QueryGridItem& item);
  void ResetStamps();

  std::vector<std::vector<QueryGridItem*>> buckets_;
  std::vector<QueryGridItem*> wide_;
  std::vector<QueryGridItem*> placed_;
  uint32_t stamp_ = 0;
};

}  // namespace qm
