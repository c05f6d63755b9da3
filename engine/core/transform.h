// Position, rotation and scale of an object in its parent's space, with the
// ordered children that make the scene tree. The UI's rectangle transform
// derives from it.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace qm {

class Transform : public Component {
 public:
  Transform();
  ~Transform() override;

  // Every transform has its own id, distinct from its object's, never in 0..31.
  int GetInstanceID() const { return instanceId_; }

  Transform* parent() const { return parent_; }
  Transform& root();
  // Keeps the world placement when `worldPositionStays`, else keeps the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return int(children_.size()); }
  Transform& GetChild(int index) const { return *children_.at(size_t(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);  // clamped into range
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform& other) const;  // true for itself too
  // A child by name, or a path of names separated by '/'; null when absent.
  Transform* Find(std::string_view path) const;
  // Depth-first search of the whole subtree by name.
  Transform* FindDeep(std::string_view name) const;

  Vector3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vector3 p);
  Quaternion localRotation() const { return localRotation_; }
  void SetLocalRotation(Quaternion q);
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vector3 deg) { SetLocalRotation(Quaternion::Euler(deg)); }
  Vector3 localScale() const { return localScale_; }
  void SetLocalScale(Vector3 s);

  Vector3 position() const;
  void SetPosition(Vector3 p);
  Quaternion rotation() const;
  void SetRotation(Quaternion q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vector3 deg) { SetRotation(Quaternion::Euler(deg)); }
  Vector3 lossyScale() const;
  void SetPositionAndRotation(Vector3 p, Quaternion q);
  void Translate(Vector3 delta) { SetPosition(position() + delta); }

  Vector3 right() const { return rotation() * Vector3{1, 0, 0}; }
  Vector3 up() const { return rotation() * Vector3{0, 1, 0}; }
  Vector3 forward() const { return rotation() * Vector3{0, 0, 1}; }

  Vector3 TransformPoint(Vector3 p) const { return localToWorld().MultiplyPoint(p); }
  Vector3 InverseTransformPoint(Vector3 p) const { return worldToLocal().MultiplyPoint(p); }
  // Rotation only, no scale.
  Vector3 TransformDirection(Vector3 d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(Vector3 d) const { return Quaternion::Inverse(rotation()) * d; }
  // Rotation and scale.
  Vector3 TransformVector(Vector3 v) const { return localToWorld().MultiplyVector(v); }
  Vector3 InverseTransformVector(Vector3 v) const { return worldToLocal().MultiplyVector(v); }

  const Matrix4x4& localToWorld() const;
  Matrix4x4 worldToLocal() const { return localToWorld().InverseAffine(); }

  // Bumped on every change of this transform or an ancestor; renderers and
  // colliders compare it to skip unchanged work.
  uint32_t version() const { return version_; }
  // Systems that mirror this placement (physics) register here, so that only
  // their transforms count in World::transformChanges and join the world's
  // list of moved mirrors.
  void AddMirror() { ++mirrors_; }
  void RemoveMirror();

 protected:
  // Derived transforms (the UI rectangle) hear placement and parent changes.
  virtual void OnLocalChanged() {}

 private:
  friend class World;
  void MarkDirty();
  void DetachFromParent();

  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vector3 localPosition_;
  Quaternion localRotation_;
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 world_;
  mutable bool dirty_ = true;
  mutable uint32_t version_ = 1;
  int mirrors_ = 0;
  bool movedQueued_ = false;  // on the world's list of moved mirrors
  int instanceId_ = 0;
};

inline Transform& Component::transform() const { return owner_->transform(); }


template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (int i = 0; i < transform_->childCount(); ++i)
    if (T* t = transform_->GetChild(i).gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy_) return;
  GetComponents<T>(out);
  for (int i = 0; i < transform_->childCount(); ++i)
    transform_->GetChild(i).gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}

}  // namespace qm
