// What the layout pass needs to know about one rectangle's object, found
// once and kept: its layout elements and controllers and its rectangle
// children. Layout runs every time code touches a layout, and looking these
// up by type each time cost more than the layout itself. Refreshed when the
// object's components or children change.
#pragma once

#include <cstdint>
#include <vector>

namespace qm {

class Component;
class ILayoutController;
class ILayoutElement;
class LayoutElement;
class RectTransform;
class Transform;

struct LayoutCache {
  struct Element {
    Component* component;
    ILayoutElement* element;
  };
  struct Controller {
    Component* component;
    ILayoutController* controller;
  };
  std::vector<Element> elements;
  std::vector<Controller> selfControllers;  // size fitters: run before groups
  std::vector<Controller> groups;           // layout groups
  LayoutElement* layoutElement = nullptr;
  std::vector<RectTransform*> rectChildren;  // in sibling order

  // What the lists were made from.
  size_t componentCount = SIZE_MAX;
  uint64_t lastSerial = 0;
  std::vector<Transform*> children;
};

// The rectangle's cache, refreshed first when its object changed.
const LayoutCache& LayoutCacheOf(const RectTransform& rect);

}  // namespace qm
