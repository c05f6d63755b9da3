#include "engine/core/engine.h"

#include <cassert>
#include <chrono>

#include "engine/core/durable_file.h"
#include "engine/core/log.h"

namespace qm {
namespace {
Engine* gCurrent = nullptr;  // the running engine; one at a time, tests nest theirs
}

Engine::Engine(EngineConfig config) : config_(std::move(config)) {
  previous_ = gCurrent;
  gCurrent = this;
  // A run warns afresh: what an earlier run in the process was told once
  // (a missing template, a missing catalogue key) is news to this one.
  Log::ResetOnce();
  screenWidth_ = config_.screenWidth;
  screenHeight_ = config_.screenHeight;
  uint64_t seed = config_.seed;
  if (seed == 0) seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) | 1;
  randoms_.SetSeed(seed);
  world_ = std::make_unique<World>();
  tasks_ = std::make_unique<TaskScheduler>();
  scenes_ = std::make_unique<SceneManager>(*this);
  device_.persistentDataPath = config_.dataDir;
  // A run killed mid-save leaves its temporary; the files it was replacing
  // are whole, so the temporaries only take room.
  RemoveStaleTemporaries(config_.dataDir);
  prefs_ = std::make_unique<Preferences>(config_.dataDir.empty() ? std::string() : config_.dataDir + "/prefs.txt");
  clock_ = std::make_unique<FixedFrameClock>();
  world_->SetDeactivationListener(
      [this](const GameObject& object, bool destroyed) { tasks_->OnObjectDeactivated(object, destroyed); });
  device_.urlOpener = config_.headless ? std::function<bool(const std::string&)>() : OpenWithDesktop;
}

Engine::~Engine() {
  world_->BroadcastQuit();
  tasks_->StopAll();
  world_->Clear();
  // Services go in reverse order of addition: later layers use earlier ones.
  systems_.clear();
  closing_ = true;
  found_.clear();
  for (auto it = serviceOrder_.rbegin(); it != serviceOrder_.rend(); ++it) services_.erase(*it);
  world_.reset();
  gCurrent = previous_;
}

Engine& Engine::Get() {
  assert(gCurrent && "no Engine is running");
  return *gCurrent;
}

Engine* Engine::TryGet() { return gCurrent; }

void Engine::AddServiceImpl(std::type_index type, std::unique_ptr<void, void (*)(void*)> service, EngineSystem* system) {
  if (services_.count(type)) {
    Log::Error("Engine: a service of this type is already added");
    return;
  }
  services_.emplace(type, std::move(service));
  serviceOrder_.push_back(type);
  if (system) systems_.push_back(system);
}

void Engine::ForEachSystem(void (EngineSystem::*hook)(Engine&)) {
  // By index: a hook may add a service (a tween started from a callback), and
  // a system added mid-frame joins the current hook at once.
  for (size_t i = 0; i < systems_.size(); ++i) (systems_[i]->*hook)(*this);
}

void Engine::Step() {
  double delta = clock_->NextDelta(time_.targetFrameRate);
  time_.Advance(delta);
  device_.clock.OnFrame(delta);
  tasks_->BeginFrame();
  world_->currentScaledTime = time_.time;

  ForEachSystem(&EngineSystem::OnEarlyUpdate);
  scenes_->Update();
  world_->RunStarts();

  fixedAccumulator_ += time_.deltaTime;
  // A small slack keeps 0.02 s steps from drifting a whole step on rounding.
  while (fixedAccumulator_ + 1e-9 >= time_.fixedDeltaTime && time_.fixedDeltaTime > 0) {
    fixedAccumulator_ -= time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    time_.inFixedTimeStep = true;
    world_->RunFixedUpdate();
    ForEachSystem(&EngineSystem::OnFixedUpdate);
    time_.inFixedTimeStep = false;
  }

  world_->RunUpdate();
  ForEachSystem(&EngineSystem::OnUpdate);
  tasks_->RunPass(TaskSegment::Scaled, time_.time);
  tasks_->RunPass(TaskSegment::Unscaled, time_.unscaledTime);
  ForEachSystem(&EngineSystem::OnAnimate);
  world_->RunLateUpdate();
  ForEachSystem(&EngineSystem::OnLateUpdate);
  world_->RunDestructions(time_.time);
  ForEachSystem(&EngineSystem::OnRender);
}

void Engine::StepFrames(int frames) {
  for (int i = 0; i < frames && !quitRequested_; ++i) Step();
}

void Engine::StepSeconds(double seconds) {
  double end = time_.unscaledTime + seconds - 1e-9;
  while (time_.unscaledTime < end && !quitRequested_) Step();
}

}  // namespace qm
