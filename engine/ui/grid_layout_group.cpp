/*
 * Works out how much room a grid of equal cells needs, then sizes and places the children in it.
 * The horizontal input step calls the base class's step before it counts rectChildren_, the list
 * the later steps read as well. The vertical input step of a flexible grid reads the rectangle's
 * current width, so the width has to be settled by then. SetLayoutHorizontal only sizes the
 * children; SetLayoutVertical counts the cells and sets positions on both axes.
 */
#include "engine/ui/grid_layout_group.h"

#include <climits>
#include <cmath>

#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_fields.h"

namespace qm {
namespace {

// Rounds up for a non-negative n: 7 cells at 3 a row take (7 + 2) / 3 = 3 rows. A divisor of zero
// or less returns n.
int CeilDiv(int n, int d) { return d <= 0 ? n : (n + d - 1) / d; }

}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int n = int(rectChildren_.size());
  int minColumns, preferredColumns;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(n, constraintCount_);
  } else {
    minColumns = 1;
    // A flexible grid prefers to be about square: 10 children give ceil(3.16) = 4 columns.
    preferredColumns = int(std::ceil(std::sqrt(float(n))));
  }
  // There is one gap fewer than there are columns, so one spacing is taken off: 3 columns of 100
  // with 10 between give 330 - 10 = 320 plus padding.
  SetLayoutInputForAxis(padding_.horizontal() + (cellSize_.x + spacing_.x) * minColumns - spacing_.x,
                        padding_.horizontal() + (cellSize_.x + spacing_.x) * preferredColumns - spacing_.x, -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int n = int(rectChildren_.size());
  int minRows;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    minRows = CeilDiv(n, constraintCount_);
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    minRows = constraintCount_;
  } else {
    float width = rect()->size().x;
    // One spacing is added because the last column needs no gap after it: 320 wide without
    // padding, cells of 100 and spacing 10 give 330.001 / 110, so 3 columns. The 0.001 keeps
    // rounding error from losing a column that just fits.
    int cellCountX = std::max(1, int(std::floor((width - padding_.horizontal() + spacing_.x + 0.001f) /
                                                (cellSize_.x + spacing_.x))));
    minRows = CeilDiv(n, cellCountX);
  }
  float minSpace = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
  SetLayoutInputForAxis(minSpace, minSpace, -1, 1);
}

void GridLayoutGroup::SetLayoutHorizontal() { SetCellsAlongAxis(0); }
void GridLayoutGroup::SetLayoutVertical() { SetCellsAlongAxis(1); }

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  int n = int(rectChildren_.size());
  if (axis == 0) {
    // Sizes first; positions come with the vertical step, when both are known.
    for (RectTransform* child : rectChildren_)
      child->SetPlacement({0, 1}, {0, 1}, child->anchoredPosition(), cellSize_);
    return;
  }
  Vector2 size = rect()->size();
  int cellCountX = 1, cellCountY = 1;
  if (constraint_ == GridConstraint::FixedColumnCount) {
    cellCountX = constraintCount_;
    if (n > cellCountX) cellCountY = CeilDiv(n, cellCountX);
  } else if (constraint_ == GridConstraint::FixedRowCount) {
    cellCountY = constraintCount_;
    if (n > cellCountY) cellCountX = CeilDiv(n, cellCountY);
  } else {
    cellCountX = cellSize_.x + spacing_.x <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((size.x - padding_.horizontal() + spacing_.x + 0.001f) /
                                                  (cellSize_.x + spacing_.x))));
    cellCountY = cellSize_.y + spacing_.y <= 0
                     ? INT_MAX
                     : std::max(1, int(std::floor((size.y - padding_.vertical() + spacing_.y + 0.001f) /
                                                  (cellSize_.y + spacing_.y))));
  }
  // Relies on the order of GridCorner: odd values are the right corners, and values 2 and 3 the
  // lower ones.
  int cornerX = int(startCorner_) % 2;
  int cornerY = int(startCorner_) / 2;
  int cellsPerMainAxis, actualX, actualY;
  if (startAxis_ == GridAxis::Horizontal) {
    cellsPerMainAxis = cellCountX;
    // Only cells in use count toward the block's size: with room for 10 columns and 4 children,
    // actualX is 4.
    actualX = std::clamp(cellCountX, 1, std::max(1, n));
    actualY = std::clamp(cellCountY, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
  } else {
    cellsPerMainAxis = cellCountY;
    actualY = std::clamp(cellCountY, 1, std::max(1, n));
    actualX = std::clamp(cellCountX, 1, std::max(1, CeilDiv(n, cellsPerMainAxis)));
  }
  Vector2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x, actualY * cellSize_.y + (actualY - 1) * spacing_.y};
  Vector2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < n; ++i) {
    int px, py;
    if (startAxis_ == GridAxis::Horizontal) {
      // With 3 cells to a row, child 7 lands in column 1 of row 2, counting from 0.
      px = i % cellsPerMainAxis;
      py = i / cellsPerMainAxis;
    } else {
      px = i / cellsPerMainAxis;
      py = i % cellsPerMainAxis;
    }
    // Mirrored within the used cells: of 3 columns, 0 becomes 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*rectChildren_[size_t(i)], 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
    SetChildAlongAxis(*rectChildren_[size_t(i)], 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
  }
}

bool GridLayoutGroup::LoadFields(const Fields& f) {
  LoadGroupFields(f);
  cellSize_ = f.Vec2("cellSize", cellSize_);
  spacing_ = f.Vec2("spacing", spacing_);
  ReadEnum<GridCorner>(f, "startCorner",
                       {{"UpperLeft", GridCorner::UpperLeft}, {"UpperRight", GridCorner::UpperRight},
                        {"LowerLeft", GridCorner::LowerLeft}, {"LowerRight", GridCorner::LowerRight}},
                       startCorner_);
  ReadEnum<GridAxis>(f, "startAxis", {{"Horizontal", GridAxis::Horizontal}, {"Vertical", GridAxis::Vertical}}, startAxis_);
  ReadEnum<GridConstraint>(f, "constraint",
                           {{"Flexible", GridConstraint::Flexible}, {"FixedColumnCount", GridConstraint::FixedColumnCount},
                            {"FixedRowCount", GridConstraint::FixedRowCount}},
                           constraint_);
  // Kept at 1 or more because the count is used as a divisor.
  constraintCount_ = std::max(1, f.Int("constraintCount", constraintCount_));
  return f.ok();
}

}  // namespace qm
