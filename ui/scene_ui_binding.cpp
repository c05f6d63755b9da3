/*
 * Carries the title and scene-change requests on to the UI state hub and the UI manager.
 */
#include "ui/scene_ui_binding.h"

#include "ui/title_ui.h"
#include "ui/ui_manager.h"
#include "ui/ui_state_manager.h"

namespace qm {

void UISceneBinding::EnterTitleUI() { UIStateManager::Instance().SetNextStateImmediately<TitleUI_Ready>(); }


void UISceneBinding::OnChangeScene(eSceneType type) {
  // Without a manager the change is dropped.
  if (UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr) manager->OnChangeScene(type);
}

}  // namespace qm
