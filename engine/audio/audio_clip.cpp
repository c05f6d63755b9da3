/*
 * Scans every sample for the largest magnitude; an empty clip gives 0.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

namespace qm {

float AudioClip::Peak() const {
  float peak = 0;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

}  // namespace qm
