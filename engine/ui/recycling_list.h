// A scroll list that keeps only the rows in view alive: a data source tells
// it how many rows there are, each row's size along the scroll axis (rows may
// differ) and the cell view for a row, which it makes from a template by
// kind or takes back from the cells that scrolled out of view. The cells live
// under the scroll view's content; a "TopContainer" child of the content,
// kept above the cells, scrolls with them and holds overlays.
//
// Positions: the scroll position is in content units from the top (the left
// for horizontal lists); the normalised position runs 0 at the top to 1 at
// the bottom (left to right) and the scroll size is the content's length
// minus the viewport's. Cells the list holds at any time: those overlapping
// the viewport, plus at most `maxRecycledCells` waiting for reuse.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace qm {

class RecyclingList;
class RectTransform;
class ScrollRect;

// Base of a row's view. Game cells derive from it and redraw in RefreshCellView.
class RecyclingCell : public Component {
 public:
  int dataIndex() const { return dataIndex_; }
  int cellIndex() const { return cellIndex_; }
  // The template path the cell was made from: its kind.
  const std::string& cellIdentifier() const { return identifier_; }
  // The cell-refresh hook: RefreshActiveCellViews calls it on every visible cell.
  virtual void RefreshCellView() {}

 private:
  friend class RecyclingList;
  int dataIndex_ = -1;
  int cellIndex_ = -1;
  std::string identifier_;
};

class RecyclingListDataSource {
 public:
  virtual ~RecyclingListDataSource() = default;
  virtual int GetNumberOfCells(RecyclingList& list) = 0;
  // The row's length along the scroll axis, in content units.
  virtual float GetCellViewSize(RecyclingList& list, int dataIndex) = 0;
  // The row's cell, usually list.GetCellView(templatePath) filled in; null shows no cell.
  virtual RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) = 0;
};

enum class ListOrientation { Vertical, Horizontal };

class RecyclingList : public Component {
 public:
  // Not owned. A source that is a component is dropped once it is destroyed;
  // any other source must outlive the list or be cleared first.
  void SetDataSource(RecyclingListDataSource* source);
  RecyclingListDataSource* dataSource() const;

  // A waiting cell of this template, or a new one from it; null (logged)
  // when the template is missing or has no RecyclingCell.
  RecyclingCell* GetCellView(const std::string& templatePath);

  // Asks the source again for every row and places the view at a normalised
  // position (0 top, 1 bottom).
  void ReloadData(float scrollPositionFactor = 0);
  // Calls RefreshCellView on every visible cell.
  void RefreshActiveCellViews();
  // Visible cells by data index; valid until the list next changes.
  const std::vector<RecyclingCell*>& activeCells() const;
  RecyclingCell* GetCellViewAtDataIndex(int dataIndex) const;
  // First and last visible rows; -1 when none.
  int startDataIndex() const;
  int endDataIndex() const;
  int numberOfCells() const { return int(sizes_.size()); }
  // Every cell the list holds: visible ones and those waiting for reuse.
  int heldCellCount() const;

  float scrollPosition() const;
  void SetScrollPosition(float position);
  float normalizedScrollPosition() const;
  void SetNormalizedScrollPosition(float value) { SetScrollPosition(value * scrollSize()); }
  float scrollSize() const;
  float viewportSize() const;
  // Start of a row from the content's start edge, and its size.
  float GetCellOffset(int dataIndex) const;
  float GetCellSize(int dataIndex) const;

  // Moves a row to the viewport's start edge, then by `scrollerOffset`
  // viewports and `cellOffset` cells (counting the spacing when asked),
  // clamped to the scrollable range; tweened over `duration` seconds of real
  // time with `ease`, or at once for 0.
  void JumpToDataIndex(int dataIndex, float scrollerOffset = 0, float cellOffset = 0, bool useSpacing = true,
                       Ease ease = Ease::Linear, float duration = 0, std::function<void()> onComplete = {});
  bool isJumping() const;

  float spacing() const { return spacing_; }
  void SetSpacing(float s) { spacing_ = s; }
  float paddingStart() const { return paddingStart_; }
  float paddingEnd() const { return paddingEnd_; }
  void SetPadding(float start, float end) { paddingStart_ = start; paddingEnd_ = end; }
  int maxRecycledCells() const { return maxRecycled_; }
  void SetMaxRecycledCells(int n) { maxRecycled_ = std::max(0, n); }
  ListOrientation orientation() const { return orientation_; }

  ScrollRect* scrollRect() const;
  RectTransform* container() const;
  RectTransform* topContainer() const;

  // "scrollRect" (path, default this object), "orientation" ("Vertical"/"Horizontal"),
  // "spacing", "paddingStart", "paddingEnd", "maxRecycledCells" (2).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void EnsureContent();
  void Recompute();
  void RefreshVisible();
  void Place(RecyclingCell& cell);
  void Recycle(RecyclingCell& cell);
  void Trim();
  void ApplyContentSize();
  void ClearActive();

  RecyclingListDataSource* source_ = nullptr;
  ObjectHandle sourceObject_;
  uint64_t sourceSerial_ = 0;
  bool sourceIsComponent_ = false;

  std::string scrollPath_;
  ObjectHandle scroll_, top_;
  ListOrientation orientation_ = ListOrientation::Vertical;
  float spacing_ = 0;
  float paddingStart_ = 0, paddingEnd_ = 0;
  int maxRecycled_ = 2;

  std::vector<float> sizes_;
  std::vector<float> offsets_;
  float total_ = 0;
  struct Held {
    RecyclingCell* cell;
    ObjectHandle object;  // checked before use: something else may destroy a cell
  };
  void Prune() const;
  mutable std::vector<Held> active_;    // by data index
  mutable std::vector<Held> recycled_;  // oldest first
  mutable std::vector<RecyclingCell*> activeView_;
  float shownPosition_ = -1e30f;
  float shownViewport_ = -1;
  int listenerId_ = 0;
  TweenOf<float> jump_;
  bool refreshing_ = false;
};

}  // namespace qm
