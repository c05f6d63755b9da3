/*
 * Answers what a clip holds at a given time: a channel's value or key, the wrapped or held local
 * time, and the next event due. The searches are binary, so keys and events must be sorted by
 * time.
 */
#include "engine/animation/clip.h"

#include <algorithm>
#include <cmath>

namespace qm {

float ClipChannel::SampleValue(float time) const {
  if (!discrete) return curve.Evaluate(time);
  const DiscreteKey* k = SampleKey(time);
  return k ? k->value : 0;
}

const DiscreteKey* ClipChannel::SampleKey(float time) const {
  if (keys.empty()) return nullptr;
  auto it = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const DiscreteKey& k) { return t < k.time; });
  // With keys at 0 and 1 s, time 1 gives the second key and 0.9 the first. A time before the first
  // key also gives the first.
  return it == keys.begin() ? &keys.front() : &*(it - 1);
}

float ClipLocalTime(double time, float length, bool loop) {
  if (length <= 0) return 0;
  if (time <= 0) return 0;
  if (!loop) return time >= length ? length : float(time);
  return float(std::fmod(time, double(length)));
}

void EventCursor::Reset(const AnimationClip& clip, double time, bool loop) {
  double local = time;
  cycle_ = 0;
  if (loop && clip.length > 0 && time > 0) {
    // 5 s into a looping 2 s clip is cycle 2 at local time 1 s, so the search below skips events
    // before 1 s.
    cycle_ = int64_t(std::floor(time / clip.length));
    local = time - double(cycle_) * clip.length;
  }
  index_ = size_t(std::lower_bound(clip.events.begin(), clip.events.end(), local,
                                   [](const ClipEvent& e, double t) { return e.time < t; }) -
                  clip.events.begin());
}

}  // namespace qm
