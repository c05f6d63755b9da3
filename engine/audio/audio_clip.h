// A sound held in memory as PCM: what sources play and the mixer reads. Clips
// are shared, immutable once made; the catalogue owns them, sources and the
// mixer keep them alive while playing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qm {

struct AudioClip {
  std::string name;
  int sampleRate = 22050;  // frames per second
  int channels = 1;        // 1 mono, 2 interleaved stereo
  std::vector<float> samples;  // -1..1
  // Stands in for a sound the catalogue lacks: silent, never mixed.
  bool placeholder = false;

  int64_t frames() const { return channels > 0 ? int64_t(samples.size()) / channels : 0; }
  // Seconds.
  double length() const { return sampleRate > 0 ? double(frames()) / sampleRate : 0; }
  // Largest absolute sample.
  float Peak() const;
};

using ClipPtr = std::shared_ptr<const AudioClip>;

}  // namespace qm
