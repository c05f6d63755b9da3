/*
 * Places, clones, finds and switches scene objects, and answers whether they are in view or under
 * the pointer. Most functions accept null and then do nothing or answer null or false, so callers
 * can chain them: LoadInstantiate passes whatever LoadTemplate answers straight to Clone.
 * Templates and copies come from the engine's Resources service, and the pointer probe sits in an
 * engine service as well, so both belong to the running Engine.
 */
#include "foundation/util_scene.h"

#include <typeinfo>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/physics/collider_2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace qm::Util {
namespace {

// Installs the service on first use, so loading does not depend on an earlier setup step.
Resources& ResourcesOf(Engine& engine) {
  Resources* resources = engine.FindService<Resources>();
  return resources ? *resources : InstallResources(engine);
}

// A UI rectangle keeps its local layout when it moves to a new parent. The
// UI layer is built after this one, so its class is recognised by name.
bool IsRectTransform(const Transform& t) {
  // This is the mangled name that GCC and Clang give qm::RectTransform. Renaming or moving that
  // class makes the test fail without a compile error, and a class derived from it does not match,
  // since typeid names the exact type.
  static const std::string_view kRect = "N2qm13RectTransformE";
  return typeid(t).name() == kRect;
}

void Reparent(Transform* parent, Transform& trans) { trans.SetParent(parent, !IsRectTransform(trans)); }

struct PointerSlot {
  const IUIPointerProbe* probe = nullptr;
};

}  // namespace

void TransformIdentity(Transform* parent, Transform* trans, Vector3 position, Quaternion rotation, Vector3 scale) {
  if (!trans) return;
  // The parent must change first: the scale written below is relative to the new parent, while
  // position and rotation are world values.
  Reparent(parent, *trans);
  trans->SetPosition(position);
  trans->SetRotation(rotation);
  trans->SetLocalScale(scale);
}

void TransformIdentityLocal(Transform* parent, Transform* trans, Vector3 position, Quaternion rotation, Vector3 scale) {
  if (!trans) return;
  // All three values below are relative to the parent, so they mean the intended pose only once
  // the new parent is set.
  Reparent(parent, *trans);
  trans->SetLocalPosition(position);
  trans->SetLocalRotation(rotation);
  trans->SetLocalScale(scale);
}

void CopyTransform(const Transform* src, Transform* dest) {
  if (!src || !dest) return;
  dest->SetLocalPosition(src->localPosition());
  dest->SetLocalRotation(src->localRotation());
  dest->SetLocalScale(src->localScale());
}

void SetInstancingObject(GameObject* object, Transform* parent) {
  if (!object || !parent) return;
  object->transform().SetParent(parent, false);
  object->transform().SetLocalScale(Vector3::One());
  std::string name = object->name();
  // Removes every occurrence, seven characters at a time, so a copy of a copy such as
  // Sword(Clone)(Clone) becomes Sword again.
  for (size_t at; (at = name.find("(Clone)")) != std::string::npos;) name.erase(at, 7);
  object->SetName(std::move(name));
}

const ObjectTemplate* LoadTemplate(std::string_view path) {
  if (path.empty()) return nullptr;
  return ResourcesOf(Engine::Get()).LoadTemplate(std::string(path));
}

GameObject* LoadInstantiate(std::string_view path) { return Clone(LoadTemplate(path)); }

// Uses the posed overload at the origin without rotation or parent, and hands back the object
// instead of its transform.
GameObject* Clone(const ObjectTemplate* original) {
  Transform* copy = Clone(original, Vector3{}, Quaternion::Identity());
  return copy ? &copy->gameObject() : nullptr;
}

Transform* Clone(const ObjectTemplate* original, Vector3 position, Quaternion rotation) {
  if (!original) return nullptr;
  GameObject* copy = ResourcesOf(Engine::Get()).Instantiate(*original, position, rotation, nullptr);
  return copy ? &copy->transform() : nullptr;
}

void Destroy(GameObject* object, float delay) {
  // The request goes to the object's own world, not to one looked up through the engine.
  if (object) object->world().Destroy(*object, delay);
}

void SetActive(GameObject* object, bool flag) {
  if (object) object->SetActive(flag);
}
void SetActive(Component* component, bool flag) {
  if (component) component->gameObject().SetActive(flag);
}
void SetParentActive(GameObject* object, bool flag) {
  if (object && object->transform().parent()) object->transform().parent()->gameObject().SetActive(flag);
}
void SetParentActive(Component* component, bool flag) {
  if (component) SetParentActive(&component->gameObject(), flag);
}

void SetActiveRecursively(GameObject* object, bool flag) {
  if (!object) return;
  object->SetActive(flag);
  // Works on a copy of the child list, so the loop does not rely on the parent's own list staying
  // unchanged during the recursive calls.
  std::vector<Transform*> children = object->transform().children();
  for (Transform* child : children) SetActiveRecursively(&child->gameObject(), flag);
}

