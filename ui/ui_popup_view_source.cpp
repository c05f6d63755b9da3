#include "ui/ui_popup_view_source.h"

#include <string>

#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "engine/core/log.h"
#include "engine/core/ref.h"
#include "foundation/util_scene.h"

namespace qm::PopupViewSource {

UIBasePopupView<>* Take(std::string_view popupName, Transform* root) {
  UIBasePopupView<>* view = ResourceManager::Clone<UIBasePopupView<>>(PoolManager::UIPopupPool(), kPopupPath, popupName);
  if (!view) {
    Log::WarnOnce("popup view " + std::string(popupName),
                  "Popup " + std::string(popupName) + ": no view in the popup pool nor at " + std::string(kPopupPath) +
                      std::string(popupName) + "; it opens without one");
    return nullptr;
  }
  if (root) TransformExtensions::IdentityLocal(&view->transform(), root);
  return view;
}

void Give(Component& view) {
  // A view with a closing clip goes back once the clip has played; the popup
  // has already left its chain, and a view taken away meanwhile (its scene
  // unloaded) is simply gone.
  if (auto* popup = dynamic_cast<UIBasePopupView<>*>(&view)) {
    Ref<Component> held(&view);
    if (popup->PlayClose([held] {
          if (Component* still = held.Get()) ResourceManager::Destory(PoolManager::UIPopupPool(), *still);
        }))
      return;
  }
  ResourceManager::Destory(PoolManager::UIPopupPool(), view);
}

}  // namespace qm::PopupViewSource
