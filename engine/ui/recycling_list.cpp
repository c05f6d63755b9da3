/*
 * Shows a long list through a few cells: each row has a size and an offset, but only rows
 * overlapping the viewport get a cell. ReloadData asks the source for the sizes; RefreshVisible
 * then finds the visible range, moves cells outside it to a recycled pool and asks the source for
 * missing ones, which can draw on that pool through GetCellView. Scroll events and LateUpdate
 * start another pass when the position has changed. Cells are held with object handles and pruned
 * before use, as their objects can be destroyed elsewhere.
 */
#include "engine/ui/recycling_list.h"

#include <algorithm>

#include "engine/assets/fields.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "engine/ui/object_path.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/ui_fields.h"

namespace qm {
namespace {

constexpr const char* kTopContainerName = "TopContainer";

}  // namespace

// A component source is also remembered by object handle and serial, so dataSource can tell when
// it is gone. Any other source is a bare pointer that must outlive its use here. The rows stay as
// they are until ReloadData.
void RecyclingList::SetDataSource(RecyclingListDataSource* source) {
  source_ = source;
  auto* component = dynamic_cast<Component*>(source);
  sourceIsComponent_ = component != nullptr;
  sourceObject_ = component ? component->gameObject().handle() : ObjectHandle{};
  sourceSerial_ = component ? component->serial() : 0;
}

RecyclingListDataSource* RecyclingList::dataSource() const {
  if (!source_ || !sourceIsComponent_) return source_;
  // A component source counts only while its object lives and still holds it.
  GameObject* obj = gameObject().world().Resolve(sourceObject_);
  if (!obj) return nullptr;
  for (const auto& c : obj->components())
    if (c->serial() == sourceSerial_) return source_;
  return nullptr;
}

// Prefers the object found through scrollPath_ and falls back to a ScrollRect on the list's own
// object.
ScrollRect* RecyclingList::scrollRect() const {
  if (GameObject* obj = gameObject().world().Resolve(scroll_))
    if (ScrollRect* s = obj->GetComponent<ScrollRect>()) return s;
  return gameObject().GetComponent<ScrollRect>();
}

RectTransform* RecyclingList::container() const {
  ScrollRect* s = scrollRect();
  return s ? s->content() : nullptr;
}

RectTransform* RecyclingList::topContainer() const {
  GameObject* obj = gameObject().world().Resolve(top_);
  return obj ? dynamic_cast<RectTransform*>(&obj->transform()) : nullptr;
}

void RecyclingList::Prune() const {
  World& world = gameObject().world();
  // The handle is tested first because h.cell may dangle once its object is gone. Cells already
  // being destroyed count as dead too.
  auto dead = [&](const Held& h) { return world.Resolve(h.object) == nullptr || h.cell->gameObject().IsDestroying(); };
  active_.erase(std::remove_if(active_.begin(), active_.end(), dead), active_.end());
  recycled_.erase(std::remove_if(recycled_.begin(), recycled_.end(), dead), recycled_.end());
}

// The returned vector is shared and refilled on each call, so an earlier caller's reference
// changes with it.
const std::vector<RecyclingCell*>& RecyclingList::activeCells() const {
  Prune();
  activeView_.clear();
  for (const Held& h : active_) activeView_.push_back(h.cell);
  return activeView_;
}

int RecyclingList::heldCellCount() const {
  Prune();
  return int(active_.size() + recycled_.size());
}

RecyclingCell* RecyclingList::GetCellViewAtDataIndex(int dataIndex) const {
  Prune();
  for (const Held& h : active_)
    if (h.cell->dataIndex_ == dataIndex) return h.cell;
  return nullptr;
}

int RecyclingList::startDataIndex() const {
  Prune();
  return active_.empty() ? -1 : active_.front().cell->dataIndex_;
}

int RecyclingList::endDataIndex() const {
  Prune();
  return active_.empty() ? -1 : active_.back().cell->dataIndex_;
}

float RecyclingList::viewportSize() const {
  ScrollRect* s = scrollRect();
  RectTransform* view = s ? s->viewport() : nullptr;
  if (!view) return 0;
  return orientation_ == ListOrientation::Vertical ? view->size().y : view->size().x;
}

float RecyclingList::scrollSize() const { return std::max(0.0f, total_ - viewportSize()); }

// With y up, a vertical list's content rises as it scrolls on, so y is the position; a horizontal
// one moves left, hence the minus.
float RecyclingList::scrollPosition() const {
  RectTransform* c = container();
  if (!c) return 0;
  return orientation_ == ListOrientation::Vertical ? c->anchoredPosition().y : -c->anchoredPosition().x;
}

// The position is used as given; JumpToDataIndex clamps its target before calling.
void RecyclingList::SetScrollPosition(float position) {
  RectTransform* c = container();
  if (!c) return;
  if (ScrollRect* s = scrollRect()) s->StopMovement();
  Vector2 p = c->anchoredPosition();
  if (orientation_ == ListOrientation::Vertical) p.y = position;
  else p.x = -position;
  c->SetAnchoredPosition(p);
  RefreshVisible();
}

float RecyclingList::normalizedScrollPosition() const {
  float size = scrollSize();
  return size > 0 ? scrollPosition() / size : 0;
}

// Out of range gives 0, which is also the offset of a first row without padding, so it does not
// signal an error.
float RecyclingList::GetCellOffset(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= int(offsets_.size())) return 0;
  return offsets_[size_t(dataIndex)];
}

