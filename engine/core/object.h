// Scene objects and their components: the object model every engine layer and
// the whole game build on. Objects live in the World; users reach them across
// frames through weak handles (Ref), never through stored raw pointers.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace qm {

class GameObject;
class Transform;
class World;
class Fields;
class Scene;

// Identifies one object slot and the life that occupies it. `spawn` counts pool
// reuses, so a handle taken before a despawn reads as empty afterwards.
// `world` names the World that made it (0 for an empty handle): a handle is
// only ever resolved in its own world.
struct ObjectHandle {
  uint32_t index = UINT32_MAX;
  uint32_t generation = 0;
  uint32_t spawn = 0;
  uint32_t world = 0;
  bool operator==(const ObjectHandle&) const = default;
};

// Base of every component. The hooks follow the usual order: Awake at creation
// (or at the first activation of an object created inactive), OnEnable, Start
// before the first Update, Update / FixedUpdate / LateUpdate each frame while
// active and enabled, OnDisable, OnDestroy.
class Component {
 public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;

  // Components that can be switched off by themselves (the engine's Behaviour).
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Called by templates to load the component's fields; report problems through
  // `fields.Error` and return false to reject the template.
  virtual bool LoadFields(const Fields& fields) { return true; }

  // A named message sent to the object's components (animation events, SendMessage).
  // Return true when this component handled `function`.
  virtual bool ReceiveMessage(std::string_view function, std::string_view argument) { return false; }

  uint64_t serial() const { return serial_; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty per-frame hooks mark their component, so the world's passes
  // stop calling a hook the component's class never overrides. An override
  // therefore never calls Component's own version.
  virtual void Update() { idleHooks_ |= kIdleUpdate; }
  virtual void FixedUpdate() { idleHooks_ |= kIdleFixedUpdate; }
  virtual void LateUpdate() { idleHooks_ |= kIdleLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationFocus(bool focused) {}
  virtual void OnApplicationQuit() {}
  // The object's parent changed (after the change).
  virtual void OnTransformParentChanged() {}

 private:
  friend class GameObject;
  friend class World;
  friend class Transform;
  GameObject* owner_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable ran without a matching OnDisable
  bool destroyed_ = false;
  bool destroyQueued_ = false;
  bool startQueued_ = false;
  int32_t liveIndex_ = -1;  // position in the World's list of components
  // Position in the World's list of each per-frame pass (fixed update, update,
  // late update); -1 once the component is known to leave that hook empty.
  int32_t passIndex_[3] = {-1, -1, -1};
  static constexpr uint8_t kIdleUpdate = 1, kIdleFixedUpdate = 2, kIdleLateUpdate = 4;
  uint8_t idleHooks_ = 0;  // per-frame hooks found not overridden
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  // 0..31; see LayerTable for names. Listeners (physics colliders) hear changes.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Never in 0..31, so castles may use layer numbers as ids without clashing.
  int GetInstanceID() const { return instanceId_; }
  ObjectHandle handle() const { return handle_; }
  World& world() const { return *world_; }
  Transform& transform() const { return *transform_; }
  Scene* scene() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  // First component that is a T (exact or derived); null when none. The
  // answer is kept per type until the object's components change, since a
  // battle asks the same objects the same questions every frame.
  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const Lookup& l : lookups_)
      if (l.type == type) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) {
          found = t;
          break;
        }
    lookups_.push_back({type, found});
    return found;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_)
      if (!c->destroyed_)
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  // Self first, then children depth first. Inactive objects only when asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
  // Self first, then each parent up to the root.
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // Sends `function` to every component; logs an error when `requireReceiver`
  // is set and none handled it. Returns whether any component handled it.
  bool SendMessage(std::string_view function, std::string_view argument = {}, bool requireReceiver = true);

  // Whether `component` is one of this object's live components, not already
  // due for removal at the end of the frame.
  bool Owns(const Component* component) const {
    for (const auto& c : components_)
      if (c.get() == component) return !c->destroyed_ && !c->destroyQueued_;
    return false;
  }

  // Pools call this on every spawn and return, so handles taken before read
  // as empty.
  void BumpSpawn();
  bool IsDestroying() const { return destroying_; }

 private:
  friend class World;
  friend class Component;
  friend class Transform;
  GameObject(World& world, std::string name);
  Component& Attach(std::unique_ptr<Component> component);
  void RemoveDestroyedComponents();
  // Called whenever a component comes or is marked destroyed.
  void ForgetLookups() const { lookups_.clear(); }

  // One answer of GetComponent: the type asked and the T* found (or null).
  struct Lookup {
    const std::type_info* type;
    void* found;
  };

  World* world_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  int instanceId_ = 0;
  ObjectHandle handle_;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  mutable std::vector<Lookup> lookups_;
  Scene* scene_ = nullptr;  // the scene of a root object; children follow their root
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  bool constructing_ = false;
  int hookDepth_ = 0;  // hooks of this object's components now running
};

}  // namespace qm

// Templates that walk the tree need Transform: they live at the end of transform.h.
