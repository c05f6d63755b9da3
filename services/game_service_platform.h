// What the game asks of the platform's game services (sign-in, leaderboards,
// achievements and their views) and of the cloud key-value store tied to the
// account. Answers come on the game thread, never inside the asking call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace qm {

enum class eSignInState { NotAvailable = 0, Authenticating = 1, Authenticated = 2 };

class IGameServicePlatform {
 public:
  virtual ~IGameServicePlatform() = default;
  virtual bool IsAvailable() const = 0;
  virtual bool IsAuthenticated() const = 0;
  virtual void Authenticate() = 0;
  virtual void SignOut() = 0;
  // Sign-in state changes; `error` when the change came from a failure.
  virtual void SetStateListener(std::function<void(eSignInState state, bool error)> listener) = 0;
  virtual void ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool ok)> done) = 0;
  virtual void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool ok)> done) = 0;
  // The all-time view of a leaderboard.
  virtual void ShowLeaderboard(const std::string& leaderboardId) = 0;
  virtual void ShowAchievements() = 0;
};

class ICloudStore {
 public:
  virtual ~ICloudStore() = default;
  virtual bool IsAvailable() const = 0;
  // Sends what was set and takes what the account holds; `done(ok)` once.
  virtual void Synchronize(std::function<void(bool ok)> done) = 0;
  virtual void SetText(const std::string& key, const std::string& text) = 0;
  // "" when the key holds nothing.
  virtual std::string GetText(const std::string& key) const = 0;
};

}  // namespace qm
