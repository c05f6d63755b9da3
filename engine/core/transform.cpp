/*
 * Keeps each object's local placement and its place in the tree, and derives world placement from
 * them on demand. The setters store local values and call MarkDirty, which invalidates the cached
 * matrices of the whole subtree; localToWorld rebuilds a matrix when it is next asked for.
 * World-space setters convert into the parent's space and go through the local ones. Transforms
 * with mirrors also enter the world's list of moved mirrors, which they must leave before they are
 * freed.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <cstring>

#include "engine/core/world.h"

namespace qm {

Transform::Transform() = default;
Transform::~Transform() {
  if (movedQueued_ && owner_) owner_->world().ForgetMovedMirror(*this);
}

void Transform::RemoveMirror() {
  mirrors_ = mirrors_ > 0 ? mirrors_ - 1 : 0;
  if (mirrors_ == 0 && movedQueued_ && owner_) owner_->world().ForgetMovedMirror(*this);
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_) t = t->parent_;
  return *t;
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  // The erase relies on this transform being in its parent's list: parent_ and children_ must
  // change together.
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  parent_ = nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(*this)) return;  // would make a cycle
  // World placement and scene are read while the old parent is still linked, because detaching
  // changes what these calls see.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  World& world = gameObject().world();
  Scene* oldScene = gameObject().scene();
  DetachFromParent();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(this);
    // Only a root holds a scene pointer; under a parent it is null.
    gameObject().scene_ = nullptr;
  } else {
    gameObject().scene_ = oldScene;
  }
  if (worldPositionStays) {
    Quaternion parentRot = parent ? parent->rotation() : Quaternion::Identity();
    Vector3 parentScale = parent ? parent->lossyScale() : Vector3::One();
    localRotation_ = Quaternion::Inverse(parentRot) * worldRot;
    // A world scale of 6 under a parent scale of 2 becomes a local 3. Where the parent's scale is
    // about zero, the world value is kept undivided.
    auto safeDiv = [](float a, float b) { return std::fabs(b) > kEpsilon ? a / b : a; };
    localScale_ = {safeDiv(worldScale.x, parentScale.x), safeDiv(worldScale.y, parentScale.y),
                   safeDiv(worldScale.z, parentScale.z)};
    localPosition_ = parent ? parent->InverseTransformPoint(worldPos) : worldPos;
  }
  // Needed even when the local values stay the same, since the new parent changes the world
  // matrix.
  MarkDirty();
  OnLocalChanged();
  GameObject& obj = gameObject();
  // An object still being built gets no hooks here; World::FinishConstruction settles its active
  // state later.
  if (!obj.constructing_) {
    world.UpdateActive(obj, parent ? parent->gameObject().activeInHierarchy() : true);
    for (auto& c : obj.components_)
      if (!c->destroyed_) c->OnTransformParentChanged();
  }
}

int Transform::GetSiblingIndex() const {
  if (!parent_) {
    return 0;
  }
  auto& siblings = parent_->children_;
  return int(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::find(siblings.begin(), siblings.end(), this));
  // Clamped after the removal, so the size is a valid index and means the end. With A, B, C,
  // moving A to 5 clamps to 2 and gives B, C, A.
  index = std::clamp(index, 0, int(siblings.size()));
  siblings.insert(siblings.begin() + index, this);
  OnLocalChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(int(parent_->children_.size()));
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == &other) return true;
  return false;
}

// Walks one name at a time and takes the first child that matches, without backtracking: if two
// children are called a and only the second has a child b, "a/b" gives null. An empty path gives
// this transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (Transform* child : current->children_)
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(current);
}

Transform* Transform::FindDeep(std::string_view name) const {
  for (Transform* child : children_) {
    if (child->gameObject().name() == name) return child;
    if (Transform* t = child->FindDeep(name)) return t;
  }
  return nullptr;
}

// Units and their views are placed every step, mostly where they already
// stand: a bit-identical value leaves every derived placement as it was, so
// the transform and its subtree are not marked changed for it.
namespace {
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

void Transform::SetLocalPosition(Vector3 p) {
  if (!SameBits(localPosition_, p)) {
    localPosition_ = p;
    MarkDirty();
  }
  OnLocalChanged();
}

void Transform::SetLocalRotation(Quaternion q) {
  if (!SameBits(localRotation_, q)) {
    localRotation_ = q;
    MarkDirty();
  }
  OnLocalChanged();
}

void Transform::SetLocalScale(Vector3 s) {
  if (!SameBits(localScale_, s)) {
    localScale_ = s;
    MarkDirty();
  }
  OnLocalChanged();
}

Vector3 Transform::position() const {
  const Matrix4x4& m = localToWorld();
  return {m.m[12], m.m[13], m.m[14]};
}

void Transform::SetPosition(Vector3 p) {
  SetLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  // Ancestors multiply from the left, giving root * ... * parent * local.
  for (const Transform* t = parent_; t; t = t->parent_) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quaternion q) {
  SetLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  // A plain product per axis, so skew from a rotated parent with uneven scale does not show in it.
  for (const Transform* t = parent_; t; t = t->parent_) s = Vector3::Scale(s, t->localScale_);
  return s;
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
  SetRotation(q);
  SetPosition(p);
}

// A clean transform can return its cache without looking at its ancestors, because a change to any
// of them marks the whole subtree dirty. Rebuilding recurses upwards and cleans the dirty
// ancestors on the way.
const Matrix4x4& Transform::localToWorld() const {
  if (dirty_) {
    Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

void Transform::MarkDirty() {
  dirty_ = true;
  ++version_;
  if (owner_ && mirrors_ > 0) {
    World& world = owner_->world();
    ++world.transformChanges_;
    // The flag keeps a transform on the list once, however often it moves before TakeMovedMirrors
    // clears it.
    if (!movedQueued_) {
      movedQueued_ = true;
      world.movedMirrors_.push_back(this);
    }
  }
  // Does not stop at children that are already dirty: their versions must still rise, and mirrored
  // ones must still be counted and queued.
  for (Transform* child : children_) child->MarkDirty();
}

}  // namespace qm
