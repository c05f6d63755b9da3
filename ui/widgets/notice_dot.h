// The claimable dot some widgets carry: an object of the template shown while
// there is something to take, hidden otherwise.
#pragma once

#include "data/profile_enums.h"
#include "ui/widgets/widget.h"

namespace qm {

// The on/off form.
inline void SetNotice(const Slot<GameObject>& dot, bool on) { dot.SetActive(on); }
// The mark-type form: shown for every mark but None.
inline void SetNotice(const Slot<GameObject>& dot, eNoticeMarkType mark) { dot.SetActive(mark != eNoticeMarkType::None); }

}  // namespace qm
