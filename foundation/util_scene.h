// Util's null-safe one-liners over scene objects: attach an object under a
// parent and reset its placement, load a template and make a live copy,
// switch objects and sub-trees on or off, find descendants by name and path,
// and the off-screen and pointer-over-UI tests. Absent input does nothing or
// answers absent or false. Pools, spawners, popups and effects place their
// objects through these.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace qm {

class ObjectTemplate;

// What the pointer functions ask of the UI: the topmost UI object under the
// pointer. The UI layer binds one; unbound, the pointer is over nothing.
class IUIPointerProbe {
 public:
  virtual ~IUIPointerProbe() = default;
  virtual GameObject* ObjectUnderPointer() const = 0;
};

namespace Util {

// Re-parents trans under parent (keeping its world placement, or its local
// values for a UI rectangle), then sets its world position and rotation and
// its local scale.
void TransformIdentity(Transform* parent, Transform* trans, Vector3 position = {},
                       Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One());
// The same re-parenting, then local position, rotation and scale.
void TransformIdentityLocal(Transform* parent, Transform* trans, Vector3 position = {},
                            Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One());
// dest takes src's local position, rotation and scale.
void CopyTransform(const Transform* src, Transform* dest);
// Under parent with its local values kept, local scale one, "(Clone)" removed from its name.
void SetInstancingObject(GameObject* object, Transform* parent);

// The template at path, or null (a missing or broken one is logged once).
const ObjectTemplate* LoadTemplate(std::string_view path);
// A live copy of the template at path, at the origin with no parent; null for
// an empty path or no template, with nothing made.
GameObject* LoadInstantiate(std::string_view path);
// The T of a live copy of the template at path; null when the path is empty,
// there is no template, or its root has no T (the copy is then removed at once).
template <class T>
T* LoadInstantiate(std::string_view path);
// A live copy of a template at the origin (or at position and rotation), no parent.
GameObject* Clone(const ObjectTemplate* original);
Transform* Clone(const ObjectTemplate* original, Vector3 position, Quaternion rotation);
// At the end of the frame, or after delay seconds of game time.
void Destroy(GameObject* object, float delay = 0);

void SetActive(GameObject* object, bool flag);
void SetActive(Component* component, bool flag);
// The parent's object; nothing without one.
void SetParentActive(GameObject* object, bool flag);
void SetParentActive(Component* component, bool flag);
// The object, then each child's sub-tree in order.
void SetActiveRecursively(GameObject* object, bool flag);
void SetLayer(GameObject* object, int layer);
// Every renderer of the object and its descendants (self first, then children
// depth first) takes renderQueue: the first one exactly, later ones shifted by
// how their queue differed from the first one's when `update` is set. A
// positive sorting order is then folded into the queue and cleared.
void SetRenderInfo(GameObject* object, int renderQueue, bool update);
// Depth first in child order; a child is tested before its own children.
Transform* FindChild(const Transform* transform, std::string_view name);
// "/Root/Panel/Button".
std::string GetPathFromObject(const GameObject* object);
// The object at such a path among the loaded scenes' roots; null when none.
GameObject* GetObjectFromPath(std::string_view path);
// pivot is child itself or one of its ancestors.
bool IsDirectLine(const Transform* child, const Transform* pivot);

// Whether the object's 2D collider box, moved by offset, lies wholly outside
// the main camera's view, whose side, top-bottom and near-far planes are
// pulled in by inner's x, y and z. False without an object, a collider or a
// camera. (Colliders are 2D in this game, so both forms read the same box.)
bool IsOutofView(const GameObject* object, Vector3 offset, Vector3 inner = Vector3::One());
bool IsOutofView2D(const GameObject* object, Vector3 offset, Vector3 inner = Vector3::One());

void BindPointerProbe(const IUIPointerProbe* probe);
// False, or null, without a bound UI.
bool IsPointerOverUIObject();
GameObject* GetPointerOverUIObject();

}  // namespace Util

namespace TransformExtensions {
inline void Identity(Transform* trans, Transform* parent, Vector3 position = {},
                     Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One()) {
  Util::TransformIdentity(parent, trans, position, rotation, scale);
}
inline void IdentityLocal(Transform* trans, Transform* parent, Vector3 position = {},
                          Quaternion rotation = Quaternion::Identity(), Vector3 scale = Vector3::One()) {
  Util::TransformIdentityLocal(parent, trans, position, rotation, scale);
}
}  // namespace TransformExtensions

namespace ExtensionMethods {
// existing when present, else a live copy from path.
template <class T>
T* CreateInstanceLoadTemplate(T* existing, std::string_view path) {
  return existing ? existing : Util::LoadInstantiate<T>(path);
}
}  // namespace ExtensionMethods

template <class T>
T* Util::LoadInstantiate(std::string_view path) {
  GameObject* copy = LoadInstantiate(path);
  if (!copy) return nullptr;
  if (T* component = copy->GetComponent<T>()) return component;
  copy->world().DestroyImmediate(*copy);
  return nullptr;
}

}  // namespace qm
