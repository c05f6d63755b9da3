/*
 * Stands in for the platform's game services and cloud storage using local files. The first class
 * keeps the sign-in state, best scores and achievement progress, saving them after each change and
 * telling a listener about sign-in steps. The second keeps texts in memory, with a separate set of
 * unsent changes that Flush writes out and Reload respects. Delayed answers in both go through
 * Later, which drops them when their owner has gone.
 */
#include "services/desktop_game_services.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/record/file_io.h"
#include "services/service_settings.h"
#include "services/service_ui.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// An absent table passes, so a file that lacks one still loads; a table that is not an object, or
// has one value that is not a number, rejects the file as a whole.
bool NumbersOnly(const JsonValue* table) {
  if (!table) return true;
  if (!table->IsObject()) return false;
  for (const JsonMember& m : table->Members())
    if (!m.value.IsNumber()) return false;
  return true;
}

bool ValidServicesFile(const JsonValue& file) {
  const JsonValue* signedIn = file.Find("signedIn");
  return (!signedIn || signedIn->IsBool()) && NumbersOnly(file.Find("leaderboards")) &&
         NumbersOnly(file.Find("achievements"));
}

// Calls `action` later unless its owner has gone.
void Later(double seconds, const std::shared_ptr<int>& life, std::function<void()> action) {
  AnswerLater(seconds, [life = std::weak_ptr<int>(life), action = std::move(action)] {
    if (!life.expired()) action();
  });
}

}  // namespace

DesktopGameServices::DesktopGameServices() : path_(StandInPath("game_services.json")) { Load(); }

bool DesktopGameServices::IsAvailable() const { return ServiceSettings::Get().gameServicesAvailable; }

void DesktopGameServices::Load() {
  const JsonValue file = ReadStandInFile(path_, ValidServicesFile).value;
  signedIn_ = file["signedIn"].AsBool(false);
  if (const JsonValue* boards = file.Find("leaderboards"))
    for (const JsonMember& m : boards->Members()) best_[m.name] = m.value.AsInt64();
  if (const JsonValue* achievements = file.Find("achievements"))
    for (const JsonMember& m : achievements->Members()) progress_[m.name] = m.value.AsDouble();
}

void DesktopGameServices::Save() const {
  JsonValue file = JsonValue::MakeObject();
  file.Set("signedIn", signedIn_);
  JsonValue boards = JsonValue::MakeObject();
  for (const auto& [id, score] : best_) boards.Set(id, score);
  file.Set("leaderboards", std::move(boards));
  JsonValue achievements = JsonValue::MakeObject();
  for (const auto& [id, progress] : progress_) achievements.Set(id, progress);
  file.Set("achievements", std::move(achievements));
  WriteStandInFile(path_, file);
}

void DesktopGameServices::Tell(eSignInState state, bool error) {
  if (listener_) listener_(state, error);
}

// Takes the next scripted answer, or Accept when none is left, and reports progress through the
// listener rather than a return value.
void DesktopGameServices::Authenticate() {
  ++authenticateCount;
  SignIn answer = SignIn::Accept;
  if (!signIns.empty()) {
    answer = signIns.front();
    signIns.pop_front();
  }
  // Leaves before the first Tell, so the listener does not even hear Authenticating.
  if (answer == SignIn::NoAnswer) return;
  Tell(eSignInState::Authenticating, false);
  Later(answerSeconds, life_, [this, answer] {
    // Availability is read when the answer falls due, not when sign-in was asked for, so a setting
    // changed in between counts.
    if (!IsAvailable() || answer == SignIn::Refuse) {
      Tell(eSignInState::NotAvailable, false);
      return;
    }
    if (answer == SignIn::Error) {
      Tell(eSignInState::NotAvailable, true);
      return;
    }
    // State is set and saved before the listener hears of it, so a listener that reports a score
    // straight away is already signed in.
    signedIn_ = true;
    Save();
    Tell(eSignInState::Authenticated, false);
  });
}

void DesktopGameServices::SignOut() {
  // Until the delay has passed the player still counts as signed in, and scores reported meanwhile
  // are accepted.
  Later(answerSeconds, life_, [this] {
    signedIn_ = false;
    Save();
    Tell(eSignInState::NotAvailable, false);
  });
}

void DesktopGameServices::ReportScore(const std::string& leaderboardId, int64_t score, std::function<void(bool)> done) {
  const bool ok = signedIn_ && IsAvailable();
  // Scores only rise: with a best of 500, reporting 300 changes nothing but still answers true,
  // while 700 is stored. An unknown board counts as 0, so a first score of 0 or less is not
  // recorded.
  if (ok && score > Best(leaderboardId)) {
    best_[leaderboardId] = score;
    Save();
  }
  if (done) Later(answerSeconds, life_, [done, ok] { done(ok); });
}

void DesktopGameServices::ReportProgress(const std::string& achievementId, double progress,
                                         std::function<void(bool)> done) {
  // NaN and infinity are turned down here and answer false, so neither reaches the saved file.
  const bool ok = signedIn_ && IsAvailable() && std::isfinite(progress);
  if (ok && progress > Progress(achievementId)) {
    progress_[achievementId] = std::min(progress, 100.0);
    Save();
  }
  // The result was fixed at the time of the call; signing out before the delay ends does not
  // change what done receives.
  if (done) Later(answerSeconds, life_, [done, ok] { done(ok); });
}