float RecyclingList::GetCellSize(int dataIndex) const {
  if (dataIndex < 0 || dataIndex >= int(sizes_.size())) return 0;
  return sizes_[size_t(dataIndex)];
}

// Reuses a pooled cell of the same template before making a new one. The returned cell is in
// neither list: RefreshVisible adds it to active_ once the source hands it back.
RecyclingCell* RecyclingList::GetCellView(const std::string& templatePath) {
  Prune();
  for (auto it = recycled_.begin(); it != recycled_.end(); ++it)
    if (it->cell->identifier_ == templatePath) {
      // Copied out before the erase, which invalidates the iterator.
      RecyclingCell* cell = it->cell;
      recycled_.erase(it);
      cell->gameObject().SetActive(true);
      return cell;
    }
  RectTransform* content = container();
  Resources* resources = Engine::Get().FindService<Resources>();
  if (!content || !resources) {
    Log::WarnOnce("RecyclingList.NoContent." + gameObject().name(),
                  "RecyclingList '" + gameObject().name() + "' has no content or no resources to make cells");
    return nullptr;
  }
  GameObject* obj = resources->Instantiate(templatePath, content);
  if (!obj) return nullptr;
  RecyclingCell* cell = obj->GetComponent<RecyclingCell>();
  if (!cell) {
    Log::WarnOnce("RecyclingList.NoCell." + templatePath, "Template '" + templatePath + "' has no RecyclingCell; it cannot be a list cell");
    gameObject().world().Destroy(*obj);
    return nullptr;
  }
  // This is the key by which a later request for the same template finds the cell in the pool.
  cell->identifier_ = templatePath;
  return cell;
}

// Negative counts and sizes become 0. Spacing goes between rows only: with padding 10 at both
// ends, spacing 5 and two rows of 50, the offsets are 10 and 65 and the total is 125.
void RecyclingList::Recompute() {
  sizes_.clear();
  offsets_.clear();
  RecyclingListDataSource* source = dataSource();
  int n = source ? std::max(0, source->GetNumberOfCells(*this)) : 0;
  float at = paddingStart_;
  for (int i = 0; i < n; ++i) {
    float size = std::max(0.0f, source->GetCellViewSize(*this, i));
    sizes_.push_back(size);
    offsets_.push_back(at);
    at += size + (i + 1 < n ? spacing_ : 0);
  }
  total_ = at + paddingEnd_;
  ApplyContentSize();
}

// Stretches the content across the list and pins it to the starting edge, where the pivot makes
// position 0 mean the start. The current scroll position is carried over.
void RecyclingList::ApplyContentSize() {
  RectTransform* c = container();
  if (!c) return;
  Vector2 p = c->anchoredPosition();
  if (orientation_ == ListOrientation::Vertical)
    c->SetPlacement({0, 1}, {1, 1}, {0, p.y}, {0, total_});
  else
    c->SetPlacement({0, 0}, {0, 1}, {p.x, 0}, {total_, 0});
  c->SetPivot(orientation_ == ListOrientation::Vertical ? Vector2{0.5f, 1} : Vector2{0, 0.5f});
}

void RecyclingList::Place(RecyclingCell& cell) {
  auto* rt = dynamic_cast<RectTransform*>(&cell.transform());
  if (!rt) return;
  float offset = GetCellOffset(cell.dataIndex_), size = GetCellSize(cell.dataIndex_);
  if (orientation_ == ListOrientation::Vertical) {
    rt->SetPivot({0.5f, 1});
    // Y points up, so an offset of 65 puts the cell's top edge at -65, below the content's top.
    rt->SetPlacement({0, 1}, {1, 1}, {0, -offset}, {0, size});
  } else {
    rt->SetPivot({0, 0.5f});
    rt->SetPlacement({0, 0}, {0, 1}, {offset, 0}, {size, 0});
  }
}

