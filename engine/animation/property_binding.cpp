/*
 * Turns clip channels into writes on game objects. BindClip resolves each channel once to an
 * object handle, a binder and a channel number, and WritePose then samples the clip and hands each
 * value to its binder. The two share the channel order: entry i of the bindings belongs to channel
 * i of the clip. For a cross-fade, MatchChannels supplies the map by which WritePose finds the old
 * clip's matching curve.
 */
#include "engine/animation/property_binding.h"

#include <string>

#include "engine/animation/sprite_binder.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace qm {
namespace {

// Channel numbers: group * 3 + axis.
enum : int { kPosition = 0, kScale = 1, kRotation = 2 };

int Axis(std::string_view suffix) {
  if (suffix == "x") return 0;
  if (suffix == "y") return 1;
  if (suffix == "z") return 2;
  return -1;
}

void SetAxis(Vector3& v, int axis, float value) {
  (axis == 0 ? v.x : axis == 1 ? v.y : v.z) = value;
}

}  // namespace

int TransformBinder::Resolve(std::string_view property) const {
  // Splits at the first dot, so "position.x.y" leaves the suffix "x.y", which is no axis and is
  // refused.
  size_t dot = property.find('.');
  if (dot == std::string_view::npos) return -1;
  std::string_view group = property.substr(0, dot);
  int axis = Axis(property.substr(dot + 1));
  if (axis < 0) return -1;
  if (group == "position") return kPosition * 3 + axis;
  // "scale.y" gives 1 * 3 + 1 = 4, which Write takes apart again as 4 / 3 = 1 (scale) and 4 % 3 =
  // 1 (y).
  if (group == "scale") return kScale * 3 + axis;
  if (group == "rotation") return kRotation * 3 + axis;
  return -1;
}

void TransformBinder::Write(GameObject& target, int channel, float value, std::string_view) {
  Transform& t = target.transform();
  int axis = channel % 3;
  switch (channel / 3) {
    case kPosition: {
      // Each channel carries one axis, so the vector is read, changed and written back to keep the
      // other two.
      Vector3 p = t.localPosition();
      SetAxis(p, axis, value);
      t.SetLocalPosition(p);
      break;
    }
    case kScale: {
      Vector3 s = t.localScale();
      SetAxis(s, axis, value);
      t.SetLocalScale(s);
      break;
    }
    case kRotation: {
      Vector3 e = t.localEulerAngles();
      SetAxis(e, axis, value);
      t.SetLocalEulerAngles(e);
      break;
    }
  }
}

int ActiveBinder::Resolve(std::string_view property) const { return property == "active" ? 0 : -1; }

void ActiveBinder::Write(GameObject& target, int, float value, std::string_view) {
  bool active = value > 0.5f;
  // Poses are written again and again, so SetActive is called only on a real change.
  if (target.activeSelf() != active) target.SetActive(active);
}

PropertyBinders::PropertyBinders() {
  Add(std::make_unique<TransformBinder>());
  Add(std::make_unique<ActiveBinder>());
  Add(std::make_unique<SpriteBinder>());
}

void PropertyBinders::Add(std::unique_ptr<PropertyBinder> binder) { binders_.push_back(std::move(binder)); }

PropertyBinders::Found PropertyBinders::Resolve(std::string_view property) const {
  for (const auto& b : binders_) {
    int channel = b->Resolve(property);
    // The first binder to claim a property wins, so one added later cannot take over a name the
    // built-in binders know.
    if (channel >= 0) return {b.get(), channel};
  }
  return {};
}

std::vector<ChannelBinding> BindClip(const AnimationClip& clip, GameObject& root, const PropertyBinders& binders) {
  std::vector<ChannelBinding> out;
  out.reserve(clip.channels.size());
  for (const ClipChannel& ch : clip.channels) {
    ChannelBinding b;
    Transform* t = ch.path.empty() ? &root.transform() : root.transform().Find(ch.path);
    PropertyBinders::Found found = binders.Resolve(ch.property);
    if (!t) {
      Log::WarnOnce("clip binding path " + clip.name + "/" + ch.path + "@" + root.name(),
                    "clip '" + clip.name + "': '" + root.name() + "' has no child '" + ch.path + "' to animate");
    } else if (!found.binder) {
      Log::WarnOnce("clip binding property " + clip.name + "/" + ch.property,
                    "clip '" + clip.name + "': no component can animate property '" + ch.property + "'");
    } else {
      // A handle and not a pointer: WritePose resolves it on every write and skips the channel
      // when the object is gone.
      b.target = t->gameObject().handle();
      b.binder = found.binder;
      b.channel = found.channel;
    }
    // Unresolved channels are pushed too, with a null binder, to keep the indices in step with the
    // clip's channels.
    out.push_back(b);
  }
  return out;
}

std::vector<int> MatchChannels(const AnimationClip& from, const AnimationClip& to) {
  // With `to` animating position.x and color.a, and `from` only color.a on the same path, the map
  // is {-1, 0}.
  std::vector<int> map(to.channels.size(), -1);
  for (size_t i = 0; i < to.channels.size(); ++i)
    for (size_t j = 0; j < from.channels.size(); ++j)
      if (from.channels[j].path == to.channels[i].path && from.channels[j].property == to.channels[i].property) {
        map[i] = int(j);
        break;
      }
  return map;
}

void WritePose(World& world, const AnimationClip& clip, const std::vector<ChannelBinding>& bindings, float localTime,
               const PoseBlend* blendFrom) {
  size_t n = std::min(clip.channels.size(), bindings.size());
  for (size_t i = 0; i < n; ++i) {
    const ChannelBinding& b = bindings[i];
    if (!b.binder) continue;
    GameObject* target = world.Resolve(b.target);
    if (!target) continue;
    const ClipChannel& ch = clip.channels[i];
    if (ch.discrete) {
      const DiscreteKey* key = ch.SampleKey(localTime);
      if (key) b.binder->Write(*target, b.channel, key->value, key->text);
      continue;
    }
    float value = ch.curve.Evaluate(localTime);
    if (blendFrom && blendFrom->clip && blendFrom->channelMap && i < blendFrom->channelMap->size()) {
      int j = (*blendFrom->channelMap)[i];
      // A channel the old clip lacks, or holds as discrete keys, takes the new value in full at
      // once.
      if (j >= 0 && !blendFrom->clip->channels[size_t(j)].discrete) {
        float old = blendFrom->clip->channels[size_t(j)].curve.Evaluate(blendFrom->localTime);
        // An old value of 10 and a new one of 20 at weight 0.25 give 10 + 10 * 0.25 = 12.5.
        value = old + (value - old) * blendFrom->weight;
      }
    }
    b.binder->Write(*target, b.channel, value, {});
  }
}

}  // namespace qm
