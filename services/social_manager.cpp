/*
 * Starts the social SDK, reports activations to it and passes on event names and purchases.
 * Initialize leads to OnInitialized, at once or through the SDK's completion, and that sets
 * isReady and counts the first activation. Regaining focus counts another, or tries the start
 * again if the SDK is not up.
 */
#include "services/social_manager.h"

#include "engine/core/engine.h"
#include "engine/core/ref.h"
#include "services/stand_in_file.h"

namespace qm {

void DesktopSocialSdk::Init(std::function<void()> completion) {
  if (neverInitializes) return;
  // The answer may come after this SDK was destroyed, for instance replaced through Use; `life`
  // has then expired and `this` is not touched.
  AnswerLater(0, [this, life = std::weak_ptr<int>(life_), completion] {
    if (life.expired()) return;
    initialized_ = true;
    if (completion) completion();
  });
}

ISocialSdk& SocialManager::sdk() {
  if (!sdk_) sdk_ = std::make_unique<DesktopSocialSdk>();
  return *sdk_;
}

void SocialManager::Initialize() {
  if (sdk().IsInitialized()) {
    OnInitialized();
    return;
  }
  // The completion can outlive the manager, so it holds a Ref and checks it instead of capturing
  // `this`.
  Ref<SocialManager> self(this);
  sdk().Init([self] {
    if (SocialManager* manager = self.Get()) manager->OnInitialized();
  });
}

void SocialManager::OnInitialized() {
  if (!sdk().IsInitialized()) return;
  isReady = true;
  sdk().ActivateApp();
}

void SocialManager::OnApplicationFocus(bool focused) {
  // Coming back counts as an activation; going away does not.
  if (!focused) return;
  if (sdk().IsInitialized()) sdk().ActivateApp();
  else Initialize();
}

void SocialManager::SendEvent(std::string_view name) { sdk().LogAppEvent(std::string(name), 0); }

void SocialManager::SendIAPEvent(const StoreProduct& product) {
  sdk().LogPurchase(product.localizedPrice, product.isoCurrencyCode, product.id, Engine::Get().device().appIdentifier);
}

}  // namespace qm
