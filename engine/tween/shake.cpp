/*
 * Builds a random zig-zag of offsets once, when the tween starts, and reads it back at each eased
 * progress. Every write begins from the origin captured at startup, so offsets do not add up, and
 * the zero points at both ends bring the target back. Loops and restarts replay the same path.
 */
#include "engine/tween/shake.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace qm {

std::vector<Vector3> MakeShakePath(const ShakeSettings& s, Random& random, bool rotation) {
  int shakes = std::max(2, int(float(s.vibrato) * s.duration));
  float stray = std::clamp(s.randomness, 0.0f, 180.0f);
  std::vector<Vector3> path;
  path.reserve(size_t(shakes) + 2);
  path.push_back({});
  float angle = random.Range(0.0f, 360.0f);
  for (int i = 0; i < shakes; ++i) {
    if (i > 0) angle += 180 + random.Range(-stray, stray);  // mostly back the other way
    // With 10 shakes the factors run 1.0, 0.9 and so on down to 0.1; the closing point supplies
    // the zero.
    float fade = s.fadeOut ? float(shakes - i) / float(shakes) : 1.0f;
    float c = std::cos(angle * kDeg2Rad), sn = std::sin(angle * kDeg2Rad);
    Vector3 offset{s.strength.x * c * fade, s.strength.y * sn * fade, rotation ? s.strength.z * c * fade : 0.0f};
    if (s.snapping) offset = {std::round(offset.x), std::round(offset.y), std::round(offset.z)};
    path.push_back(offset);
  }
  path.push_back({});
  return path;
}

Vector3 SampleShakePath(const std::vector<Vector3>& path, float e) {
  if (path.empty()) return {};
  if (path.size() == 1) return path[0];
  float f = std::clamp(e, 0.0f, 1.0f) * float(path.size() - 1);
  // With 12 points and e = 1, f is 11; the cap at 10 keeps path[i + 1] in range and the blend
  // factor becomes 1.
  size_t i = std::min(size_t(f), path.size() - 2);
  return Vector3::Lerp(path[i], path[i + 1], f - float(i));
}

void ShakeTween::Startup() {
  if (rotation) {
    if (getRotation) originRotation_ = getRotation();
  } else if (getter) {
    origin_ = getter();
  }
  settings.duration = duration;
  if (random) path_ = MakeShakePath(settings, *random, rotation);
}

void ShakeTween::Apply(float e) {
  Vector3 offset = SampleShakePath(path_, e);
  if (rotation) {
    if (setRotation) setRotation(originRotation_ * Quaternion::Euler(offset));
  } else if (setter) {
    setter(origin_ + offset);
  }
}

}  // namespace qm
