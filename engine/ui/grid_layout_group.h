// Places children in a grid of equal cells, filled row by row (or column by
// column) from a chosen corner, with a fixed column or row count or as many
// as fit.
#pragma once

#include <algorithm>

#include "engine/ui/layout_group.h"

namespace qm {

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

class GridLayoutGroup : public LayoutGroup {
 public:
  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 v) { cellSize_ = v; SetDirty(); }
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 v) { spacing_ = v; SetDirty(); }
  GridCorner startCorner() const { return startCorner_; }
  void SetStartCorner(GridCorner c) { startCorner_ = c; SetDirty(); }
  GridAxis startAxis() const { return startAxis_; }
  void SetStartAxis(GridAxis a) { startAxis_ = a; SetDirty(); }
  GridConstraint constraint() const { return constraint_; }
  void SetConstraint(GridConstraint c) { constraint_ = c; SetDirty(); }
  int constraintCount() const { return constraintCount_; }
  void SetConstraintCount(int n) { constraintCount_ = std::max(1, n); SetDirty(); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;

  // "padding", "childAlignment", "cellSize", "spacing": [x, y],
  // "startCorner" ("UpperLeft"...), "startAxis" ("Horizontal"/"Vertical"),
  // "constraint" ("Flexible"/"FixedColumnCount"/"FixedRowCount"), "constraintCount".
  bool LoadFields(const Fields& fields) override;

 private:
  void SetCellsAlongAxis(int axis);

  Vector2 cellSize_{100, 100};
  Vector2 spacing_;
  GridCorner startCorner_ = GridCorner::UpperLeft;
  GridAxis startAxis_ = GridAxis::Horizontal;
  GridConstraint constraint_ = GridConstraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace qm
