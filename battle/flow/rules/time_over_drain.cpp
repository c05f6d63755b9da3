/*
 * Runs the drain as a scheduled routine whose last step repeats each frame until a hit reports
 * that its side fell. The steps share one heap-held state, which therefore outlives the starting
 * call.
 */
#include "battle/flow/rules/time_over_drain.h"

#include <algorithm>
#include <memory>

#include "app/sound_manager.h"
#include "engine/core/engine.h"
#include "engine/core/scheduler.h"

namespace qm {

void StartTimeOverDrain(TimeOverDrainSides sides, int frames) {
  struct Drain {
    TimeOverDrainSides sides;
    int decreaseHP = 0;
    float damage = 0;
    float totalDam = 0;
  };
  auto drain = std::make_shared<Drain>();
  drain->sides = std::move(sides);
  drain->decreaseHP = std::min(int(drain->sides.firstHP()), int(drain->sides.secondHP()));
  // With healths 100.5 and 250 over 50 frames, decreaseHP is 100 and each hit 2.
  drain->damage = float(drain->decreaseHP) / float(std::max(1, frames));
  Routine routine;
  routine.WaitSeconds(1);
  routine.Do([] {
    if (SoundManager* sound = SoundManager::Registered()) sound->OnPlay(TimeOverDrainSound, 0, true);
  });
  routine.Then([drain] {
    TimeOverDrainSides& s = drain->sides;
    float a = drain->totalDam + drain->damage;
    // In that example frame 50 reaches 100, so the hit becomes the 2.5 the weaker side still has,
    // fraction included.
    if (a >= float(drain->decreaseHP)) {
      drain->damage = std::min(s.firstHP(), s.secondHP());
      drain->totalDam = float(drain->decreaseHP);
      a = drain->damage + float(drain->decreaseHP);
    }
    drain->totalDam = a;
    // The first side is hit first: at equal health it falls.
    if (!s.hitFirst(drain->damage)) return Wait::Done();
    if (!s.hitSecond(drain->damage)) return Wait::Done();
    return Wait::Frame().Again();
  });
  TaskOptions options;
  options.segment = TaskSegment::Unscaled;
  Engine::Get().tasks().Start(std::move(routine), options);
}

}  // namespace qm
