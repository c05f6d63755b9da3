/*
 * Keeps the selected item and passes each change on to the living items in the order they were
 * added. The plain group only notifies; the menu group also walks its tabs left to right, giving
 * each a slice of the bar through anchors and carrying the running edge in lastAnchorX. Each menu
 * tab then changes its own icon height and name scale, while lock callbacks switch its icon and
 * lock object.
 */
#include "ui/ui_selector_group.h"

#include <algorithm>

#include "data/data.h"
#include "data/game_data.h"
#include "data/lock_contents_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"
#include "ui/lock_contents_manager.h"
#include "ui/ui_path.h"

namespace qm {

void UISelectorGroup::AddSelector(IUISelector* selector) {
  if (!selector) return;
  // A dead entry with the same address does not count as a duplicate, since a new object may reuse
  // the memory of a destroyed one.
  for (const Item& item : items_)
    if (item.selector == selector && (!item.onObject || item.object)) return;
  Item item;
  item.selector = selector;
  // Only items that are components can be tracked by a Ref. Others are listed for good, so they
  // must outlive the group.
  if (auto* component = dynamic_cast<Component*>(selector)) {
    item.object = Ref<Component>(component);
    item.onObject = true;
  }
  items_.push_back(item);
}

std::vector<IUISelector*> UISelectorGroup::selectorList() const {
  std::vector<IUISelector*> list;
  for (const Item& item : items_)
    if (!item.onObject || item.object) list.push_back(item.selector);
  return list;
}

int UISelectorGroup::Count() const { return int(selectorList().size()); }

// Compares addresses without touching selector_, which may point to a destroyed item; the answer
// is then null.
IUISelector* UISelectorGroup::GetSelector() const {
  for (IUISelector* s : selectorList())
    if (s == selector_) return s;
  return nullptr;
}

void UISelectorGroup::OnSelect(int index) {
  std::vector<IUISelector*> list = selectorList();
  if (index < 0 || index >= int(list.size())) return;
  OnSelect(list[size_t(index)]);
}

void UISelectorGroup::OnSelect(IUISelector* selector) {
  // Stored before the items hear of it, so GetSelector already gives the new item inside their
  // callbacks. The walk uses a copied list, so adding an item meanwhile does not disturb it.
  selector_ = selector;
  for (IUISelector* s : selectorList()) s->OnSelectChange(s == selector);
  if (onSelect) onSelect(selector);
}

bool UISelectorGroupMenuTab::LoadFields(const Fields& fields) {
  minAnchorXRate = fields.Float("minAnchorXRate", 1);
  foregroundPath_ = fields.String("ImageForground");
  return fields.ok();
}

void UISelectorGroupMenuTab::Awake() {
  ImageForground = BindPath<RectTransform>(*this, foregroundPath_, "ImageForground");
}

void UISelectorGroupMenuTab::OnSelect(IUISelector* selector, bool isAnimation) {
  selector_ = selector;
  // Every pass lays the bar out again from its left edge; Layout moves this on by each tab's
  // share.
  lastAnchorX = 0;
  for (IUISelector* s : selectorList()) {
    const bool selected = s == selector;
    auto* withRect = dynamic_cast<IUISelectorRectTransform*>(s);
    RectTransform* rect = withRect ? withRect->rectTransform() : nullptr;
    if (rect) Layout(*rect, selected, isAnimation);
    if (withRect)
      withRect->OnSelectChange(selected, isAnimation);
    else
      s->OnSelectChange(selected);
  }
  if (onSelect) onSelect(selector);
}

void UISelectorGroupMenuTab::Layout(RectTransform& rect, bool selected, bool isAnimation) {
  const int n = Count();
  // With 5 tabs and a rate of 0.8, w is 0.16: four tabs take 0.64 and the selected one the
  // remaining 0.36. At rate 1 all are equal.
  const float w = (1.0f / float(n)) * minAnchorXRate;
  const float share = selected ? 1 - w * float(n - 1) : w;
  const Vector2 min{lastAnchorX, 0};
  const Vector2 max{lastAnchorX + share, 1};
  RectTransform* highlight = selected ? ImageForground.Get() : nullptr;
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  if (isAnimation) {
    auto move = [&tweens](RectTransform& target, Vector2 toMin, Vector2 toMax, bool fill) {
      // Stops earlier moves once, before both new tweens start; a kill between them would cancel
      // the first.
      tweens.KillTarget(target);
      // The highlight's offsets are zeroed on each update so that it exactly fills its moving
      // anchors. Tabs keep their own offsets.
      auto keepFilled = [&target, fill] {
        if (fill) {
          target.SetOffsetMin({0, 0});
          target.SetOffsetMax({0, 0});
        }
      };
      tweens.To<Vector2>(target, [&target] { return target.anchorMin(); }, [&target](Vector2 v) { target.SetAnchorMin(v); },
                         toMin, kMoveSeconds)
          .OnUpdate(keepFilled);
      tweens.To<Vector2>(target, [&target] { return target.anchorMax(); }, [&target](Vector2 v) { target.SetAnchorMax(v); },
                         toMax, kMoveSeconds)
          .OnUpdate(keepFilled);
    };
    move(rect, min, max, false);
    if (highlight) move(*highlight, min, max, true);
  } else {
    if (highlight) {
      tweens.KillTarget(*highlight);
      highlight->SetAnchors(min, max);
      highlight->SetOffsetMin({0, 0});
      highlight->SetOffsetMax({0, 0});
    }
    // A move still running would overwrite the anchors set here.
    tweens.KillTarget(rect);
    rect.SetAnchors(min, max);
  }
  // The target edge, not the animated one, so the next tab's slice is right while this one is
  // still moving.
  lastAnchorX = max.x;
}

namespace {
constexpr const char* kTabFields[4] = {"rectIcon", "TextName", "GoLock", "TextLockLevel"};
}  // namespace

bool UIMenuTab::LoadFields(const Fields& fields) {
  for (int i = 0; i < 4; ++i) paths_[i] = fields.String(kTabFields[i]);
  LockContentsType = eLockContentsType(fields.Int("LockContentsType", int(LockContentsType)));
  return fields.ok();
}

void UIMenuTab::Awake() {
  rectIcon = BindPath<RectTransform>(*this, paths_[0], kTabFields[0]);
  TextName = BindPath<Label>(*this, paths_[1], kTabFields[1]);
  GoLock = BindPath<Transform>(*this, paths_[2], kTabFields[2]);
  TextLockLevel = BindPath<Label>(*this, paths_[3], kTabFields[3]);
  // Comes after the binds because the lock callbacks act on rectIcon and GoLock.
  AssignLockContents();
}

void UIMenuTab::Start() {
  // Content of another kind, or none, fails the cast and leaves the label's text as it is.
  const auto* lock = dynamic_cast<const LockContentsLevelData*>(Data::Game().GetLockContents(LockContentsType));
  if (lock)
    if (Label* level = TextLockLevel.Get()) level->SetText(std::to_string(Data::Game().GetLockContentsLevel(LockContentsType)));
}

void UIMenuTab::OnDestroy() {
  // The validity check keeps teardown from calling Instance() when the manager is no longer valid.
  if (LockContentsManager::IsValid()) LockContentsManager::Instance().ForgetLockContents(*this);
}

void UIMenuTab::AssignLockContents() { LockContentsManager::Instance().AssignLockContents(LockContentsType, *this); }

void UIMenuTab::OnSelectChange(bool isSelect, bool isAnimation) {
  const float height = isSelect ? kSelectedIconHeight : kIconHeight;
  const Vector3 nameScale = isSelect ? Vector3{1, 1, 1} : Vector3{0, 0, 0};
  RectTransform* icon = rectIcon.Get();
  Label* name = TextName.Get();
  TweenSystem& tweens = Engine::Get().Service<TweenSystem>();
  // Both paths need this: a tween left from the previous selection would go on writing its old
  // height or scale. The name is hidden by scaling it to zero, not by deactivating it.
  iconTween_.Kill();
  nameTween_.Kill();
  if (isAnimation) {
    if (icon)
      iconTween_ = tweens.To<float>(*icon, [icon] { return icon->size().y; },
                                    [icon](float h) { icon->SetSizeWithCurrentAnchors(RectAxis::Vertical, h); }, height,
                                    kChangeSeconds);
    if (name) nameTween_ = tweens.Scale(name->transform(), nameScale, kChangeSeconds);
  } else {
    if (icon) icon->SetSizeWithCurrentAnchors(RectAxis::Vertical, height);
    if (name) name->transform().SetLocalScale(nameScale);
  }
}

void UIMenuTab::SetLock() {
  SetShown(rectIcon, false);
  SetShown(GoLock, true);
}

void UIMenuTab::SetUnlock() {
  SetShown(rectIcon, true);
  SetShown(GoLock, false);
}

// Neither icon nor lock shows, unlike the locked and unlocked states, which show exactly one of
// them.
void UIMenuTab::OnInactive() {
  SetShown(rectIcon, false);
  SetShown(GoLock, false);
}

}  // namespace qm
