// Keyframe curves with tangents: custom tween eases, shaped UI fills and the
// property curves of animation clips. Read from JSON data files.
#pragma once

#include <string>
#include <vector>

namespace qm {

class JsonValue;

// One key: the curve passes through (time, value); the tangents are slopes
// (value per second) arriving at and leaving the key.
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);  // sorted by time here

  // A straight line from (t0, v0) to (t1, v1); a flat curve when the values match.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float value);

  // Cubic Hermite between the two keys around `time`; the first or last value
  // outside the keys; 0 without keys. An infinite tangent holds the left key's
  // value until the next key (a step).
  float Evaluate(float time) const;
  // `t` in [0, 1] mapped onto [first key time, last key time]: how a curve
  // serves as a tween's ease.
  float EvaluateNormalised(float t) const;

  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  float startTime() const { return keys_.empty() ? 0 : keys_.front().time; }
  float endTime() const { return keys_.empty() ? 0 : keys_.back().time; }

 private:
  std::vector<Keyframe> keys_;
};

struct CurveReadResult {
  AnimationCurve curve;
  bool ok = false;
  std::string error;  // says what is wrong and at which key
  explicit operator bool() const { return ok; }
};

// Reads a curve written as an array of keys, each [time, value] or
// [time, value, inTangent, outTangent]. Keys of two numbers get the slopes to
// their neighbours (a piecewise straight curve); the strings "inf" / "-inf"
// stand for infinite tangents. Times must not decrease.
CurveReadResult ReadCurve(const JsonValue& keys);

}  // namespace qm