void SetLayer(GameObject* object, int layer) {
  if (!object) return;
  object->SetLayer(layer);
  std::vector<Transform*> children = object->transform().children();
  for (Transform* child : children) SetLayer(&child->gameObject(), layer);
}

// Searches depth first and does not test the starting transform itself. A match below the first
// child wins over a direct child that comes later.
Transform* FindChild(const Transform* transform, std::string_view name) {
  if (!transform) return nullptr;
  for (Transform* child : transform->children()) {
    if (child->gameObject().name() == name) return child;
    if (Transform* found = FindChild(child, name)) return found;
  }
  return nullptr;
}

std::string GetPathFromObject(const GameObject* object) {
  if (!object) return {};
  std::string path;
  // Walks from the object up to its root and puts each name in front, giving for example
  // /Canvas/Panel. GetObjectFromPath accepts this form.
  for (const Transform* t = &object->transform(); t; t = t->parent()) path = "/" + t->gameObject().name() + path;
  return path;
}

GameObject* GetObjectFromPath(std::string_view path) {
  if (path.empty()) return nullptr;
  if (path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  // Canvas/Panel/Icon splits into the root Canvas and the rest Panel/Icon. A path with only a root
  // name leaves rest empty, and the root itself is the answer.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  Engine& engine = Engine::Get();
  // The order decides between equal paths: the first match wins, with the active scene before the
  // survivor scene.
  const Scene* scenes[] = {engine.scenes().activeScene(), &engine.scenes().survivorScene(), nullptr};
  for (const Scene* scene : scenes)
    for (GameObject* root : engine.world().RootsOf(scene)) {
      // Only the root has to be active; an object found below it may be inactive. When a root of
      // the right name lacks the rest of the path, the search goes on to the next root.
      if (root->name() != rootName || !root->activeInHierarchy()) continue;
      if (rest.empty()) return root;
      if (Transform* found = root->transform().Find(rest)) return &found->gameObject();
    }
  return nullptr;
}

bool IsDirectLine(const Transform* child, const Transform* pivot) {
  return child && pivot && child->IsChildOf(*pivot);
}

bool IsOutofView(const GameObject* object, Vector3 offset, Vector3 inner) {
  if (!object) return false;
  const Collider2D* collider = object->GetComponent<Collider2D>();
  Camera* camera = Camera::main();
  // Without a collider or a main camera nothing can be tested, and the object counts as not out of
  // view.
  if (!collider || !camera) return false;
  Bounds bounds = collider->bounds();
  bounds.center = bounds.center + offset;
  std::array<Plane, 6> planes = camera->CalculateFrustumPlanes();
  const float scale[3] = {inner.x, inner.y, inner.z};
  for (int axis = 0; axis < 3; ++axis)
    if (scale[axis] != 1)
      for (int side = 0; side < 2; ++side) planes[size_t(axis * 2 + side)].distance *= scale[axis];
  return !Camera::TestPlanesAABB(planes, bounds);
}

// The same test under a second name; z still takes part.
bool IsOutofView2D(const GameObject* object, Vector3 offset, Vector3 inner) { return IsOutofView(object, offset, inner); }

// The slot holds a bare pointer and does not own the probe, so the probe must outlive its binding.
// Binding null ends it.
void BindPointerProbe(const IUIPointerProbe* probe) { Engine::Get().Service<PointerSlot>().probe = probe; }

GameObject* GetPointerOverUIObject() {
  Engine* engine = Engine::TryGet();
  PointerSlot* slot = engine ? engine->FindService<PointerSlot>() : nullptr;
  return slot && slot->probe ? slot->probe->ObjectUnderPointer() : nullptr;
}

bool IsPointerOverUIObject() { return GetPointerOverUIObject() != nullptr; }

}  // namespace qm::Util

namespace qm::Util {

void SetRenderInfo(GameObject* object, int renderQueue, bool update) {
  if (!object) return;
  std::vector<Renderer*> renderers;
  // Inactive children are included, so parts that are hidden now already have their queue when
  // they are shown.
  object->GetComponentsInChildren<Renderer>(renderers, /*includeInactive=*/true);
  int reference = 0;
  for (size_t i = 0; i < renderers.size(); ++i) {
    Material& material = renderers[i]->material();
    if (i == 0) {
      reference = material.renderQueue();
      material.SetRenderQueue(renderQueue);
    } else {
      material.SetRenderQueue(update ? renderQueue + (reference - material.renderQueue()) : renderQueue);
    }
    // A positive sorting order replaces the queue set just above and is then cleared, so it is not
    // applied twice: queue 3000 with order 5 ends as queue 3005 with order 0.
    if (renderers[i]->sortingOrder() > 0) {
      material.SetRenderQueue(renderQueue + renderers[i]->sortingOrder());
      renderers[i]->SetSortingOrder(0);
    }
  }
}

}  // namespace qm::Util
