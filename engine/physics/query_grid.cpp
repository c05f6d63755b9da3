/*
 * Keeps boxes findable by position. Place turns a box into a cell range and lists the item in the
 * hashed buckets of those cells, or on the wide list; Unlink undoes this from the range stored in
 * the item. Items are held by pointer, so they must stay put in memory while placed.
 */
#include "engine/physics/query_grid.h"

#include <algorithm>
#include <cmath>

namespace qm {

QueryGrid::QueryGrid() : buckets_(size_t(1) << kBucketBits) {}

bool QueryGrid::Cells(Vector2 lo, Vector2 hi, int& x0, int& y0, int& x1, int& y1) {
  constexpr float kLimit = 1e8f;  // keeps the cell numbers inside int
  // The negated test also rejects NaN, which fails every comparison.
  for (float v : {lo.x, lo.y, hi.x, hi.y})
    if (!(std::fabs(v) < kLimit)) return false;
  // Floor, not truncation: x = -0.5 belongs to cell -1, not 0.
  x0 = int(std::floor(lo.x / kCellSize));
  y0 = int(std::floor(lo.y / kCellSize));
  x1 = int(std::floor(hi.x / kCellSize));
  y1 = int(std::floor(hi.y / kCellSize));
  return x0 <= x1 && y0 <= y1;
}

void QueryGrid::Place(QueryGridItem& item, Vector2 lo, Vector2 hi) {
  int x0, y0, x1, y1;
  const bool hashed = Cells(lo, hi, x0, y0, x1, y1);
  // A box from (1,1) to (3,5) covers 2 by 3 cells, 6 in all, so it is hashed.
  const bool wide = !hashed || int64_t(x1 - x0 + 1) * int64_t(y1 - y0 + 1) > kMaxItemCells;
  if (item.placed && item.wide == wide &&
      (wide || (x0 == item.cellX0 && y0 == item.cellY0 && x1 == item.cellX1 && y1 == item.cellY1))) {
    item.gridLo = lo;
    item.gridHi = hi;
    return;  // still in the same cells
  }
  // Must come before the fields below change, since Unlink reads the old range and wide flag.
  if (item.placed) Unlink(item);
  item.gridLo = lo;
  item.gridHi = hi;
  item.wide = wide;
  item.placed = true;
  item.slot = placed_.size();
  placed_.push_back(&item);
  if (wide) {
    wide_.push_back(&item);
    return;
  }
  item.cellX0 = x0, item.cellY0 = y0, item.cellX1 = x1, item.cellY1 = y1;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      auto& bucket = buckets_[Bucket(x, y)];
      // Two of its cells may share a bucket: one entry is enough.
      if (std::find(bucket.begin(), bucket.end(), &item) == bucket.end()) bucket.push_back(&item);
    }
}

void QueryGrid::Remove(QueryGridItem& item) {
  if (item.placed) Unlink(item);
}

void QueryGrid::Unlink(QueryGridItem& item) {
  // The last item fills the gap, so its slot must follow.
  placed_[item.slot] = placed_.back();
  placed_[item.slot]->slot = item.slot;
  placed_.pop_back();
  item.placed = false;
  if (item.wide) {
    wide_.erase(std::find(wide_.begin(), wide_.end(), &item));
    return;
  }
  for (int y = item.cellY0; y <= item.cellY1; ++y)
    for (int x = item.cellX0; x <= item.cellX1; ++x) {
      auto& bucket = buckets_[Bucket(x, y)];
      auto it = std::find(bucket.begin(), bucket.end(), &item);
      // Absent when an earlier cell sharing this bucket already removed it.
      if (it != bucket.end()) {
        *it = bucket.back();
        bucket.pop_back();
      }
    }
}

void QueryGrid::ResetStamps() {
  // After the counter wraps, an old stamp could match a new query and hide its item.
  for (QueryGridItem* item : placed_) item->stamp = 0;
  stamp_ = 1;
}

}  // namespace qm
