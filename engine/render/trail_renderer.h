// A fading ribbon behind a moving object (slide trails): the object's path
// over the last `time` seconds of scaled time, widest and at its start
// colour at the object, thinning to the end width and colour at its tail.
#pragma once

#include <deque>

#include "engine/render/renderer.h"

namespace qm {

class TrailRenderer : public Renderer {
 public:
  float time() const { return time_; }  // seconds a point lives
  void SetTime(float seconds) { time_ = seconds; }
  float minVertexDistance() const { return minVertexDistance_; }
  void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
  void SetWidth(float start, float end) { startWidth_ = start; endWidth_ = end; }
  float startWidth() const { return startWidth_; }
  float endWidth() const { return endWidth_; }
  void SetColors(Color start, Color end) { startColor_ = start; endColor_ = end; }
  // While false no new points are added; the old ones still fade out.
  bool emitting() const { return emitting_; }
  void SetEmitting(bool emitting) { emitting_ = emitting; }
  void Clear() { points_.clear(); }
  // Recorded points, oldest first, not counting the live head at the object.
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int index) const;

  Bounds bounds() const override;
  void Draw(const RenderContext& context) override;

  // "time", "minVertexDistance", "startWidth", "endWidth", "startColor", "endColor", "emitting", plus the renderer's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void LateUpdate() override;
  // A pooled trail put away forgets its path, so it never draws from where it was.
  void OnDisable() override;

 private:
  struct Point {
    Vector3 position;
    double born;
  };
  double Now() const;

  std::deque<Point> points_;
  float time_ = 0.5f;
  float minVertexDistance_ = 0.1f;
  float startWidth_ = 0.3f;
  float endWidth_ = 0;
  Color startColor_ = Color::White();
  Color endColor_ = Color{1, 1, 1, 0};
  bool emitting_ = true;
};

}  // namespace qm
