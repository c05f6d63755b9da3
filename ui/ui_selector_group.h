// Selector groups keep one of their items selected and tell every item
// whether it is the one: the plain group for rows of simple tabs, and the
// lobby's bottom menu, whose tabs share the bar's width (the selected one
// takes most of it, its icon raised and its name shown) with a highlight
// sliding under the selected tab. Menu tabs follow the content locks.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/profile_enums.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/lock_content.h"

namespace qm {

class IUISelector {
 public:
  virtual ~IUISelector() = default;
  virtual void OnSelectChange(bool isSelect) = 0;
};

class IUISelectorRectTransform {
 public:
  virtual ~IUISelectorRectTransform() = default;
  virtual RectTransform* rectTransform() = 0;
  virtual void OnSelectChange(bool isSelect, bool isAnimation) = 0;
};

class UISelectorGroup : public Component {
 public:
  // Called with the selected item after every selection, when set.
  std::function<void(IUISelector*)> onSelect;

  // Appends the item unless it is already listed; an item on a scene object
  // is dropped from the group once that object is destroyed.
  virtual void AddSelector(IUISelector* selector);
  // An index outside the group is ignored.
  virtual void OnSelect(int index);
  virtual void OnSelect(IUISelector* selector);
  virtual IUISelector* GetSelector() const;
  int Count() const;
  // The living items in the order added.
  std::vector<IUISelector*> selectorList() const;

 protected:
  IUISelector* selector_ = nullptr;

 private:
  struct Item {
    IUISelector* selector = nullptr;
    Ref<Component> object;  // empty for items not on a scene object
    bool onObject = false;
  };
  std::vector<Item> items_;
};

class UISelectorGroupMenuTab : public UISelectorGroup {
 public:
  static constexpr float kMoveSeconds = 0.3f;
  float minAnchorXRate = 1;
  float lastAnchorX = 0;
  Ref<RectTransform> ImageForground;

  // With animation.
  void OnSelect(IUISelector* selector) override { OnSelect(selector, true); }
  using UISelectorGroup::OnSelect;
  // At once: the lobby's first selection.
  void OnSelectForce(IUISelector* selector) { OnSelect(selector, false); }
  void OnSelect(IUISelector* selector, bool isAnimation);

  // "minAnchorXRate", "ImageForground" (path).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Layout(RectTransform& rect, bool selected, bool isAnimation);
  std::string foregroundPath_;
};

class UIMenuTab : public Component, public IUISelector, public IUISelectorRectTransform, public ILockContent {
 public:
  static constexpr float kSelectedIconHeight = 160;
  static constexpr float kIconHeight = 130;
  static constexpr float kChangeSeconds = 0.15f;
  Ref<RectTransform> rectIcon;
  Ref<Label> TextName;
  Ref<Transform> GoLock;
  Ref<Label> TextLockLevel;
  eLockContentsType LockContentsType = eLockContentsType::None;

  RectTransform* rectTransform() override { return dynamic_cast<RectTransform*>(&transform()); }
  void OnSelectChange(bool isSelect, bool isAnimation) override;
  void OnSelectChange(bool isSelect) override { OnSelectChange(isSelect, true); }
  void SetLock() override;
  void SetUnlock() override;
  void OnInactive() override;
  void AssignLockContents();

  // "rectIcon", "TextName", "GoLock", "TextLockLevel" (paths), "LockContentsType" (number).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  // Writes the level that opens the tab, when its content has one.
  void Start() override;
  void OnDestroy() override;

 private:
  std::string paths_[4];
  TweenOf<float> iconTween_;
  TweenOf<Vector3> nameTween_;
};

}  // namespace qm
