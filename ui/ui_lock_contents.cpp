/*
 * Switches the widget's whole object, so locked and inactive look the same.
 */
#include "ui/ui_lock_contents.h"

namespace qm {

void UILockContents::SetLock() { gameObject().SetActive(false); }
void UILockContents::SetUnlock() { gameObject().SetActive(true); }
void UILockContents::OnInactive() { gameObject().SetActive(false); }

}  // namespace qm