// Does not touch active_; the caller has to take the cell out of it.
void RecyclingList::Recycle(RecyclingCell& cell) {
  cell.dataIndex_ = -1;
  cell.gameObject().SetActive(false);
  recycled_.push_back({&cell, cell.gameObject().handle()});
}

void RecyclingList::Trim() {
  while (int(recycled_.size()) > maxRecycled_) {
    gameObject().world().Destroy(recycled_.front().cell->gameObject());
    recycled_.erase(recycled_.begin());
  }
}

void RecyclingList::ClearActive() {
  Prune();
  std::vector<Held> old;
  old.swap(active_);
  for (const Held& h : old) Recycle(*h.cell);
}

void RecyclingList::RefreshVisible() {
  if (refreshing_) return;  // a source asking for a cell may move the list; finish this pass first
  EnsureContent();
  refreshing_ = true;
  Prune();
  float start = scrollPosition();
  float view = viewportSize();
  float end = start + view;
  // Noted before the source is asked for cells: if it moves the list meanwhile, the nested call
  // returns early, but LateUpdate sees the difference and runs another pass.
  shownPosition_ = start;
  shownViewport_ = view;
  int n = numberOfCells();
  // Rows overlapping [start, end): found by their offsets, which only grow.
  int first = int(std::upper_bound(offsets_.begin(), offsets_.end(), start) - offsets_.begin()) - 1;
  // The search gives the last row starting at or before `start`, or -1 inside the leading padding.
  // With rows of 50 at 10 and 65, a start of 62 finds row 0, which ends at 60, so the loop steps
  // on to row 1.
  first = std::max(0, first);
  while (first < n && offsets_[size_t(first)] + sizes_[size_t(first)] <= start) ++first;
  // Starting one below `first` makes an empty range need no special case: no cell is kept and none
  // requested.
  int last = first - 1;
  while (last + 1 < n && offsets_[size_t(last + 1)] < end) ++last;

  std::vector<Held> keep;
  for (const Held& h : active_) {
    int i = h.cell->dataIndex_;
    if (i >= first && i <= last && i < n) keep.push_back(h);
    else Recycle(*h.cell);
  }
  active_ = keep;
  RecyclingListDataSource* source = dataSource();
  for (int i = first; i <= last && source; ++i) {
    bool shown = std::any_of(active_.begin(), active_.end(), [&](const Held& h) { return h.cell->dataIndex_ == i; });
    if (shown) continue;
    RecyclingCell* cell = source->GetCellView(*this, i, i);
    // The row stays blank and is asked for again on the next pass.
    if (!cell) continue;
    // Place looks up the offset and size by this index, so it is set first.
    cell->dataIndex_ = i;
    cell->cellIndex_ = i;
    if (!cell->gameObject().activeSelf()) cell->gameObject().SetActive(true);
    Place(*cell);
    active_.push_back({cell, cell->gameObject().handle()});
  }
  // New rows were appended even where they precede kept ones; startDataIndex and endDataIndex rely
  // on the order.
  std::sort(active_.begin(), active_.end(), [](const Held& a, const Held& b) { return a.cell->dataIndex_ < b.cell->dataIndex_; });
  // Trimming waits until the new rows have had their pick, otherwise cells freed in this pass
  // could be destroyed just before they are needed.
  Trim();
  if (RectTransform* top = topContainer()) top->SetAsLastSibling();
  refreshing_ = false;
}

// Cells go back to the pool first, since an index may mean another row in the new data, and the
// position is set only once the new total is known. With a total of 1000 and a viewport of 400, a
// factor of 0.5 gives position 300.
void RecyclingList::ReloadData(float scrollPositionFactor) {
  EnsureContent();
  jump_.Kill();
  ClearActive();
  Recompute();
  RectTransform* c = container();
  if (c) {
    if (ScrollRect* s = scrollRect()) s->StopMovement();
    Vector2 p = c->anchoredPosition();
    float position = mathf::Clamp01(scrollPositionFactor) * scrollSize();
    if (orientation_ == ListOrientation::Vertical) p.y = position;
    else p.x = -position;
    c->SetAnchoredPosition(p);
  }
  RefreshVisible();
}

// Neither the row count nor the sizes are read again; a change in those needs ReloadData.
void RecyclingList::RefreshActiveCellViews() {
  for (RecyclingCell* cell : activeCells()) cell->RefreshCellView();
}

