// Small hand-made clips for audio tests: a constant level makes gains readable
// straight off the mixed output, a ramp makes positions readable.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"

namespace qm::test {

// `seconds` long at `rate`, every sample `level`.
inline ClipPtr LevelClip(double seconds, float level = 0.5f, int rate = 1000, std::string name = "level") {
  auto clip = std::make_shared<AudioClip>();
  clip->name = std::move(name);
  clip->sampleRate = rate;
  clip->samples.assign(size_t(seconds * rate + 0.5), level);
  return clip;
}

// Sample i holds i / frames: the output tells which frame was read.
inline ClipPtr RampClip(int frames, int rate = 1000) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "ramp";
  clip->sampleRate = rate;
  for (int i = 0; i < frames; ++i) clip->samples.push_back(float(i) / float(frames));
  return clip;
}

}  // namespace qm::test
