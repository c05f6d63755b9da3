#include "ui/widgets/tween_goods.h"

#include "engine/core/engine.h"
#include "engine/tween/tween_system.h"

namespace qm::WidgetCount {

TweenOf<int> TweenGoods(TweenOf<int> tween, int startGoods, int goods, std::function<void(int)> textCallback) {
  if (goods < startGoods) {
    if (tween.IsActive()) tween.Pause();
    if (textCallback) textCallback(goods);
    return tween;
  }
  if (tween.IsActive()) {
    tween.Pause();
    tween.ChangeValues(startGoods, goods);
    tween.Restart();
    return tween;
  }
  return Engine::Get().Service<TweenSystem>().Count(startGoods, goods, 0.5f, std::move(textCallback)).SetAutoKill(false);
}

}  // namespace qm::WidgetCount
