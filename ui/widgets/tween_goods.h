// Counting a shown whole number up: an increase counts in half a second of
// scaled time on the counter's one reusable tween, a drop shows the new
// value at once. Keep what it returns for the counter's next change.
#pragma once

#include <functional>

#include "engine/tween/tween.h"

namespace qm::WidgetCount {

TweenOf<int> TweenGoods(TweenOf<int> tween, int startGoods, int goods, std::function<void(int)> textCallback);

}  // namespace qm::WidgetCount
