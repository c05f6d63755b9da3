/*
 * Carries messages, questions and loading-overlay calls from the services to the UI that is there
 * at that moment. Each message looks for the UI state manager first and for the linked hub second,
 * and the overlay is searched for in the world on every call. Nothing is cached or queued, so a
 * call made with no UI is lost.
 */
#include "services/service_ui.h"

#include "app/localize_manager.h"
#include "app/ui_loading.h"
#include "engine/core/engine.h"
#include "foundation/ui_hub_link.h"
#include "ui/ui_state_manager.h"

namespace qm {
namespace {

// TryGet lets this be called without an engine; callers must expect null.
UILoading* FindLoading() {
  Engine* engine = Engine::TryGet();
  return engine ? engine->world().FindObjectOfType<UILoading>(true) : nullptr;
}

}  // namespace

void ServiceUI::Send(std::string_view msg) { Send(msg, nullptr); }

void ServiceUI::Send(std::string_view msg, ParamSet params) {
  if (UIStateManager::IsValid()) {
    // Null params take the overload without parameters, which is how the one-argument Send ends up
    // here.
    if (params) UIStateManager::Send(msg, std::move(params));
    else UIStateManager::Send(msg);
    return;
  }
  if (IEventReceiver* hub = UIHubLink::Get()) hub->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
}

bool ServiceUI::AskYes(std::string_view question) {
  MessageHandle answer;
  if (UIStateManager::IsValid()) answer = UIStateManager::SendDontRemove(question, nullptr);
  else if (IEventReceiver* hub = UIHubLink::Get()) answer = hub->OnEvent(EventMessageManager::CreateMessage(question), false);
  // The type is checked before the cast, so an answer left unset or of another type counts as no.
  return answer && IsType<bool>(answer->OutParams) && Cast<bool>(answer->OutParams)->item1;
}

void ServiceUI::ToastKey(std::string_view localizeKey) { Toast(LocalizeManager::Localize(localizeKey)); }

void ServiceUI::ShowLoading(float maxSeconds, std::function<void()> onHide) {
  // Without an overlay `onHide` is dropped and never runs, so nothing essential may depend on it.
  if (UILoading* loading = FindLoading()) loading->Show(maxSeconds, std::move(onHide));
}

void ServiceUI::HideLoading() {
  if (UILoading* loading = FindLoading()) loading->Hide();
}

bool ServiceUI::IsLoadingShown() {
  UILoading* loading = FindLoading();
  return loading && loading->IsDisplay();
}

}  // namespace qm
