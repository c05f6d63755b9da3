// How clip channels reach the properties they animate. A binder claims the
// property names it can write ("position.x", "color.a", "sprite"...); the
// transform, the active flag and sprite renderers come built in, and later
// layers (UI images) add theirs through AnimationSystem::binders().
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/core/object.h"

namespace qm {

class PropertyBinder {
 public:
  virtual ~PropertyBinder() = default;
  // A channel number >= 0 when this binder writes `property`, else -1.
  virtual int Resolve(std::string_view property) const = 0;
  // Writes one sampled value: `value` for smooth channels and on/off keys
  // (1 or 0), `text` for text keys (a sprite name).
  virtual void Write(GameObject& target, int channel, float value, std::string_view text) = 0;
};

// "position.x|y|z" (local), "scale.x|y|z" (local), "rotation.x|y|z" (local
// Euler degrees).
class TransformBinder : public PropertyBinder {
 public:
  int Resolve(std::string_view property) const override;
  void Write(GameObject& target, int channel, float value, std::string_view text) override;
};

// "active": the object's own active flag (on when the key is true).
class ActiveBinder : public PropertyBinder {
 public:
  int Resolve(std::string_view property) const override;
  void Write(GameObject& target, int channel, float value, std::string_view text) override;
};

// The binders in the order they are asked.
class PropertyBinders {
 public:
  PropertyBinders();  // with the built-in binders: transform, active flag, sprite renderer
  void Add(std::unique_ptr<PropertyBinder> binder);
  struct Found {
    PropertyBinder* binder = nullptr;
    int channel = -1;
  };
  Found Resolve(std::string_view property) const;

 private:
  std::vector<std::unique_ptr<PropertyBinder>> binders_;
};

// One clip channel tied to the object it animates.
struct ChannelBinding {
  ObjectHandle target;
  PropertyBinder* binder = nullptr;  // null: nothing to write (logged once)
  int channel = -1;
};

// Resolves every channel of `clip` under `root` (paths through Transform::Find).
std::vector<ChannelBinding> BindClip(const AnimationClip& clip, GameObject& root, const PropertyBinders& binders);

// The clip fading out during a cross-fade, mixed into the smooth channels
// both clips animate: weight 0 is entirely its value, 1 entirely the new clip's.
struct PoseBlend {
  const AnimationClip* clip = nullptr;
  float localTime = 0;
  const std::vector<int>* channelMap = nullptr;  // per channel of the new clip: index in `clip`, or -1
  float weight = 1;
};
// Writes the pose of `clip` at `localTime` (seconds into the clip).
void WritePose(World& world, const AnimationClip& clip, const std::vector<ChannelBinding>& bindings, float localTime,
               const PoseBlend* blendFrom = nullptr);
// For each channel of `to`, the channel of `from` with the same path and property, or -1.
std::vector<int> MatchChannels(const AnimationClip& from, const AnimationClip& to);

}  // namespace qm
