// An icon with a number that can count from one value to another in a few
// visible steps (the trophies won or lost on the battle result popups).
#pragma once

#include <string>

#include "engine/core/scheduler.h"
#include "ui/widgets/widget.h"

namespace qm {

class Image;
class Label;

class UIIconAndText : public UIWidget {
 public:
  static constexpr int maxCountAnim = 15;              // most steps of a count
  static constexpr float maxAnimationDuration = 0.5f;  // seconds a count of many steps takes
  static constexpr float maxDelay = 0.2f;              // longest wait between two steps

  Slot<qm::Image> Image;
  Slot<Label> Text;
  std::string textFormat;
  float startValue = 0, addValue = 0;
  bool isPercent = false;

  // Counts from startValue to startValue + addValue in the segment given; a
  // count still running stops first, so two never write the label together.
  void Dramatic(float startValue, float addValue, std::string format, TaskSegment segment);
  void SetText(const std::string& text);
  void SetText(float value);
  void SetImage(const std::string& sprite);
  void SetIcon(const std::string& sprite) { SetImage(sprite); }
  void SetFormat(std::string format) { textFormat = std::move(format); }
  void Inits();
  void SetShow();
  void SetActivate(bool active);
  bool IsPlaying() const { return isPlaying; }
  bool isShow() const { return _isShow; }

  // Steps of a count of `add`: ceil(min(add, 15)), or |ceil(max(add, -15))| below 0.
  static int StepCount(float add);
  // Seconds between two steps of a count of n steps.
  static float StepDelay(int n);

  // "Image", "Text" (paths), "textFormat", "isPercent".
  bool LoadFields(const Fields& fields) override;

 private:
  bool _isShow = false;
  bool isPlaying = false;
  TaskHandle count_;
};

}  // namespace qm
