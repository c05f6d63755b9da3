#include "ui/widgets/widget_components.h"

#include "engine/assets/component_registry.h"
#include "ui/widgets/ui_ability.h"
#include "ui/widgets/ui_booster.h"
#include "ui/widgets/ui_emblem.h"
#include "ui/widgets/ui_icon_and_text.h"
#include "ui/widgets/ui_price.h"

namespace qm {

void RegisterWidgetComponents(ComponentRegistry& registry) {
  registry.Register<UIIconAndText>("UIIconAndText");
  registry.Register<UIPrice>("UIPrice");
  registry.Register<UIEmblem>("UIEmblem");
  registry.Register<UIBoosterBuyButton>("UIBoosterBuyButton");
  registry.Register<UIBoosterIndicator>("UIBoosterIndicator");
  registry.Register<UIAbility>("UIAbility");
}

}  // namespace qm