int64_t DesktopGameServices::Best(const std::string& leaderboardId) const {
  auto it = best_.find(leaderboardId);
  return it == best_.end() ? 0 : it->second;
}

double DesktopGameServices::Progress(const std::string& achievementId) const {
  auto it = progress_.find(achievementId);
  return it == progress_.end() ? 0 : it->second;
}

void DesktopGameServices::ShowLeaderboard(const std::string& leaderboardId) {
  std::string text;
  // An empty id lists every stored board; otherwise at most one line results, and "-" stands for
  // an empty list.
  for (const auto& [id, score] : best_)
    if (leaderboardId.empty() || id == leaderboardId) text += id + ": " + std::to_string(score) + "\n";
  if (text.empty()) text = "-";
  ServiceUI::Alert(AlertPopupParam::Create().SetTitle(leaderboardId).SetDescription(text));
}

void DesktopGameServices::ShowAchievements() {
  std::string text;
  for (const auto& [id, progress] : progress_) {
    char percent[32];
    std::snprintf(percent, sizeof percent, "%.0f%%", progress >= 1 ? 100.0 : progress * 100);
    text += id + ": " + percent + "\n";
  }
  if (text.empty()) text = "-";
  ServiceUI::Alert(AlertPopupParam::Create().SetDescription(text));
}

// The cloud store.

DesktopCloudStore::DesktopCloudStore() {
  // The folder from the settings wins. Without it, a persistent path of "/data" gives
  // "/data/cloud"; with neither, the folder stays empty and texts live in memory only.
  folder_ = ServiceSettings::Get().cloudFolder;
  Engine* engine = Engine::TryGet();
  if (folder_.empty() && engine && !engine->device().persistentDataPath.empty())
    folder_ = engine->device().persistentDataPath + "/cloud";
  Reload();
}

bool DesktopCloudStore::IsAvailable() const { return ServiceSettings::Get().gameServicesAvailable; }

// The key becomes a file name, so separators are excluded, as is a leading dot; 64 characters pass
// and 65 do not. The cast matters because isalnum is undefined for negative char values.
bool DesktopCloudStore::IsValidKey(const std::string& key) {
  if (key.empty() || key.size() > 64 || key[0] == '.') return false;
  for (char c : key)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.')) return false;
  return true;
}

void DesktopCloudStore::SetText(const std::string& key, const std::string& text) {
  // A refused text leaves the earlier one under that key in place; the caller learns of it only
  // through the log.
  if (!IsValidKey(key) || text.size() > kMaxTextBytes) {
    Log::Warning("Cloud store: refused to keep text under \"" + key + "\" (" + std::to_string(text.size()) + " bytes)");
    return;
  }
  texts_[key] = text;
  // GetText sees the new text at once, while this copy marks it as still to be written.
  unsent_[key] = text;
}

std::string DesktopCloudStore::GetText(const std::string& key) const {
  auto it = texts_.find(key);
  return it == texts_.end() ? std::string() : it->second;
}

// Writes each unsent text to its own file. Without a folder nothing is written and the call still
// succeeds.
bool DesktopCloudStore::Flush() {
  bool ok = true;
  for (const auto& [key, text] : unsent_) {
    JsonValue file = JsonValue::MakeObject();
    file.Set("key", key);
    file.Set("text", text);
    if (!folder_.empty() && !WriteStandInFile(folder_ + "/" + key + ".json", file)) ok = false;
  }
  // One failed write keeps the whole set, so the next Flush also rewrites those that went through;
  // the repeat does no harm, as each file holds the full text.
  if (ok) unsent_.clear();
  return ok;
}

// Merges the folder into memory: texts whose file is missing are kept, and a folder that cannot be
// opened changes nothing.
void DesktopCloudStore::Reload() {
  if (folder_.empty()) return;
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec);
  if (ec) return;
  for (const auto& entry : it) {
    const std::filesystem::path path = entry.path();
    const std::string key = path.stem().string();
    // Keys with unsent changes are skipped, otherwise an older file would overwrite text that has
    // not been written yet.
    if (path.extension() != ".json" || !IsValidKey(key) || unsent_.count(key)) continue;
    StandInRead read = ReadStandInFile(path.string(), [&](const JsonValue& file) {
      // The key inside has to match the file's name, so a renamed or copied file is not taken for
      // another key's text.
      return file["key"].AsString() == key && file["text"].IsString() && file["text"].AsString().size() <= kMaxTextBytes;
    });
    if (read.damaged) texts_.erase(key);
    else texts_[key] = std::string(read.value["text"].AsString());
  }
}

void DesktopCloudStore::Synchronize(std::function<void(bool)> done) {
  Sync answer = Sync::Ok;
  if (!syncs.empty()) {
    answer = syncs.front();
    syncs.pop_front();
  }
  // Here done is never called, so a caller needs a time limit of its own.
  if (answer == Sync::NoAnswer) return;
  Later(answerSeconds, life_, [this, answer, done] {
    // The order matters: Flush runs only for a good answer from an available service, and its
    // success empties the unsent set, so Reload can then read every valid key. After a failure,
    // memory and unsent texts stay for the next attempt.
    bool ok = answer == Sync::Ok && IsAvailable() && Flush();
    if (ok) Reload();
    if (done) done(ok);
  });
}

}  // namespace qm
