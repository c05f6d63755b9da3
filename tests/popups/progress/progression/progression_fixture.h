// The progression popups over the reward and offer popups' fixture: the
// shipped tables, a new profile, a scene that opens popups by the lobby's
// router table, and the progression popups registered as the game flow
// registers them. Taps go in as pointer events at a control's place.
#pragma once

#include <string>

#include <algorithm>

#include "app/backend_service.h"
#include "app/localize_manager.h"
#include "app/resource_manager.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "offer_popup_fixture.h"
#include "ui/ui_alert_popup.h"
#include "ui/ui_state_manager.h"
#include "popups/progress/progression_popups.h"
#include "services/log_manager.h"
#include "ui/widgets/widget.h"

namespace qm::progresstest {

class ProgressionTest : public offertest::OfferPopupTest {
 protected:
  ProgressionTest() { RegisterProgressionComponents(engine.Service<ComponentRegistry>()); }
  void Start(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    RegisterProgressionPopups(UIPopupRegistry::Current());
    if (!UIPopupRegistry::Current().Find("UIAlertPopupState")) UIPopupRegistry::Current().Add<UIAlertPopupState>("UIAlertPopupState");
    OfferPopupTest::Start(edits);
    // A first look at a popup asks for its help bubble over it; these tests
    // look at the popup itself, so the bubble has no popup to open.
    UIPopupRegistry::Current().Remove("UIContentsInfoPopupState");
  }
  // Sends a message to the UI hub as the game's screens do.
  void Send(std::string_view msg, ParamSet params = {}) {
    hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
  }
  template <class T>
  void Tap(const Slot<T>& control) {
    ASSERT_NE(control.get(), nullptr);
    OfferPopupTest::Tap(*control.get());
  }
  using OfferPopupTest::Tap;
  static std::string TextOf(const Slot<Label>& label) { return label ? label->text() : std::string("<no label>"); }
  template <class T>
  static bool Shown(const Slot<T>& slot) {
    return slot && slot->gameObject().activeInHierarchy();
  }
  static bool Shown(const Slot<GameObject>& object) { return object && object->activeInHierarchy(); }
  static std::string Text(std::string_view key) { return LocalizeManager::Localize(key); }
  // Analytics events from here on into `backend` (the content's settings,
  // read at the start, may have switched them off).
  void RecordEvents() {
    GlobalData::Data().IsEventLog = true;
    LogManager::SetFronts({&backend, nullptr, nullptr});
  }
  // The events sent under `name`, whatever number they carry.
  int Logged(std::string_view name) const {
    return int(std::count_if(backend.events.begin(), backend.events.end(),
                             [&](const auto& e) { return std::string_view(e.name).substr(0, name.size()) == name; }));
  }
  ~ProgressionTest() override { LogManager::SetFronts({}); }
  LocalBackendService backend;
  // The messages seen since the last Clear.
  void ClearMessages() { messages.clear(), toasts.clear(); }
};

}  // namespace qm::progresstest
