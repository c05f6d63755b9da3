/*
 * Answers backend requests from the device's state, with scripted answers taken first in, first
 * out. Replies go through AnswerLater and are dropped once the backend is destroyed, because they
 * hold only a weak pointer to life_. Push topics are read from their file at construction and
 * written back whenever the set changes.
 */
#include "services/desktop_backend.h"

#include "engine/core/engine.h"
#include "services/stand_in_file.h"

namespace qm {
namespace {

// The list is required and one entry that is not a string rejects the whole file, so the
// constructor can read each entry as text.
bool ValidTopics(const JsonValue& file) {
  const JsonValue* list = file.Find("topics");
  if (!list || !list->IsArray()) return false;
  for (const JsonValue& t : list->Items())
    if (!t.IsString()) return false;
  return true;
}

}  // namespace

DesktopBackend::DesktopBackend() : topicsPath_(StandInPath("push_topics.json")) {
  const JsonValue file = ReadStandInFile(topicsPath_, ValidTopics).value;
  if (const JsonValue* list = file.Find("topics"))
    for (const JsonValue& t : list->Items()) topics_.insert(std::string(t.AsString()));
}

void DesktopBackend::CheckAndFixDependencies(std::function<void(eDependencyStatus)> done) {
  ++dependencyChecks;
  // Taken at the time of the call: changing available before the answer arrives does not alter it.
  const eDependencyStatus status = available ? eDependencyStatus::Available : eDependencyStatus::UnavailableOther;
  AnswerLater(answerSeconds, [life = std::weak_ptr<int>(life_), done, status] {
    if (!life.expired()) done(status);
  });
}

void DesktopBackend::ReadBoolOnce(const std::string& path, std::function<void(bool, bool)> done) {
  ++reads;
  // The request is counted but no scripted answer is used up, so the script resumes at the same
  // place later.
  if (noAnswer) return;
  bool connected = Engine::Get().device().reachability != NetworkReachability::NotReachable;
  if (!connectionAnswers.empty()) {
    connected = connectionAnswers.front();
    connectionAnswers.pop_front();
  }
  // A scripted answer replaces the device's reachability, but not this test: an unavailable
  // backend or another path still reports failure and false.
  const bool ok = available && path == ".info/connected";
  AnswerLater(answerSeconds, [life = std::weak_ptr<int>(life_), done, ok, connected] {
    if (!life.expired()) done(ok, ok && connected);
  });
}

void DesktopBackend::WriteServerTimestamp(const std::string&, std::function<void(bool, int64_t)> done) {
  ++transactions;
  if (noAnswer) return;
  bool ok = available && Engine::Get().device().reachability != NetworkReachability::NotReachable;
  if (!timeSucceeds.empty()) {
    // Unlike a scripted connection answer, true here cannot make up for a missing network; it can
    // only let an otherwise good transaction pass.
    ok = ok && timeSucceeds.front();
    timeSucceeds.pop_front();
  }
  AnswerLater(answerSeconds, [life = std::weak_ptr<int>(life_), done, ok] {
    // The server's clock is read when the transaction commits.
    if (!life.expired()) done(ok, ok ? Engine::Get().device().clock.UnixMilliseconds() : 0);
  });
}

void DesktopBackend::LogEvent(const std::string& name, const std::vector<BackendEventParameter>& parameters) {
  if (!available) return;  // an unavailable backend drops what it is handed
  // At 1000 kept events the oldest goes first, so the count never passes the limit.
  if (events.size() >= kKeptEvents) events.erase(events.begin());
  events.push_back({name, parameters});
}

void DesktopBackend::SubscribeTopic(const std::string& topic) {
  // insert reports whether the topic was new, so subscribing twice writes the file once.
  if (topics_.insert(topic).second) SaveTopics();
}

void DesktopBackend::UnsubscribeTopic(const std::string& topic) {
  if (topics_.erase(topic)) SaveTopics();
}

void DesktopBackend::SaveTopics() const {
  JsonValue list = JsonValue::MakeArray();
  for (const std::string& t : topics_) list.Push(t);
  JsonValue file = JsonValue::MakeObject();
  file.Set("topics", std::move(list));
  WriteStandInFile(topicsPath_, file);
}

}  // namespace qm
