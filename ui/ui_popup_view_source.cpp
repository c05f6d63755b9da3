#include "ui/ui_popup_view_source.h"

#include <string>

#include "app/pool_manager.h"
#include "app/resource_manager.h"
#include "engine/core/log.h"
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

void Give(Component& view) { ResourceManager::Destory(PoolManager::UIPopupPool(), view); }

}  // namespace qm::PopupViewSource
