// The engine service that advances every Animator and ClipPlayer once per
// frame (after the frame tasks), fires their clip events and writes their
// poses. It owns the clip tables and the property binders.
//
// Events are sent only while the time scale is above 0; at time scale 0 the
// scaled clocks stand still and nothing fires (callers that animate on real
// time step the clip's time themselves and fire its events). A non-looping
// clip whose time was set past its length ends at the next pass even then.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_library.h"
#include "engine/animation/property_binding.h"
#include "engine/core/engine.h"

namespace qm {

class Animator;
class ClipPlayer;
class ComponentRegistry;

class AnimationSystem : public EngineSystem {
 public:
  AnimationSystem();  // for the current engine
  explicit AnimationSystem(Engine& engine);
  ~AnimationSystem() override;

  // The clip tables; content/clips/*.json is read at the first use (problems
  // logged once).
  ClipLibrary& library();
  // Replaces the tables (tests, tools).
  void UseLibrary(std::unique_ptr<ClipLibrary> library);
  PropertyBinders& binders() { return binders_; }

  void OnAnimate(Engine& engine) override;

  // Components join while enabled.
  void Add(Animator& animator);
  void Remove(Animator& animator);
  void Add(ClipPlayer& player);
  void Remove(ClipPlayer& player);

 private:
  template <class T>
  static void Compact(std::vector<T*>& list);

  Engine* engine_;
  std::unique_ptr<ClipLibrary> library_;
  PropertyBinders binders_;
  std::vector<Animator*> animators_;
  std::vector<ClipPlayer*> players_;
  int passing_ = 0;
  bool holes_ = false;
};

// "Animator" and "ClipPlayer", for templates.
void RegisterAnimationComponents(ComponentRegistry& registry);

}  // namespace qm
