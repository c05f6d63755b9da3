// A band of light sweeping across a widget that wants attention (a button
// with something to claim). Switched on, it sweeps once, or again and again
// with a pause between sweeps when looping; switched off it is gone. Runs on
// real time and lets the pointer through.
#pragma once

#include "engine/ui/graphic.h"

namespace qm {

class UiShine : public Graphic {
 public:
  UiShine();

  bool isOn() const { return on_; }
  // On starts a sweep; off hides the band.
  void SetOn(bool on);
  // Restarts the sweep from the left edge (switching it on).
  void Play();
  bool loop() const { return loop_; }
  void SetLoop(bool loop) { loop_ = loop; }
  bool isPlaying() const { return on_ && playing_; }
  // 0..1 across the widget during a sweep.
  float progress() const { return progress_; }

  float duration() const { return duration_; }   // seconds per sweep
  void SetDuration(float s) { duration_ = std::max(0.01f, s); }
  float interval() const { return interval_; }   // seconds between looping sweeps
  void SetInterval(float s) { interval_ = std::max(0.0f, s); }

  void Draw(const UiDrawContext& context) override;

  // "on", "loop", "duration", "interval", "width" (share of the widget's width),
  // "slant" (horizontal shift of the top edge, share of the height), plus the graphic's.
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool on_ = false;
  bool loop_ = false;
  bool playing_ = false;
  float progress_ = 0;
  float wait_ = 0;
  float duration_ = 0.8f;
  float interval_ = 1.2f;
  float width_ = 0.25f;
  float slant_ = 0.35f;
};

}  // namespace qm
