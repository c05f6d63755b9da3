/*
 * Evaluates keyframed curves as cubic Hermite segments and reads them from JSON. The constructor
 * sorts the keys by time, and Evaluate depends on that order for its binary search. ReadCurve
 * checks the keys one by one, stopping at the first error, then fills in missing tangents once the
 * neighbours are known.
 */
#include "engine/tween/curve.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/json/json.h"

namespace qm {

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) {
  // A stable sort keeps keys with equal times in the given order, which decides the value on each
  // side of a jump.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  // Equal tangents matching the slope make the cubic a straight line; two keys at the same time
  // would divide by zero, so they get slope 0.
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
  return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

AnimationCurve AnimationCurve::Constant(float value) { return AnimationCurve({{0, value, 0, 0}, {1, value, 0, 0}}); }

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0;
  // Written as a negation so that a NaN time also ends here, with the first value.
  if (!(time > keys_.front().time)) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // Finds the first key after time. The two checks above guarantee that it exists and has a key
  // before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  float dt = b.time - a.time;
  if (dt <= 0) return b.value;
  // An infinite tangent on either side makes a step: the earlier value holds until the next key's
  // time.
  if (std::isinf(a.outTangent) || std::isinf(b.inTangent)) return a.value;
  float s = (time - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1;
  float h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2;
  float h11 = s3 - s2;
  // Tangents are value per unit of time while s runs from 0 to 1, hence the factor dt. From 0 to
  // 10 over one second with both slopes 10, s = 0.25 gives 2.5.
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

// On a curve from time 2 to 6, t = 0.25 evaluates at 3; t outside 0 to 1 gets the end values.
float AnimationCurve::EvaluateNormalised(float t) const {
  return Evaluate(startTime() + (endTime() - startTime()) * t);
}

CurveReadResult ReadCurve(const JsonValue& keys) {
  CurveReadResult result;
  if (!keys.IsArray()) {
    result.error = std::string("curve keys must be an array, not ") + std::string(JsonKindName(keys.Kind()));
    return result;
  }
  auto tangent = [](const JsonValue& v, float& out) {
    if (v.IsNumber()) { out = v.AsFloat(); return true; }
    if (v.AsString() == "inf") { out = std::numeric_limits<float>::infinity(); return true; }
    if (v.AsString() == "-inf") { out = -std::numeric_limits<float>::infinity(); return true; }
    return false;
  };
  std::vector<Keyframe> out;
  std::vector<bool> explicitTangents;
  for (size_t i = 0; i < keys.Size(); ++i) {
    const JsonValue& k = keys[i];
    std::string where = "key " + std::to_string(i);
    if (!k.IsArray() || (k.Size() != 2 && k.Size() != 4) || !k[0].IsNumber() || !k[1].IsNumber()) {
      result.error = where + ": expected [time, value] or [time, value, inTangent, outTangent]";
      return result;
    }
    Keyframe key{k[0].AsFloat(), k[1].AsFloat(), 0, 0};
    if (k.Size() == 4 && (!tangent(k[2], key.inTangent) || !tangent(k[3], key.outTangent))) {
      result.error = where + ": tangents must be numbers, \"inf\" or \"-inf\"";
      return result;
    }
    // Equal times pass, since they describe a jump.
    if (!out.empty() && key.time < out.back().time) {
      result.error = where + ": time " + std::to_string(key.time) + " comes before the previous key";
      return result;
    }
    out.push_back(key);
    explicitTangents.push_back(k.Size() == 4);
  }
  for (size_t i = 0; i < out.size(); ++i) {
    if (explicitTangents[i]) continue;
    auto slope = [&](size_t a, size_t b) {
      float dt = out[b].time - out[a].time;
      return dt > 0 ? (out[b].value - out[a].value) / dt : 0.0f;
    };
    // Slopes towards the neighbours make plain keys join in straight lines: for [0,0], [1,2],
    // [3,2] the middle key gets 2 in and 0 out. An end key uses its only neighbour for both, and a
    // lone key gets 0.
    out[i].inTangent = i > 0 ? slope(i - 1, i) : (i + 1 < out.size() ? slope(i, i + 1) : 0);
    out[i].outTangent = i + 1 < out.size() ? slope(i, i + 1) : out[i].inTangent;
  }
  result.curve = AnimationCurve(std::move(out));
  result.ok = true;
  return result;
}

}  // namespace qm
