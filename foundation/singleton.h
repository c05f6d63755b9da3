// The lifetimes of the game's managers. A plain manager is constructed by its
// first Instance read (or, for SingletonDontCreate, registers itself when its
// owner constructs it); a scene manager is a component, found in the loaded
// scenes, created on demand by the "WithCreate" kinds and kept across scene
// loads by the "DontDestory" kinds. Registrations belong to the running
// Engine (see ManagerRegistry), and IsValid of a create-on-demand kind never
// creates, so senders can test a hub without making it.
#pragma once

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "foundation/manager_registry.h"

namespace qm {

template <class T>
class Singleton {
 public:
  // The registered T; the first read constructs it.
  static T& Instance() {
    ManagerRegistry& registry = ManagerRegistry::Current();
    if (void* p = registry.Plain(Slot())) return *static_cast<T*>(p);
    return registry.AdoptPlain(Slot(), std::make_unique<T>());
  }
  // Whether a T is registered; never constructs one.
  static bool IsValid() {
    ManagerRegistry* registry = ManagerRegistry::TryCurrent();
    return registry && registry->Plain(Slot());
  }
  // Forgets the registered instance; the next Instance read makes a new T.
  virtual void Clear() {
    if (ManagerRegistry* registry = ManagerRegistry::TryCurrent()) registry->ForgetPlain(Slot());
  }

 protected:
  Singleton() = default;
  virtual ~Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  static size_t Slot() { return ManagerRegistry::SlotOf<T>(); }
};

// A plain manager that is never made on demand: whoever needs it constructs
// and owns it, and the first T constructed while none is registered registers
// itself. Instance only reads the registration (null when none). A registered
// T that is destroyed takes its registration with it, so Instance never
// dangles.
template <class T>
class SingletonDontCreate {
 public:
  static T* Instance() { return static_cast<T*>(Registered()); }
  static bool IsValid() { return Registered() != nullptr; }
  // Forgets the registration; the next T constructed registers instead.
  virtual void Clear() {
    if (ManagerRegistry* registry = ManagerRegistry::TryCurrent()) registry->ForgetPlain(Slot());
  }

 protected:
  // The registry keeps this base's address: T is not yet built here, so
  // the cast to T waits until Instance is read. Outside a running engine
  // nothing registers.
  SingletonDontCreate() {
    if (!Engine::TryGet()) return;
    ManagerRegistry& registry = ManagerRegistry::Current();
    if (!registry.Plain(Slot())) registry.LinkPlain(Slot(), this);
  }
  virtual ~SingletonDontCreate() {
    ManagerRegistry* registry = ManagerRegistry::TryCurrent();
    if (registry && registry->Plain(Slot()) == this) registry->ForgetPlain(Slot());
  }
  SingletonDontCreate(const SingletonDontCreate&) = delete;
  SingletonDontCreate& operator=(const SingletonDontCreate&) = delete;

 private:
  static size_t Slot() { return ManagerRegistry::SlotOf<T>(); }
  static SingletonDontCreate* Registered() {
    ManagerRegistry* registry = ManagerRegistry::TryCurrent();
    return registry ? static_cast<SingletonDontCreate*>(registry->Plain(Slot())) : nullptr;
  }
};

// The component kinds share one body; `kCreate` makes Instance create a
// "Singleton of <T>" object when none is found, `kSurvive` keeps the
// registered object across scene loads.
template <class T, bool kCreate, bool kSurvive>
class MonoSingletonBase : public Component {
 public:
  // Searching kinds: the registered T, else the first live T in the loaded
  // scenes (registered now), else null. Creating kinds: never null.
  static decltype(auto) Instance() {
    if constexpr (kCreate) {
      return static_cast<T&>(*FindOrCreate());
    } else {
      return static_cast<T*>(Find());
    }
  }
  // Creating kinds: whether a T is registered (no search, no creation).
  // Searching kinds: whether Instance finds one (it may search and register).
  static bool IsValid() {
    if constexpr (kCreate) {
      return Registered() != nullptr;
    } else {
      return Find() != nullptr;
    }
  }
  // The registered T, or null; never searches or creates.
  static T* Registered() {
    ManagerRegistry* registry = ManagerRegistry::TryCurrent();
    return registry ? static_cast<T*>(registry->Registered(Slot())) : nullptr;
  }

 protected:
  // Derived managers extend these and call the base first.
  void Awake() override {
    ManagerRegistry& registry = ManagerRegistry::Current();
    if (!registry.Registered(Slot())) registry.Register(Slot(), static_cast<T&>(*this));
    if constexpr (kSurvive) {
      Component* kept = registry.Registered(Slot());
      Engine::Get().scenes().DontDestroyOnLoad(kept->gameObject());
    }
  }
  // Whichever T goes, the registration goes with it; the next read searches again.
  void OnDestroy() override { Forget(); }
  void OnApplicationQuit() override {
    if constexpr (kSurvive) Forget();
  }

 private:
  static size_t Slot() { return ManagerRegistry::SlotOf<T>(); }
  static void Forget() {
    if (ManagerRegistry* registry = ManagerRegistry::TryCurrent()) registry->Unregister(Slot());
  }
  static T* Find() {
    ManagerRegistry& registry = ManagerRegistry::Current();
    if (Component* c = registry.Registered(Slot())) return static_cast<T*>(c);
    T* found = Engine::Get().world().template FindObjectOfType<T>();
    if (found) registry.Register(Slot(), *found);
    return found;
  }
  static T* FindOrCreate() {
    if (T* found = Find()) return found;
    GameObject& object = Engine::Get().world().CreateObject("Singleton of " + BareTypeName(typeid(T)));
    T& created = object.AddComponent<T>();
    ManagerRegistry::Current().Register(Slot(), created);
    return &created;
  }
};

template <class T>
using MonoSingleton = MonoSingletonBase<T, false, false>;
template <class T>
using MonoSingletonDontDestory = MonoSingletonBase<T, false, true>;
template <class T>
using MonoSingletonWithCreate = MonoSingletonBase<T, true, false>;
template <class T>
using MonoSingletonWithCreateDontDestory = MonoSingletonBase<T, true, true>;

}  // namespace qm
