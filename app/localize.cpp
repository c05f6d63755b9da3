/*
 * Keeps a label's text in step with its key and the current language. OnEnable subscribes to the
 * language change and refreshes, Refresh looks the text up and passes it to the sink, and
 * OnDisable unsubscribes.
 */
#include "app/localize.h"

#include "app/localize_manager.h"
#include "engine/assets/fields.h"

namespace qm {

void Localize::SetKey(std::string key) {
  key_ = std::move(key);
  // An inactive label only stores the key; OnEnable shows it later.
  if (isActiveAndEnabled()) Refresh();
}

void Localize::SetTextSink(std::function<void(const std::string&)> sink) {
  sink_ = std::move(sink);
  if (sink_) sink_(text_);
}

void Localize::Refresh() {
  text_ = key_.empty() ? std::string() : LocalizeManager::Localize(key_);
  if (sink_) sink_(text_);
}

bool Localize::LoadFields(const Fields& fields) {
  key_ = fields.String("key");
  return fields.ok();
}

void Localize::OnEnable() {
  subscription_ = LocalizeManager::Instance().onChangeLocalize.Add([this] { Refresh(); });
  Refresh();
}

void Localize::OnDisable() {
  // The callback holds a plain this pointer, so it must be removed here. IsValid() comes first so
  // that Instance() is not called once the manager is gone.
  if (subscription_ && LocalizeManager::IsValid()) LocalizeManager::Instance().onChangeLocalize.Remove(subscription_);
  subscription_ = 0;
}

}  // namespace qm
