/*
 * Turns the services' state changes and the cloud store's answers into one-time callbacks. A
 * sign-in or sign-out parks its callback in a GameService slot, which a state change, a newer
 * request or the time limit empties. Cloud calls use no slot: each synchronisation carries its own
 * answered flag, so several can run side by side. The services must have their listener set before
 * a request is made, which the constructor and Use take care of.
 */
#include "services/game_service_manager.h"

#include <utility>

#include "foundation/global_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/desktop_game_services.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// The slot is emptied before the callback runs, so a callback that starts a new request can fill
// it again without losing it, and a second answer finds nothing to call.
void Call(std::function<void(bool)>& slot, bool value) {
  if (std::function<void(bool)> callback = std::exchange(slot, nullptr)) callback(value);
}

}  // namespace

void GameService::OnStateChanged(eSignInState state, bool error) {
  // A failure does not say which request it belongs to, so both waiting callbacks hear false.
  if (error) {
    Call(onLogin, false);
    Call(onLogout, false);
    return;
  }
  switch (state) {
    case eSignInState::Authenticated: Call(onLogin, true); break;
    case eSignInState::NotAvailable:
      Call(onLogout, true);
      Call(onLogin, false);  // a refused sign-in also reaches its caller
      break;
    case eSignInState::Authenticating: break;
  }
}

GameServiceManager::GameServiceManager()
    : services_(std::make_unique<DesktopGameServices>()), cloud_(std::make_unique<DesktopCloudStore>()) {
  Listen();
}

GameServiceManager::~GameServiceManager() {
  if (services_) services_->SetStateListener(nullptr);
}

// Both arguments must be non-null: Listen uses the services at once and later calls use the cloud
// store unchecked. The old services lose their listener before they are destroyed.
void GameServiceManager::Use(std::unique_ptr<IGameServicePlatform> services, std::unique_ptr<ICloudStore> cloud) {
  if (services_) services_->SetStateListener(nullptr);
  services_ = std::move(services);
  cloud_ = std::move(cloud);
  Listen();
}

void GameServiceManager::Clear() {
  if (services_) services_->SetStateListener(nullptr);
  Singleton<GameServiceManager>::Clear();
}

void GameServiceManager::Listen() {
  services_->SetStateListener([this, life = std::weak_ptr<int>(life_)](eSignInState state, bool error) {
    if (!life.expired()) gameService_.OnStateChanged(state, error);
  });
}

void GameServiceManager::LimitAnswer(std::function<void(bool)> GameService::*slot, uint64_t token) {
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "GameServiceAnswer";
  Engine::Get().tasks().After(kAnswerLimitSeconds, [this, life = std::weak_ptr<int>(life_), slot, token] {
    if (life.expired()) return;
    // The timer is not cancelled by an answer, so the token tells whether the slot still holds its
    // own request. If sign-in 1 is answered and sign-in 2 starts at 10 s, the first timer fires at
    // 15 s, sees token 2 instead of 1 and leaves it waiting.
    const uint64_t current = slot == &GameService::onLogin ? loginToken_ : logoutToken_;
    if (current != token || !(gameService_.*slot)) return;
    Log::Warning("Game services did not answer in time");
    Call(gameService_.*slot, false);
  }, options);
}

void GameServiceManager::LogIn(std::function<void(bool)> callback) {
  // These two early answers come inside the call and leave the stored preference alone;
  // LoginToAction sets it itself when already signed in.
  if (services_->IsAuthenticated()) {
    if (callback) callback(true);
    return;
  }
  if (!services_->IsAvailable()) {
    if (callback) callback(false);
    return;
  }
  // A newer sign-in takes the place of one still waiting, which hears false.
  Call(gameService_.onLogin, false);
  gameService_.onLogin = [callback](bool result) {
    GlobalData::SetIsServiceLogin(result);
    if (callback) callback(result);
  };
  LimitAnswer(&GameService::onLogin, ++loginToken_);
  services_->Authenticate();
}

void GameServiceManager::LoginToAction(std::function<void(bool)> action) {
  if (IsAuthenticated()) {
    GlobalData::SetIsServiceLogin(true);
    if (action) action(true);
    return;
  }
  LogIn(std::move(action));
}

void GameServiceManager::LogOut(std::function<void(bool)> callback) {
  Call(gameService_.onLogout, false);
  gameService_.onLogout = [callback](bool result) {
    // A failed or timed-out sign-out keeps the preference as it was.
    if (result) GlobalData::SetIsServiceLogin(false);
    if (callback) callback(result);
  };
  LimitAnswer(&GameService::onLogout, ++logoutToken_);
  services_->SignOut();
}

bool GameServiceManager::IsAuthenticated() const { return services_->IsAuthenticated(); }

void GameServiceManager::OpenLeaderboard(std::string_view id) { services_->ShowLeaderboard(std::string(id)); }

void GameServiceManager::OpenAchievement() { services_->ShowAchievements(); }

void GameServiceManager::ReportLeaderboard(std::string_view leaderboardId, int64_t score) {
  if (!services_->IsAvailable() || !services_->IsAuthenticated()) return;
  services_->ReportScore(std::string(leaderboardId), score, nullptr);
}

void GameServiceManager::ReportAchievement(std::string_view id, double progress) {
  if (!services_->IsAvailable() || !services_->IsAuthenticated()) return;
  services_->ReportProgress(std::string(id), progress, nullptr);
}

void GameServiceManager::InitializeCloud(std::function<void(bool)> callback) { Synchronise(std::move(callback)); }

// Tells whether the store can be used, not whether a synchronisation has finished.
bool GameServiceManager::IsInitializeCloud() const { return cloud_->IsAvailable(); }

void GameServiceManager::SaveToCloud(std::string_view key, std::string_view json, std::function<void(bool)> callback) {
  if (json.empty()) {
    // An empty text would wipe the copy on the account.
    Log::Warning("Cloud save refused: nothing to store under " + std::string(key));
    if (callback) callback(false);
    return;
  }
  cloud_->SetText(std::string(key), std::string(json));
  // SetText reports no result, so reading the text back is how a refused one is noticed before
  // synchronising.
  if (cloud_->GetText(std::string(key)) != json) {
    if (callback) callback(false);
    return;
  }
  Synchronise(std::move(callback));
}

void GameServiceManager::Synchronise(std::function<void(bool)> callback) {
  // Exactly one answer: the store's, or false once the limit passed.
  auto answered = std::make_shared<bool>(false);
  auto answer = [answered, callback](bool ok) {
    // The store's answer and the timer share this flag. After an answer at 3 s the timer still
    // fires at 15 s, finds it set and stops here.
    if (std::exchange(*answered, true)) return;
    if (callback) callback(ok);
  };
  if (!cloud_->IsAvailable()) {
    answer(false);
    return;
  }
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  options.tag = "GameServiceAnswer";
  Engine::Get().tasks().After(kAnswerLimitSeconds, [answer] { answer(false); }, options);
  cloud_->Synchronize(answer);
}

std::string GameServiceManager::GetString(std::string_view key) const { return cloud_->GetText(std::string(key)); }

}  // namespace qm
