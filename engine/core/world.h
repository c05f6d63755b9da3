// Owner of every live object and the driver of their per-frame hooks. Creation
// and destruction during an update pass are safe: new components join the
// passes of the next frame, destruction happens at the end of the frame.
#pragma once

#include <functional>
#include <unordered_map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"

namespace qm {

class Scene;

class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // A new active object at the origin, in the active scene (or under `parent`).
  // A custom transform type (the UI rectangle) may be given.
  GameObject& CreateObject(std::string name, Transform* parent = nullptr,
                           std::unique_ptr<Transform> transform = nullptr);
  // A named object carrying a new T.
  template <class T>
  T& CreateWithComponent(std::string name) {
    GameObject& obj = CreateObject(std::move(name));
    return obj.AddComponent<T>();
  }

  // Builds an object tree without running hooks, then `FinishConstruction`
  // runs Awake and OnEnable over it (templates use this pair).
  GameObject& BeginConstruction(std::string name, Transform* parent, std::unique_ptr<Transform> transform = nullptr);
  void FinishConstruction(GameObject& root);

  // Destroyed at the end of the frame, or after `delaySeconds` of scaled time.
  void Destroy(GameObject& object, double delaySeconds = 0);
  void Destroy(Component& component);
  // At once: hooks run now. Forbidden on an object (or the parent of one)
  // whose hook is running: a programmer error, which a release build turns
  // into Destroy (at the end of the frame).
  void DestroyImmediate(GameObject& object);

  // The live object for a handle, or null once destroyed or respawned. A
  // handle of another world is a programmer error (null in a release build).
  GameObject* Resolve(ObjectHandle handle) const {
    // Inline: battle code resolves its references many times a step.
    if (handle.world == id_ && handle.index < slots_.size()) {
      const Slot& slot = slots_[handle.index];
      GameObject* object = slot.object.get();
      return object && slot.generation == handle.generation && object->handle_.spawn == handle.spawn ? object
                                                                                                    : nullptr;
    }
    return ResolveElsewhere(handle);
  }
  uint32_t id() const { return id_; }
  GameObject* FindByInstanceId(int id) const;

  // Grows whenever a mirrored transform of this world (Transform::AddMirror)
  // or an ancestor of it changes; systems that mirror placements skip their
  // walk while it stands still, however much else moves.
  uint64_t transformChanges() const { return transformChanges_; }
  // Hands over the mirrored transforms that changed (or whose ancestor did)
  // since the last call, each once, so the one mirroring system resyncs
  // only what moved. `out` is emptied first; its storage is kept.
  void TakeMovedMirrors(std::vector<Transform*>& out);

  // The first live, active component of type T in creation order; null when none.
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    // Slots are reused, so the oldest object is the one with the lowest id.
    T* best = nullptr;
    int bestId = 0;
    for (const auto& slot : slots_)
      if (slot.object && !slot.object->destroying_ && (includeInactive || slot.object->activeInHierarchy_))
        if (T* t = slot.object->template GetComponent<T>(); t && (!best || slot.object->instanceId_ < bestId)) {
          best = t;
          bestId = slot.object->instanceId_;
        }
    return best;
  }
  GameObject* FindByName(std::string_view name) const;  // active objects only
  size_t liveObjectCount() const { return liveCount_; }

  // Frame passes, called by the Engine in its fixed order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  // Destroys what is due: delayed destructions whose time (scaled) has come,
  // then everything marked this frame.
  void RunDestructions(double scaledTime);
  void BroadcastFocus(bool focused);
  void BroadcastQuit();
  // Destroys every object (engine shutdown).
  void Clear();

  // Listeners hear objects leaving the active hierarchy (deactivated or being
  // destroyed), so frame tasks owned by them can end.
  using ObjectListener = std::function<void(const GameObject&, bool destroyed)>;
  void SetDeactivationListener(ObjectListener listener) { deactivationListener_ = std::move(listener); }
  // Layer changes (physics colliders follow their object's layer).
  using LayerListener = std::function<void(GameObject&, int oldLayer)>;
  int AddLayerListener(LayerListener listener);
  void RemoveLayerListener(int id);

  // The scene new root objects join; set by the scene manager.
  void SetActiveSceneForNewObjects(Scene* scene) { newObjectScene_ = scene; }
  Scene* activeSceneForNewObjects() const { return newObjectScene_; }
  void MoveToScene(GameObject& root, Scene* scene);
  // Every live root object of a scene, in creation order.
  std::vector<GameObject*> RootsOf(const Scene* scene) const;
  double currentScaledTime = 0;  // kept by the Engine for delayed destruction

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  struct HookScope;
  struct Slot {
    std::unique_ptr<GameObject> object;
    uint32_t generation = 1;
  };

  // Resolve for a handle out of range, empty or of another world.
  GameObject* ResolveElsewhere(ObjectHandle handle) const;
  GameObject& Allocate(std::string name, std::unique_ptr<Transform> transform);
  void Register(Component& component);
  void OnComponentAttached(Component& component);
  void UpdateActive(GameObject& object, bool parentActive);
  void ActivateHooks(GameObject& object);
  void DeactivateHooks(GameObject& object, bool destroying);
  void CallEnable(Component& c);
  void CallDisable(Component& c);
  void DestroyNow(GameObject& object);
  void NotifyLayer(GameObject& object, int oldLayer);
  // Takes a removed component off live_ and the pass lists.
  void Unlist(Component& component);
  void CompactLive();
  void ForgetMovedMirror(Transform& transform);

  // Before the slots, so it outlives the transforms the slots destroy.
  std::vector<Transform*> movedMirrors_;
  std::vector<Slot> slots_;
  uint32_t id_ = 0;
  uint64_t transformChanges_ = 0;
  std::vector<uint32_t> freeSlots_;
  std::vector<Component*> live_;  // every component in creation order; null holes during passes
  // Per pass (fixed update, update, late update), the components that may
  // have work in it, in creation order: one leaves a pass's list the first
  // time it is found to leave that hook empty, so a pass walks only those
  // with work. Null holes during passes, like live_.
  std::vector<Component*> passes_[3];
  std::unordered_map<int, uint32_t> byInstanceId_;
  std::vector<Component*> startQueue_;
  std::vector<Component*> starting_;  // the start queue being walked
  std::vector<Component*> removing_;  // component removals being walked
  std::vector<ObjectHandle> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  struct Delayed {
    ObjectHandle handle;
    double time;
  };
  std::vector<Delayed> delayed_;
  ObjectListener deactivationListener_;
  std::vector<std::pair<int, LayerListener>> layerListeners_;
  int nextListenerId_ = 1;
  Scene* newObjectScene_ = nullptr;
  size_t liveCount_ = 0;
  int passDepth_ = 0;
  bool liveHasHoles_ = false;
  int nextInstanceId_ = 1000;
  uint64_t nextSerial_ = 1;
};

}  // namespace qm
