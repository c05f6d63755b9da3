// Small steps the progression popups share: a text into an optional label,
// the tap that speeds an opening up and otherwise closes, the help bubble of
// a first showing, and the countdown texts of their timers.
#pragma once

#include <functional>
#include <string>

#include "app/animation_player.h"
#include "data/profile_enums.h"
#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "ui/widgets/widget.h"

namespace qm {

inline void SetLabel(const Slot<Label>& label, const std::string& text) {
  if (Label* l = label.get()) l->SetText(text);
}

// A tap on a popup body: while its opening plays it runs ten times faster,
// after it the popup closes ("ClosePopup").
void OpeningTapOrClose(AnimationPlayer* opening);

// The help bubble of `topic`, once per profile: marked shown now, and
// `open` runs one frame later unless `owner` has gone away by then.
void OpenHelpOnFirstShow(eContentsInfoType topic, GameObject& owner, std::function<void()> open);

// Sends "OpenContentsInfoPopup" with the topic and the anchor's world position.
void SendContentsInfo(eContentsInfoType topic, const GameObject* anchor);

}  // namespace qm
