// The desktop's game services and cloud store. The game services remember
// the sign-in and each leaderboard's best score and achievement's progress in
// "game_services.json"; their views are a plain list in the alert dialog. The
// cloud store keeps one file per key in its folder (the settings' cloud
// folder, else "<data dir>/cloud"), so a second data folder naming the same
// cloud folder sees what the first saved, as a second device would. Tests
// script sign-ins (accept, refuse, error, no answer) and synchronisations.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>

#include "services/game_service_platform.h"

namespace qm {

class DesktopGameServices : public IGameServicePlatform {
 public:
  enum class SignIn { Accept, Refuse, Error, NoAnswer };
  std::deque<SignIn> signIns;  // scripted answers; with none left, accept
  double answerSeconds = 0.2;
  int authenticateCount = 0;

  DesktopGameServices();

  bool IsAvailable() const override;
  bool IsAuthenticated() const override { return signedIn_; }
  void Authenticate() override;
  void SignOut() override;
  void SetStateListener(std::function<void(eSignInState, bool)> listener) override { listener_ = std::move(listener); }
  void ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) override;
  void ReportProgress(const std::string& achievementId, double progress, std::function<void(bool)> done) override;
  void ShowLeaderboard(const std::string& leaderboardId) override;
  void ShowAchievements() override;

  // What the services hold; 0 when nothing was reported.
  int64_t Best(const std::string& leaderboardId) const;
  double Progress(const std::string& achievementId) const;

 private:
  void Load();
  void Save() const;
  void Tell(eSignInState state, bool error);

  std::string path_;
  bool signedIn_ = false;
  std::map<std::string, int64_t> best_;
  std::map<std::string, double> progress_;
  std::function<void(eSignInState, bool)> listener_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class DesktopCloudStore : public ICloudStore {
 public:
  static constexpr size_t kMaxTextBytes = 4 * 1024 * 1024;
  enum class Sync { Ok, Fail, NoAnswer };
  std::deque<Sync> syncs;  // scripted answers; with none left, ok
  double answerSeconds = 0.2;

  // The folder of the settings; "" keeps the store in memory.
  DesktopCloudStore();
  explicit DesktopCloudStore(std::string folder) : folder_(std::move(folder)) { Reload(); }

  bool IsAvailable() const override;
  void Synchronize(std::function<void(bool)> done) override;
  void SetText(const std::string& key, const std::string& text) override;
  std::string GetText(const std::string& key) const override;
  const std::string& folder() const { return folder_; }

  // Keys are plain names: letters, digits, '_', '-' and '.', not leading.
  static bool IsValidKey(const std::string& key);

 private:
  bool Flush();
  void Reload();

  std::string folder_;
  std::map<std::string, std::string> texts_;
  std::map<std::string, std::string> unsent_;
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace qm
