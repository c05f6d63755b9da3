// The registered instance of every manager type, kept by the running Engine so
// a new engine (every test makes one) starts with no managers. The singleton
// bases in singleton.h read and write it; nothing else should.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"

namespace qm {

class Engine;

class ManagerRegistry {
 public:
  ManagerRegistry() = default;
  ~ManagerRegistry();
  ManagerRegistry(const ManagerRegistry&) = delete;
  ManagerRegistry& operator=(const ManagerRegistry&) = delete;

  // The registry of the current engine, added on first use.
  static ManagerRegistry& Current();
  // Null when no engine runs or it has no registry yet (shutdown paths).
  static ManagerRegistry* TryCurrent();

  // A small dense number per manager type, so lookups are an index.
  template <class T>
  static size_t SlotOf() {
    static const size_t slot = NextSlot();
    return slot;
  }

  // Plain managers: owned here until Forget or engine shutdown.
  void* Plain(size_t slot) const { return slot < slots_.size() ? slots_[slot].plain : nullptr; }
  template <class T>
  T& AdoptPlain(size_t slot, std::unique_ptr<T> object) {
    T* raw = object.release();
    Adopt(slot, raw, [](void* p) { delete static_cast<T*>(p); });
    return *raw;
  }
  // Registers a plain manager someone else owns (SingletonDontCreate).
  void LinkPlain(size_t slot, void* object) { At(slot).plain = object; }
  // Unregisters the plain manager. It stays alive until shutdown, because
  // the call usually comes from inside one of its own member functions.
  void ForgetPlain(size_t slot);

  // Component managers: a weak link to a scene object's component.
  // Null when nothing is registered or the object has been destroyed.
  Component* Registered(size_t slot) const;
  void Register(size_t slot, Component& component);
  void Unregister(size_t slot);

 private:
  struct Slot {
    void* plain = nullptr;
    Component* component = nullptr;
    ObjectHandle handle;
  };
  struct Owned {
    void* object;
    void (*destroy)(void*);
  };
  static size_t NextSlot();
  Slot& At(size_t slot);
  void Adopt(size_t slot, void* object, void (*destroy)(void*));

  std::vector<Slot> slots_;
  std::vector<Owned> owned_;  // creation order; destroyed newest first
};

// The name of a class without its namespace, as "UIStateManager".
std::string BareTypeName(const std::type_info& type);

}  // namespace qm
