// Frame tasks: work that waits for seconds, frames, a condition or another task,
// resumed by the frame loop. Written as explicit step functions rather than
// coroutines, so no compiler's coroutine lowering can free a temporary twice.
//
// Rules (each one tested):
// - Starting a task runs its first step synchronously, inside the Start call.
// - A task lives in one segment: Scaled (second waits count scaled time, so
//   they freeze at time scale 0) or Unscaled (real time). Frame waits count
//   segment passes, one per frame in both segments, also at time scale 0.
// - Per frame the Scaled pass runs after the components' Update, then the
//   Unscaled pass; tasks run in the order they were started.
// - A wait never ends in the frame it began: Wait::Seconds(0) and
//   Wait::Frame() resume at the segment's pass of the next frame.
// - Wait::Until tests its condition at once and continues in the same call
//   when it already holds; otherwise once per pass from the next frame on.
// - Wait::ForTask resumes the waiter in the same pass right after the awaited
//   task ends (or at once when it has already ended). A task that is stopped
//   counts as ended.
// - Stopping (by handle, tag, owner, owner and tag, or all) makes no further
//   call. A task owned by an object ends when the object is destroyed, and
//   when it is deactivated unless the task asked to survive deactivation.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"

namespace qm {

enum class TaskSegment { Scaled, Unscaled };

class TaskHandle {
 public:
  TaskHandle() = default;
  explicit TaskHandle(uint64_t id) : id_(id) {}
  uint64_t id() const { return id_; }
  bool valid() const { return id_ != 0; }
  bool operator==(const TaskHandle&) const = default;

 private:
  uint64_t id_ = 0;
};

// What a step asks for before the task continues.
struct Wait {
  enum class Kind { None, Frames, Seconds, Until, Task, Done };
  Kind kind = Kind::None;
  int frames = 0;
  double seconds = 0;
  std::function<bool()> condition;
  TaskHandle task;
  bool again = false;  // run the same step again after the wait (a loop)

  static Wait Frame() { return Frames(1); }
  // n <= 0 continues at once.
  static Wait Frames(int n) { Wait w; w.kind = Kind::Frames; w.frames = n; return w; }
  static Wait Seconds(double s) { Wait w; w.kind = Kind::Seconds; w.seconds = s; return w; }
  static Wait Until(std::function<bool()> condition) {
    Wait w; w.kind = Kind::Until; w.condition = std::move(condition); return w;
  }
  static Wait While(std::function<bool()> condition) {
    return Until([c = std::move(condition)] { return !c(); });
  }
  static Wait ForTask(TaskHandle t) { Wait w; w.kind = Kind::Task; w.task = t; return w; }
  // Continue with the next step at once, in the same call.
  static Wait Next() { return Wait{}; }
  // End the whole task.
  static Wait Done() { Wait w; w.kind = Kind::Done; return w; }
  // Repeat this step after the wait instead of moving to the next one.
  Wait& Again() { again = true; return *this; }
};

// A task as a list of steps. Each step runs once (unless it returns a wait
// marked Again) and then the task moves to the next; after the last, it ends.
class Routine {
 public:
  using Step = std::function<Wait()>;
  Routine() = default;
  Routine(std::initializer_list<Step> steps) : steps_(steps) {}
  Routine& Then(Step step) { steps_.push_back(std::move(step)); return *this; }
  Routine& WaitSeconds(double s) { return Then([s] { return Wait::Seconds(s); }); }
  Routine& WaitFrames(int n) { return Then([n] { return Wait::Frames(n); }); }
  Routine& WaitUntil(std::function<bool()> c) { return Then([c] { return Wait::Until(c); }); }
  Routine& Do(std::function<void()> action) {
    return Then([a = std::move(action)] { a(); return Wait::Next(); });
  }
  size_t size() const { return steps_.size(); }

 private:
  friend class TaskScheduler;
  std::vector<Step> steps_;
};

struct TaskOptions {
  TaskSegment segment = TaskSegment::Scaled;
  std::string tag{};
  GameObject* owner = nullptr;
  bool surviveDeactivation = false;  // owned tasks end on deactivation unless set
};

class TaskScheduler {
 public:
  TaskScheduler();
  ~TaskScheduler();

  // Starts `routine`, running its first step now. Returns an invalid handle
  // (and logs) when the owner is inactive or being destroyed.
  TaskHandle Start(Routine routine, const TaskOptions& options = {});
  // A task of one step, called again after every wait until it returns Done.
  TaskHandle StartLoop(Routine::Step step, const TaskOptions& options = {});
  // Calls `action` once after `seconds` (scaled unless the options say otherwise).
  TaskHandle After(double seconds, std::function<void()> action, const TaskOptions& options = {});

  bool IsRunning(TaskHandle task) const;
  void Stop(TaskHandle task);
  void StopTag(std::string_view tag);
  void StopOwner(const GameObject& owner);
  void StopOwnerTag(const GameObject& owner, std::string_view tag);
  void StopAll();
  size_t runningCount() const;
  // The tags of the tasks still running (an untagged task adds none).
  std::vector<std::string> runningTags() const;

  // Starts a frame: waits begun before it may now end.
  void BeginFrame() { ++frame_; }
  // One pass of a segment; `segmentTime` is that segment's clock (scaled or
  // real seconds since start). Never from inside that segment's own pass (a
  // programmer error; a release build ignores the call).
  void RunPass(TaskSegment segment, double segmentTime);
  // The World tells us when an object leaves the active hierarchy.
  void OnObjectDeactivated(const GameObject& object, bool destroyed);

 private:
  struct Record;
  struct Lane {
    std::vector<std::unique_ptr<Record>> tasks;
    double time = 0;
    bool running = false;
  };

  TaskHandle Start(Routine routine, const TaskOptions& options, bool loop);
  TaskHandle Launch(std::unique_ptr<Record> record);
  // Runs steps until the task waits or ends. Returns true when it ended.
  bool Advance(Record& record);
  bool Arm(Record& record, Wait wait);
  bool Ready(Record& record);
  void End(Record& record);
  void ResumeWaiters(Record& ended);
  Record* Find(TaskHandle task) const;
  void Compact(Lane& lane);
  Lane& LaneOf(TaskSegment segment) { return segment == TaskSegment::Scaled ? scaled_ : unscaled_; }

  Lane scaled_;
  Lane unscaled_;
  std::unordered_map<uint64_t, Record*> byId_;
  std::unordered_map<uint32_t, int> ownedCount_;  // object slot index -> live owned tasks
  uint64_t nextId_ = 1;
  int64_t frame_ = 0;
};

}  // namespace qm