// scrollerOffset is a fraction of the viewport and cellOffset one of the cell, so 0.5 for both
// centres the row. A row of 100 at 500 in a viewport of 400 gives 500 - 200 + 50 = 350 before
// clamping. An empty list returns without calling onComplete.
void RecyclingList::JumpToDataIndex(int dataIndex, float scrollerOffset, float cellOffset, bool useSpacing, Ease ease,
                                    float duration, std::function<void()> onComplete) {
  int n = numberOfCells();
  if (n == 0) return;
  dataIndex = std::clamp(dataIndex, 0, n - 1);
  float cellOffsetPosition = 0;
  if (cellOffset != 0) {
    float size = GetCellSize(dataIndex);
    // Spacing on both sides of an inner row, one side of an end row.
    if (useSpacing) size += spacing_ * ((dataIndex > 0 && dataIndex < n - 1) ? 2.0f : 1.0f);
    cellOffsetPosition = size * cellOffset;
  }
  float target = GetCellOffset(dataIndex) - scrollerOffset * viewportSize() + cellOffsetPosition;
  target = std::clamp(target, 0.0f, scrollSize());
  // A jump still running would keep overwriting the new position.
  jump_.Kill();
  TweenSystem* tweens = Engine::Get().FindService<TweenSystem>();
  if (duration <= 0 || !tweens) {
    // A missing tween system also leads here; onComplete then runs before this call returns.
    SetScrollPosition(target);
    if (onComplete) onComplete();
    return;
  }
  jump_ = tweens->Number(scrollPosition(), target, duration, [this](float v) { SetScrollPosition(v); })
              .SetEase(ease)
              .SetUnscaledTime()
              .SetTarget(*this);
  if (onComplete) jump_.OnComplete(std::move(onComplete));
}

bool RecyclingList::isJumping() const { return jump_.IsPlaying(); }

void RecyclingList::Awake() {
  if (!scrollPath_.empty()) {
    Transform* t = FindRelative(transform(), scrollPath_);
    if (!t || !t->gameObject().GetComponent<ScrollRect>())
      Log::Warning("RecyclingList '" + gameObject().name() + "': no ScrollRect at '" + scrollPath_ + "'");
    // A failed lookup only warns, and scrollRect then falls back to this object's own component.
    scroll_ = t ? t->gameObject().handle() : ObjectHandle{};
  }
  EnsureContent();
}

// Returns at once while the top container lives, so each pass can call it; if that object is
// destroyed, a later call sets it up again.
void RecyclingList::EnsureContent() {
  if (topContainer()) return;
  // The scroll view may find its content after this list woke up: set up on first need.
  RectTransform* content = container();
  if (!content) return;
  ApplyContentSize();
  // A child of that name already in the content is reused before a new one is made.
  Transform* top = content->Find(kTopContainerName);
  if (!top) {
    GameObject& obj = gameObject().world().CreateObject(kTopContainerName, content, std::make_unique<RectTransform>());
    top = &obj.transform();
  }
  if (auto* rt = dynamic_cast<RectTransform*>(top)) rt->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
  top_ = top->gameObject().handle();
}

void RecyclingList::OnEnable() {
  if (ScrollRect* s = scrollRect())
    listenerId_ = s->onValueChanged().AddListener([this](Vector2) {
      // A move that the last pass already covered needs no second one.
      if (scrollPosition() != shownPosition_) RefreshVisible();
    });
}

void RecyclingList::OnDisable() {
  if (listenerId_ != 0)
    if (ScrollRect* s = scrollRect()) s->onValueChanged().RemoveListener(listenerId_);
  listenerId_ = 0;
}

// The tween's callback captures this list, so it must not outlive it.
void RecyclingList::OnDestroy() { jump_.Kill(); }

// Also catches a resized viewport and moves made during a refresh.
void RecyclingList::LateUpdate() {
  if (scrollPosition() != shownPosition_ || viewportSize() != shownViewport_) RefreshVisible();
}

bool RecyclingList::LoadFields(const Fields& f) {
  scrollPath_ = f.String("scrollRect", scrollPath_);
  ReadEnum<ListOrientation>(f, "orientation",
                            {{"Vertical", ListOrientation::Vertical}, {"Horizontal", ListOrientation::Horizontal}},
                            orientation_);
  spacing_ = f.Float("spacing", spacing_);
  paddingStart_ = f.Float("paddingStart", paddingStart_);
  paddingEnd_ = f.Float("paddingEnd", paddingEnd_);
  // With 0, surplus cells are destroyed at the end of each pass instead of being pooled.
  maxRecycled_ = std::max(0, f.Int("maxRecycledCells", maxRecycled_));
  return f.ok();
}

}  // namespace qm
