#include "foundation/manager_registry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "engine/core/engine.h"

namespace qm {

namespace {
// The last registry looked up and its engine. Every message send reads a
// manager, and the engine's service lookup hashes a type name; this makes it
// a pointer compare. A registry clears the cache when it goes, so the pair
// never outlives either.
struct LookupCache {
  const Engine* engine = nullptr;
  ManagerRegistry* registry = nullptr;
};
LookupCache gLookup;
}  // namespace

ManagerRegistry::~ManagerRegistry() {
  // Later managers may use earlier ones while they go.
  for (auto it = owned_.rbegin(); it != owned_.rend(); ++it) it->destroy(it->object);
  if (gLookup.registry == this) gLookup = {};
}

ManagerRegistry& ManagerRegistry::Current() {
  Engine& engine = Engine::Get();
  if (gLookup.engine == &engine) return *gLookup.registry;
  ManagerRegistry& registry = engine.Service<ManagerRegistry>();
  gLookup = {&engine, &registry};
  return registry;
}

ManagerRegistry* ManagerRegistry::TryCurrent() {
  Engine* engine = Engine::TryGet();
  if (!engine) return nullptr;
  if (gLookup.engine == engine) return gLookup.registry;
  ManagerRegistry* registry = engine->FindService<ManagerRegistry>();
  if (registry) gLookup = {engine, registry};
  return registry;
}

size_t ManagerRegistry::NextSlot() {
  static std::atomic<size_t> next{0};
  return next++;
}

ManagerRegistry::Slot& ManagerRegistry::At(size_t slot) {
  if (slot >= slots_.size()) slots_.resize(slot + 1);
  return slots_[slot];
}

void ManagerRegistry::Adopt(size_t slot, void* object, void (*destroy)(void*)) {
  At(slot).plain = object;
  owned_.push_back({object, destroy});
}

void ManagerRegistry::ForgetPlain(size_t slot) {
  if (slot < slots_.size()) slots_[slot].plain = nullptr;
}

Component* ManagerRegistry::Registered(size_t slot) const {
  if (slot >= slots_.size() || !slots_[slot].component) return nullptr;
  const Slot& s = slots_[slot];
  Engine* engine = Engine::TryGet();
  GameObject* object = engine ? engine->world().Resolve(s.handle) : nullptr;
  return object ? s.component : nullptr;
}

void ManagerRegistry::Register(size_t slot, Component& component) {
  Slot& s = At(slot);
  s.component = &component;
  s.handle = component.gameObject().handle();
}

void ManagerRegistry::Unregister(size_t slot) {
  if (slot < slots_.size()) {
    slots_[slot].component = nullptr;
    slots_[slot].handle = {};
  }
}

std::string BareTypeName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string full = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  // Drop namespace qualifiers outside template arguments.
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    char c = full[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < full.size() && full[i + 1] == ':') start = i + 2;
  }
  return full.substr(start);
}

}  // namespace qm
