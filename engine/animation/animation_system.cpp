/*
 * Steps the registered animators and clip players once per OnAnimate call, animators first, and
 * hands out the clip tables they play from. The tables are created at the first library() call
 * unless UseLibrary has set some. Both lists hold plain pointers that components add and remove
 * themselves. While a pass runs, a removal only empties its slot; the empty slots are squeezed out
 * once the outermost pass has ended.
 */
#include "engine/animation/animation_system.h"

#include <algorithm>
#include <filesystem>

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"

namespace qm {

AnimationSystem::AnimationSystem() : AnimationSystem(Engine::Get()) {}

AnimationSystem::AnimationSystem(Engine& engine) : engine_(&engine) {}

AnimationSystem::~AnimationSystem() = default;

ClipLibrary& AnimationSystem::library() {
  if (library_) return *library_;
  // Stored before the folder is looked at, so a missing folder or a failed file leaves a usable
  // library and later calls do not read the disk again.
  library_ = std::make_unique<ClipLibrary>();
  std::string content = engine_->config().contentDir.empty() ? std::string(QM_DEFAULT_CONTENT_DIR)
                                                             : engine_->config().contentDir;
  std::string folder = content + "/clips";
  if (!std::filesystem::is_directory(folder)) {
    Log::WarnOnce("clip tables folder " + folder, "clip tables: no folder " + folder + "; every clip is empty");
    return *library_;
  }
  ClipLoadResult result = library_->LoadFolder(folder);
  for (const std::string& e : result.errors) Log::WarnOnce("clip tables: " + e, "clip tables: " + e);
  return *library_;
}

// The old library is destroyed here, so references taken from library() end with this call.
// Passing null makes the next library() call load the content folder again.
void AnimationSystem::UseLibrary(std::unique_ptr<ClipLibrary> library) { library_ = std::move(library); }

void AnimationSystem::Add(Animator& animator) {
  if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end()) animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  auto it = std::find(animators_.begin(), animators_.end(), &animator);
  if (it == animators_.end()) return;
  // With A, B, C in the list and A removing itself at index 0, an erase would move B into slot 0
  // and the pass would go on with C, then read past the end.
  if (passing_ > 0) {
    *it = nullptr;
    holes_ = true;
  } else {
    animators_.erase(it);
  }
}

void AnimationSystem::Add(ClipPlayer& player) {
  if (std::find(players_.begin(), players_.end(), &player) == players_.end()) players_.push_back(&player);
}

void AnimationSystem::Remove(ClipPlayer& player) {
  auto it = std::find(players_.begin(), players_.end(), &player);
  if (it == players_.end()) return;
  if (passing_ > 0) {
    *it = nullptr;
    holes_ = true;
  } else {
    players_.erase(it);
  }
}

template <class T>
void AnimationSystem::Compact(std::vector<T*>& list) {
  std::erase(list, nullptr);
}

void AnimationSystem::OnAnimate(Engine& engine) {
  const Time& time = engine.time();
  double delta = time.deltaTime;
  // Without events the pass still runs with whatever delta there is, so a state entered while time
  // stands still gets its pose written.
  bool fireEvents = time.timeScale > 0 && delta > 0;
  ++passing_;
  // Components enabled during the pass join from the next frame.
  size_t animators = animators_.size();
  // Indexes instead of iterators, because an Add from an event receiver may reallocate the vector.
  for (size_t i = 0; i < animators; ++i)
    if (Animator* a = animators_[i]) a->Advance(delta, fireEvents);
  size_t players = players_.size();
  for (size_t i = 0; i < players; ++i)
    if (ClipPlayer* p = players_[i]) p->Advance(delta, fireEvents);
  --passing_;
  // A nested pass leaves the holes alone, since the outer one is still walking the lists by index.
  if (passing_ == 0 && holes_) {
    Compact(animators_);
    Compact(players_);
    holes_ = false;
  }
}

void RegisterAnimationComponents(ComponentRegistry& registry) {
  registry.Register<Animator>("Animator");
  registry.Register<ClipPlayer>("ClipPlayer");
}

}  // namespace qm
