// The claimable dot some widgets carry: a notice mark (UINoticeIcon) that
// its widget drives directly, shown while there is something to take.
#pragma once

#include "data/profile_enums.h"
#include "ui/notice_icon.h"
#include "ui/widgets/widget.h"

namespace qm {

// The on/off form.
inline void SetNotice(const Slot<UINoticeIcon>& mark, bool on) {
  if (UINoticeIcon* icon = mark.get()) icon->OnRenewal(on);
}
// The mark-type form: a dot for Notice and New.
inline void SetNotice(const Slot<UINoticeIcon>& mark, eNoticeMarkType type) {
  if (UINoticeIcon* icon = mark.get()) icon->OnRenewal(type);
}

}  // namespace qm
