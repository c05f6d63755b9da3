// The running engine: owns the world of objects, time, frame tasks, scenes,
// randomness, preferences and device information, plus the
// services other engine layers add (physics, rendering, audio...). Exactly one
// Engine is current at a time; tests make their own.
#pragma once

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/device.h"
#include "engine/core/log.h"
#include "engine/core/layers.h"
#include "engine/core/preferences.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace qm {

class Engine;

// A service that takes part in the frame. Each hook runs once per frame (the
// fixed one once per physics step) in the order services were added.
//
// Frame order:
//   1. time advances; EarlyUpdate (input, UI pointer events)
//   2. scene loads progress; pending Start hooks run
//   3. per physics step: components' FixedUpdate, then FixedUpdate services
//   4. components' Update, then Update services (tweens, navigation)
//   5. frame tasks: the Scaled pass, then the Unscaled pass
//   6. Animate services (animators and their events)
//   7. components' LateUpdate, then LateUpdate services (camera, UI layout)
//   8. destruction of what is due
//   9. Render services
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void OnEarlyUpdate(Engine& engine) {}
  virtual void OnFixedUpdate(Engine& engine) {}
  virtual void OnUpdate(Engine& engine) {}
  virtual void OnAnimate(Engine& engine) {}
  virtual void OnLateUpdate(Engine& engine) {}
  virtual void OnRender(Engine& engine) {}
};

struct EngineConfig {
  std::string contentDir{};  // empty: the build's content folder
  std::string dataDir{};     // empty: in-memory preferences, no persistent files
  std::string cacheDir{};    // what start-up may keep to go faster; empty: nothing kept
  uint64_t seed = 0;        // 0: seeded from the device clock
  int screenWidth = 540;
  int screenHeight = 960;
  bool headless = true;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine; asserts that one exists.
  static Engine& Get();
  static Engine* TryGet();

  const EngineConfig& config() const { return config_; }
  World& world() { return *world_; }
  Time& time() { return time_; }
  TaskScheduler& tasks() { return *tasks_; }
  SceneManager& scenes() { return *scenes_; }
  // The random stream for a purpose: there is no default, so every draw
  // says what it is for (game, battle or cosmetic).
  RandomStreams& randoms() { return randoms_; }
  Random& random(RandomStream stream) { return randoms_.Get(stream); }
  Preferences& prefs() { return *prefs_; }
  Device& device() { return device_; }
  LayerTable& layers() { return layers_; }

  // Services by type. Add takes ownership; systems among them join the frame.
  template <class T>
  T& AddService(std::unique_ptr<T> service) {
    T& ref = *service;
    AddServiceImpl(typeid(T), std::unique_ptr<void, void (*)(void*)>(service.release(), [](void* p) { delete static_cast<T*>(p); }),
                   SystemOf(&ref));
    return ref;
  }
  // Found services are remembered by type: the battle looks its services up
  // thousands of times a frame, and hashing a type's name each time showed.
  template <class T>
  T* FindService() const {
    const std::type_info* type = &typeid(T);
    for (size_t i = 0; i < found_.size(); ++i)
      if (found_[i].type == type) {
        void* service = found_[i].service;
        if (i > 0) std::swap(found_[i], found_[i - 1]);  // the busiest drift to the front
        return static_cast<T*>(service);
      }
    auto it = services_.find(typeid(T));
    T* service = it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    if (service && !closing_) found_.push_back({type, service});
    return service;
  }
  // Finds or default-constructs.
  template <class T>
  T& Service() {
    if (T* t = FindService<T>()) return *t;
    return AddService(std::make_unique<T>());
  }

  void SetFrameClock(std::unique_ptr<FrameClock> clock) { clock_ = std::move(clock); }
  // Runs one frame.
  void Step();
  // Runs `frames` frames.
  void StepFrames(int frames);
  // Runs frames until `seconds` of unscaled time have passed.
  void StepSeconds(double seconds);

  // Quitting: set by Application quit requests; the main loop stops.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Quitting because the run cannot go on: the process ends with this
  // (non-zero) status instead of 0.
  void RequestQuit(int exitStatus) {
    quitRequested_ = true;
    SetExitStatus(exitStatus);
  }
  // The status of a run that cannot go on but still waits for the player:
  // however it ends then (a quit, the window closed), it ends with this one.
  // The first status set stays.
  void SetExitStatus(int exitStatus) {
    if (exitStatus_ == 0) exitStatus_ = exitStatus;
  }
  int exitStatus() const { return exitStatus_; }

  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  void SetScreenSize(int width, int height) { screenWidth_ = width; screenHeight_ = height; }

 private:
  template <class T>
  static EngineSystem* SystemOf(T* p) {
    if constexpr (std::is_base_of_v<EngineSystem, T>) return p;
    else return nullptr;
  }
  void ForEachSystem(void (EngineSystem::*hook)(Engine&));
  void AddServiceImpl(std::type_index type, std::unique_ptr<void, void (*)(void*)> service, EngineSystem* system);

  EngineConfig config_;
  Engine* previous_ = nullptr;
  Time time_;
  RandomStreams randoms_;
  Device device_;
  LayerTable layers_;
  std::unique_ptr<World> world_;
  std::unique_ptr<TaskScheduler> tasks_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Preferences> prefs_;
  std::unique_ptr<FrameClock> clock_;
  std::unordered_map<std::type_index, std::unique_ptr<void, void (*)(void*)>> services_;
  // Services only go when the engine does, so a found one stays valid until then.
  struct FoundService {
    const std::type_info* type;
    void* service;
  };
  mutable std::vector<FoundService> found_;
  bool closing_ = false;
  std::vector<std::type_index> serviceOrder_;
  std::vector<EngineSystem*> systems_;
  double fixedAccumulator_ = 0;
  int screenWidth_ = 540;
  int screenHeight_ = 960;
  bool quitRequested_ = false;
  int exitStatus_ = 0;
};

}  // namespace qm
