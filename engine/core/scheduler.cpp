/*
 * Runs tasks as lists of step functions, resumed by one pass per segment. Start builds a record,
 * Launch files it in its segment's lane and in the id index, and Advance calls steps until one
 * returns a wait that Arm cannot satisfy at once. Each RunPass asks Ready whether that wait is
 * over and advances the task if so. An ended task leaves the index immediately, but its record
 * stays in the lane until Compact, since a step may end its own task while still executing.
 * BeginFrame must come before a frame's passes, or frame, time and condition waits cannot end.
 */
#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/check.h"
#include "engine/core/log.h"

namespace qm {

// The lanes own records through unique_ptr, so the raw pointers in byId_ stay valid while a lane's
// vector grows.
struct TaskScheduler::Record {
  uint64_t id = 0;
  TaskSegment segment = TaskSegment::Scaled;
  std::string tag;
  ObjectHandle owner;
  bool hasOwner = false;
  bool surviveDeactivation = false;
  std::vector<Routine::Step> steps;
  size_t stepIndex = 0;
  bool loop = false;  // StartLoop: the single step repeats until Done
  bool ended = false;

  // The current wait.
  Wait::Kind waitKind = Wait::Kind::None;
  int framesLeft = 0;
  double resumeAt = 0;
  std::function<bool()> condition;
  uint64_t awaited = 0;
  bool ready = false;  // an awaited task ended
  int64_t armedFrame = -1;  // the frame in which the wait began (it never ends in that frame)
  // Ids rather than pointers, because a waiter may be stopped and freed before this task ends.
  std::vector<uint64_t> waiters;
};

TaskScheduler::TaskScheduler() = default;
TaskScheduler::~TaskScheduler() = default;

TaskHandle TaskScheduler::Start(Routine routine, const TaskOptions& options) {
  return Start(std::move(routine), options, false);
}

TaskHandle TaskScheduler::Start(Routine routine, const TaskOptions& options, bool loop) {
  auto record = std::make_unique<Record>();
  record->loop = loop;
  record->steps = std::move(routine.steps_);
  record->segment = options.segment;
  record->tag = options.tag;
  record->surviveDeactivation = options.surviveDeactivation;
  if (options.owner) {
    // Checked before Launch, so a refused task runs no step.
    if (!options.owner->activeInHierarchy() || options.owner->IsDestroying()) {
      Log::Error("A frame task cannot start on the inactive object '" + options.owner->name() + "'");
      return {};
    }
    record->owner = options.owner->handle();
    record->hasOwner = true;
  }
  return Launch(std::move(record));
}

TaskHandle TaskScheduler::StartLoop(Routine::Step step, const TaskOptions& options) {
  Routine routine;
  routine.Then(std::move(step));
  return Start(std::move(routine), options, /*loop=*/true);
}

TaskHandle TaskScheduler::After(double seconds, std::function<void()> action, const TaskOptions& options) {
  return Start(Routine{[seconds] { return Wait::Seconds(seconds); },
                       [a = std::move(action)] {
                         a();
                         return Wait::Done();
                       }},
               options);
}

TaskHandle TaskScheduler::Launch(std::unique_ptr<Record> record) {
  record->id = nextId_++;
  Record& r = *record;
  // The count and the index entry must exist before Advance runs, because the first step may
  // already end the task and End undoes both.
  if (r.hasOwner) ++ownedCount_[r.owner.index];
  byId_[r.id] = &r;
  LaneOf(r.segment).tasks.push_back(std::move(record));
  TaskHandle handle(r.id);
  // The first step runs now, inside Start.
  Advance(r);
  return handle;
}

bool TaskScheduler::Arm(Record& r, Wait wait) {
  // Returns true when the task must keep running steps at once.
  r.waitKind = wait.kind;
  r.armedFrame = frame_;
  // The index moves on before the wait, so resuming lands on the next step; with `again` set it
  // stays and the same step is called once more.
  if (!wait.again) ++r.stepIndex;
  switch (wait.kind) {
    case Wait::Kind::None:
      return true;
    case Wait::Kind::Done:
      return false;
    case Wait::Kind::Frames:
      if (wait.frames <= 0) return true;
      r.framesLeft = wait.frames;
      return false;
    case Wait::Kind::Seconds:
      // Counts from the time given to the lane's latest pass. With a lane time of 10.0 and a wait
      // of 0.5 the task is due at 10.5; if passes come at 10.4 and 10.6, it resumes at 10.6.
      // Negative seconds count as 0.
      r.resumeAt = LaneOf(r.segment).time + std::max(0.0, wait.seconds);
      return false;
    case Wait::Kind::Until:
      r.condition = std::move(wait.condition);
      if (!r.condition || r.condition()) {
        r.condition = nullptr;
        return true;
      }
      return false;
    case Wait::Kind::Task: {
      Record* awaited = Find(wait.task);
      // A task waiting for itself could never be woken, so it continues instead.
      if (!awaited || awaited == &r) return true;  // already ended
      r.awaited = awaited->id;
      r.ready = false;
      awaited->waiters.push_back(r.id);
      return false;
    }
  }
  return false;
}

bool TaskScheduler::Advance(Record& r) {
  uint64_t id = r.id;
  for (;;) {
    if (r.ended) return true;
    if (r.stepIndex >= r.steps.size()) {
      // Wraps the single step of a loop back to the start. That step has to return a real wait or
      // Done at some point, since one that keeps returning Next repeats here within the same call.
      if (r.loop && !r.steps.empty()) {
        r.stepIndex = 0;
      } else {
        End(r);
        return true;
      }
    }
    // Called in place: records are only freed when a pass compacts, never
    // while a step runs, so a step may stop its own task; and a mutable
    // lambda keeps its state between calls.
    Wait wait = r.steps[r.stepIndex]();
    // The step may have stopped this very task, in which case the wait it returned is dropped.
    if (!byId_.count(id) || r.ended) return true;
    if (wait.kind == Wait::Kind::Done) {
      End(r);
      return true;
    }
    if (!Arm(r, std::move(wait))) return false;
  }
}

// Not a pure query: it counts frames down and calls the condition, so a pass must ask once per
// task.
bool TaskScheduler::Ready(Record& r) {
  switch (r.waitKind) {
    case Wait::Kind::Frames:
      // The frame test comes first so that a pass in the arming frame uses up no count. Frames(2)
      // armed in frame 5 drops to 1 in frame 6 and resumes in frame 7.
      return frame_ > r.armedFrame && --r.framesLeft <= 0;
    case Wait::Kind::Seconds:
      return frame_ > r.armedFrame && LaneOf(r.segment).time >= r.resumeAt;
    case Wait::Kind::Until:
      if (frame_ <= r.armedFrame) return false;
      if (!r.condition || r.condition()) {
        r.condition = nullptr;
        return true;
      }
      return false;
    case Wait::Kind::Task:
      return r.ready;
    default:
      return true;
  }
}

// The task is marked ended and unindexed before its waiters wake, because they may run steps at
// once and must see it as over. The early return keeps a second call from lowering the owner's
// count twice.
void TaskScheduler::End(Record& r) {
  if (r.ended) return;
  r.ended = true;
  r.condition = nullptr;
  byId_.erase(r.id);
  if (r.hasOwner) {
    auto it = ownedCount_.find(r.owner.index);
    if (it != ownedCount_.end() && --it->second <= 0) ownedCount_.erase(it);
  }
  ResumeWaiters(r);
}

void TaskScheduler::ResumeWaiters(Record& ended) {
  std::vector<uint64_t> waiters;
  waiters.swap(ended.waiters);
  for (uint64_t id : waiters) {
    Record* w = Find(TaskHandle(id));
    // A waiter stopped in the meantime is no longer found; the other tests confirm that the rest
    // still wait for this task.
    if (!w || w->waitKind != Wait::Kind::Task || w->awaited != ended.id) continue;
    w->ready = true;
    // Same segment, inside its pass: the waiter continues right now. Otherwise
    // its next pass picks it up.
    Lane& lane = LaneOf(w->segment);
    if (lane.running) {
      // The old wait is cleared before the steps run. If the pass reaches this waiter later, it
      // judges the new wait that Advance armed.
      w->waitKind = Wait::Kind::None;
      Advance(*w);
    }
  }
}

TaskScheduler::Record* TaskScheduler::Find(TaskHandle task) const {
  auto it = byId_.find(task.id());
  return it == byId_.end() ? nullptr : it->second;
}

void TaskScheduler::RunPass(TaskSegment segment, double segmentTime) {
  Lane& lane = LaneOf(segment);
  // A task running its own lane's pass again would step tasks mid-step.
  if (!QM_ASSERT(!lane.running, "TaskScheduler::RunPass re-entered from a task of the same pass")) return;
  // Set before any step runs, so second waits armed in this pass count from the new time.
  lane.time = segmentTime;
  lane.running = true;
  // Tasks started during the pass land beyond this count; they have run their first step already
  // and get their turn in the next pass. Access is by index because such an append can move the
  // vector's storage.
  const size_t count = lane.tasks.size();
  for (size_t i = 0; i < count; ++i) {
    Record* r = lane.tasks[i].get();
    if (r->ended) continue;
    if (!Ready(*r)) continue;
    r->waitKind = Wait::Kind::None;
    Advance(*r);
  }
  lane.running = false;
  Compact(lane);
}

void TaskScheduler::Compact(Lane& lane) {
  // erase_if keeps the order of the remaining records, which is what makes tasks run in start
  // order.
  std::erase_if(lane.tasks, [](const std::unique_ptr<Record>& r) { return r->ended; });
}

bool TaskScheduler::IsRunning(TaskHandle task) const { return Find(task) != nullptr; }

void TaskScheduler::Stop(TaskHandle task) {
  // Handle 0 and handles of ended tasks find no record and are ignored.
  if (Record* r = Find(task)) End(*r);
}

// End can resume waiters whose steps start new tasks, so the loop uses indices and rereads the
// size each turn. An empty tag matches the untagged tasks.
void TaskScheduler::StopTag(std::string_view tag) {
  for (Lane* lane : {&scaled_, &unscaled_})
    for (size_t i = 0; i < lane->tasks.size(); ++i)
      if (Record* r = lane->tasks[i].get(); !r->ended && r->tag == tag) End(*r);
}

void TaskScheduler::StopOwner(const GameObject& owner) {
  // Quick exit when no live task has an owner in this slot. The count is keyed by slot index
  // alone, so the loop still compares whole handles.
  if (!ownedCount_.count(owner.handle().index)) return;
  ObjectHandle h = owner.handle();
  for (Lane* lane : {&scaled_, &unscaled_})
    for (size_t i = 0; i < lane->tasks.size(); ++i)
      if (Record* r = lane->tasks[i].get(); !r->ended && r->hasOwner && r->owner == h) End(*r);
}

void TaskScheduler::StopOwnerTag(const GameObject& owner, std::string_view tag) {
  if (!ownedCount_.count(owner.handle().index)) return;
  ObjectHandle h = owner.handle();
  for (Lane* lane : {&scaled_, &unscaled_})
    for (size_t i = 0; i < lane->tasks.size(); ++i)
      if (Record* r = lane->tasks[i].get(); !r->ended && r->hasOwner && r->owner == h && r->tag == tag) End(*r);
}

void TaskScheduler::StopAll() {
  for (Lane* lane : {&scaled_, &unscaled_})
    for (size_t i = 0; i < lane->tasks.size(); ++i)
      if (Record* r = lane->tasks[i].get(); !r->ended) End(*r);
}

// Ended records still awaiting Compact are not counted, as End has already removed them from the
// index.
size_t TaskScheduler::runningCount() const { return byId_.size(); }

std::vector<std::string> TaskScheduler::runningTags() const {
  std::vector<std::string> tags;
  for (const Lane* lane : {&scaled_, &unscaled_})
    for (const auto& record : lane->tasks)
      if (!record->ended && !record->tag.empty()) tags.push_back(record->tag);
  return tags;
}

void TaskScheduler::OnObjectDeactivated(const GameObject& object, bool destroyed) {
  if (!ownedCount_.count(object.handle().index)) return;
  ObjectHandle h = object.handle();
  for (Lane* lane : {&scaled_, &unscaled_})
    for (size_t i = 0; i < lane->tasks.size(); ++i) {
      Record* r = lane->tasks[i].get();
      if (r->ended || !r->hasOwner || !(r->owner == h)) continue;
      // Surviving tasks keep their owner, so a later destruction still finds and ends them.
      if (destroyed || !r->surviveDeactivation) End(*r);
    }
}

}  // namespace qm
