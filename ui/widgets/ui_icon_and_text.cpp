/*
 * Counts a number label from a start value by a given amount in at most 15 steps, run as a
 * scheduler task. Dramatic stores the values in members that the task reads at each step, which is
 * why one widget runs one count at a time.
 */
#include "ui/widgets/ui_icon_and_text.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "foundation/number_format.h"

namespace qm {

int UIIconAndText::StepCount(float add) {
  // Gains round up: 2.4 takes 3 steps and 40 takes 15. A loss of 2.4 takes 2, since ceil moves
  // -2.4 towards zero.
  if (add > 0) return int(std::ceil(std::min(add, float(maxCountAnim))));
  return int(std::abs(std::ceil(std::max(add, -float(maxCountAnim)))));
}

// 15 steps wait about 0.033 s each; 2 steps would wait 0.25 s and are capped at 0.2 s.
float UIIconAndText::StepDelay(int n) { return n <= 0 ? 0 : std::min(maxAnimationDuration / float(n), maxDelay); }

void UIIconAndText::Dramatic(float start, float add, std::string format, TaskSegment segment) {
  TaskScheduler& tasks = Engine::Get().tasks();
  // Stopped before the members change, or the old task would step with the new values.
  tasks.Stop(count_);
  textFormat = std::move(format);
  startValue = start;
  addValue = add;
  SetShow();
  isPlaying = true;
  auto step = std::make_shared<int>(0);
  Routine count;
  count.Then([this] {
    isPlaying = true;
    SetText(startValue);
    return Wait::Frame();
  });
  count.Then([this, step] {
    const int n = StepCount(addValue);
    if (*step >= n) return Wait::Next();
    ++*step;
    // The last step writes the plain sum, free of the fraction's rounding: from 100 with an add of
    // 30, step 1 gives 102 and step 15 gives 130.
    SetText(*step == n ? startValue + addValue : startValue + addValue * float(*step) / float(n));
    return Wait::Seconds(StepDelay(n)).Again();
  });
  count.Do([this] { isPlaying = false; });
  TaskOptions options;
  options.segment = segment;
  options.owner = &gameObject();
  count_ = tasks.Start(std::move(count), options);
}

void UIIconAndText::SetText(const std::string& text) {
  if (Label* label = Text.get()) label->SetText(text);
}

void UIIconAndText::SetText(float value) {
  SetText(FormatValue(value, textFormat) + (isPercent ? "%" : ""));
}

void UIIconAndText::SetImage(const std::string& sprite) {
  if (qm::Image* image = Image.get()) image->SetSprite(sprite);
}

void UIIconAndText::Inits() {
  _isShow = false;
  gameObject().SetActive(false);
}

void UIIconAndText::SetShow() {
  _isShow = true;
  gameObject().SetActive(true);
}

void UIIconAndText::SetActivate(bool active) {
  isPlaying = active;
  gameObject().SetActive(active);
}

bool UIIconAndText::LoadFields(const Fields& fields) {
  ReadSlot(fields, "Image", Image);
  ReadSlot(fields, "Text", Text);
  textFormat = fields.String("textFormat", textFormat);
  isPercent = fields.Bool("isPercent", isPercent);
  return fields.ok();
}

}  // namespace qm
