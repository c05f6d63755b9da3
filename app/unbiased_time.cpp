#include "app/unbiased_time.h"

#include "engine/core/engine.h"

namespace qm {

void DeviceServerTimeSource::REQTime(std::function<void(int64_t)> callback) {
  if (callback) callback(Engine::Get().device().clock.UnixMilliseconds());
}

uint64_t UnbiasedTime::RunMilliseconds() {
  // The run time is kept in double seconds, so milliseconds stay exact for
  // the whole run rather than coarsening after a few hours.
  return uint64_t(Engine::Get().time().unscaledTime * 1000.0);
}

void UnbiasedTime::Initialize() {
  lastUpdatedGameTime = 0;
  lastNetworkTime = 0;
}

void UnbiasedTime::SetServerTime(int64_t milliseconds) {
  lastNetworkTime = milliseconds > 0 ? uint64_t(milliseconds) : 0;
  lastUpdatedGameTime = RunMilliseconds();
}

uint64_t UnbiasedTime::timeSinceLastUpdate() const { return RunMilliseconds() - lastUpdatedGameTime; }

DateTime UnbiasedTime::GetDateTime(uint64_t milliseconds) {
  return DateTime::FromUnixMilliseconds(int64_t(milliseconds > uint64_t(INT64_MAX) ? INT64_MAX : milliseconds));
}

void UnbiasedTime::Anchor(IServerTimeSource& source, std::function<void(bool)> done) {
  Initialize();
  source.REQTime([this, handle = gameObject().handle(), done = std::move(done)](int64_t milliseconds) {
    // The answer may arrive after this clock is gone.
    if (!Engine::Get().world().Resolve(handle)) return;
    SetServerTime(milliseconds);
    if (done) done(IsReady());
  });
}

void UnbiasedTime::Awake() {
  MonoSingletonWithCreateDontDestory<UnbiasedTime>::Awake();
  if (ManagerRegistry::Current().Registered(ManagerRegistry::SlotOf<UnbiasedTime>()) == this)
    UtilTime::BindServerClock(this);
}

void UnbiasedTime::OnDestroy() {
  MonoSingletonWithCreateDontDestory<UnbiasedTime>::OnDestroy();
  if (UtilTime::ServerClock() == this) UtilTime::BindServerClock(nullptr);
}

}  // namespace qm
