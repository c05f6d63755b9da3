/*
 * Holds one tween handle per transform in an engine service, keyed by the transform's instance id.
 * Store writes an entry, after sweeping out those of destroyed objects when the table is large
 * enough; the queries read through Entry, which gives an empty handle when there is no engine,
 * registry or entry.
 */
#include "foundation/tween_util.h"

#include <unordered_map>

#include "engine/core/engine.h"

namespace qm::TweenUtil::detail {

struct Registered {
  ObjectHandle object;  // the transform's object: the entry goes when it does
  Tween tween;
};

struct TweenRegistry {
  std::unordered_map<int, Registered> entries;  // by transform instance id
  size_t sweepAt = 64;

  // Drops entries of destroyed objects, whenever the table has doubled.
  void Sweep(const World& world) {
    if (entries.size() < sweepAt) return;
    std::erase_if(entries, [&](const auto& e) { return !world.Resolve(e.second.object); });
    // Sweeping again only at twice the survivors spreads the cost of the full scan over many
    // stores: 50 survivors set the next sweep at 100 entries, 10 leave it at the floor of 64.
    sweepAt = std::max<size_t>(64, entries.size() * 2);
  }
};

namespace {

TweenRegistry* Find() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->FindService<TweenRegistry>() : nullptr;
}

}  // namespace

Tween Entry(const Transform& transform) {
  TweenRegistry* registry = Find();
  if (!registry) return {};
  auto it = registry->entries.find(transform.GetInstanceID());
  if (it == registry->entries.end()) return {};
  return it->second.tween;
}

void Store(const Transform& transform, Tween tween) {
  Engine& engine = Engine::Get();
  TweenRegistry& registry = engine.Service<TweenRegistry>();
  registry.Sweep(engine.world());
  // Overwrites any earlier entry of this transform without killing its tween; Obtain does that
  // beforehand.
  registry.entries[transform.GetInstanceID()] = {transform.gameObject().handle(), tween};
}

void Forget(const Transform& transform) {
  if (TweenRegistry* registry = Find()) registry->entries.erase(transform.GetInstanceID());
}

}  // namespace qm::TweenUtil::detail

namespace qm::TweenUtil {

Tween GetTween(const Transform& transform) {
  Tween tween = detail::Entry(transform);
  // An entry can outlast its tween, so an inactive one is reported as an empty handle.
  return tween.IsActive() ? tween : Tween();
}

bool IsTween(const Transform& transform) { return detail::Entry(transform).IsActive(); }

bool IsPlaying(const Transform& transform) {
  Tween tween = detail::Entry(transform);
  return tween.IsActive() && (tween.IsPlaying() || tween.IsBackwards());
}

void Pause(const Transform& transform) { detail::Entry(transform).Pause(); }

void Kill(const Transform& transform) {
  // Must come before Forget, since the tween is reached through its entry.
  detail::Entry(transform).Kill(false);
  detail::Forget(transform);
}

size_t RegisteredCount() {
  Engine* engine = Engine::TryGet();
  auto* registry = engine ? engine->FindService<detail::TweenRegistry>() : nullptr;
  return registry ? registry->entries.size() : 0;
}

}  // namespace qm::TweenUtil
