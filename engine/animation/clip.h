// Animation clips as the clip tables describe them: a length, a loop flag,
// timed events and property channels. Shared by the Animator and the
// ClipPlayer, which sample them and fire their events.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/curve.h"

namespace qm {

// A named call made when a clip's time reaches `time` (seconds): delivered as
// GameObject::SendMessage(function, argument, requireReceiver).
struct ClipEvent {
  float time = 0;
  std::string function;
  std::string argument;
  bool requireReceiver = true;
};

// A key of a channel that jumps rather than blends: the active flag (value 0
// or 1) or a sprite frame (text).
struct DiscreteKey {
  float time = 0;
  float value = 0;
  std::string text;
};

// One animated property of the clip's object or of a child under it.
struct ClipChannel {
  std::string path;      // child path from the animated object, "" for itself
  std::string property;  // e.g. "position.x", "color.a", "active", "sprite"
  bool discrete = false;
  AnimationCurve curve;             // smooth channels
  std::vector<DiscreteKey> keys;    // discrete channels, by time

  float SampleValue(float time) const;
  // The text of the discrete key in force at `time` (the first key before it).
  const DiscreteKey* SampleKey(float time) const;
};

struct AnimationClip {
  std::string name;
  float length = 0;  // seconds
  bool loop = false;
  std::vector<ClipEvent> events;  // by time
  std::vector<ClipChannel> channels;
};

using ClipRef = std::shared_ptr<const AnimationClip>;

// Play times are summed frame times (double) compared with float times from
// the tables; this much short of a key time still counts as reaching it.
inline constexpr double kClipTimeSlack = 1e-6;

// Where in the clip an ever-growing play time falls: wrapped for loops,
// held at the end otherwise.
float ClipLocalTime(double time, float length, bool loop);

// Walks a clip's events as its play time grows, across loops.
class EventCursor {
 public:
  // Events before `time` count as passed; one exactly at `time` is still due.
  void Reset(const AnimationClip& clip, double time, bool loop);
  // Calls fire(event) for each event reached by `time`, in order, until fire
  // returns false (the receiver changed the playback under us).
  template <class Fire>
  void Advance(const AnimationClip& clip, double time, bool loop, Fire&& fire) {
    const size_t n = clip.events.size();
    bool cycles = loop && clip.length > 0;
    for (int guard = 0; guard < 10000; ++guard) {
      if (index_ < n) {
        double at = double(cycle_) * clip.length + clip.events[index_].time;
        if (at > time + kClipTimeSlack) return;
        if (!fire(clip.events[index_++])) return;
      } else if (cycles && double(cycle_ + 1) * clip.length <= time + kClipTimeSlack) {
        ++cycle_;
        index_ = 0;
      } else {
        return;
      }
    }
  }

 private:
  int64_t cycle_ = 0;
  size_t index_ = 0;
};

}  // namespace qm
