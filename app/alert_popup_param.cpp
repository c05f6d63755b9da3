/*
 * Looks up the title and two button texts when called, and leaves the other fields at their header
 * defaults.
 */
#include "app/alert_popup_param.h"

#include "app/localize_manager.h"

namespace qm {

AlertPopupParam AlertPopupParam::Create() {
  AlertPopupParam param;
  param.title = LocalizeManager::Localize("Localize_Common_10");
  param.yesText = LocalizeManager::Localize("Localize_Common_8");
  param.noText = LocalizeManager::Localize("Localize_Common_9");
  return param;
}

}  // namespace qm
