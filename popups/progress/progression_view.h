// Small steps the progression popups share: a text into an optional label,
// the tap that speeds an opening up and otherwise closes, the help bubble of
// a first showing, and the countdown texts of their timers.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/animation_player.h"
#include "data/profile_enums.h"
#include "engine/core/object.h"
#include "engine/ui/label.h"
#include "foundation/event_param.h"
#include "ui/ui_model.h"
#include "foundation/date_time.h"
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

// The generic popups' states hold a variant's model under the generic type:
// made once, then entered with the opener's PopupCallback when the
// parameters are exactly one.
template <class TModel, class TBase>
void EnterVariantModel(std::unique_ptr<TBase>& model, const ParamSet& params) {
  if (!model) model = std::make_unique<TModel>();
  PopupCallback callback;
  if (IsType<PopupCallback>(params)) callback = Cast<PopupCallback>(params)->item1;
  model->OnEnter(std::move(callback));
}

// Sends the analytics event `key` with `number` as its number.
void SendNumberEvent(std::string_view key, int number);

// A countdown under `key` writing `left()` (never below 0, days to seconds)
// into `label` now and every ten frames; the owner stops the key on exit.
void StartSeasonCountdown(std::string_view key, const Slot<Label>& label, std::function<TimeSpan()> left);

}  // namespace qm
