// One guide quest the player has reached, as the profile saves it, with its
// progress read from the live state by the goal's type (its own counter for
// goals nothing else counts). The guide quest screens show and claim it.
#pragma once

#include "data/i_game_data.h"
#include "data/table_enums.h"

namespace qm {

struct TableGuideData;

struct GuideData : IGameData {
  int count = 0;
  bool isRewarded = false;

  GuideData() = default;
  explicit GuideData(std::string key) : IGameData(std::move(key)) {}

  // The guide row of Key; null when it has left the table.
  const qm::TableGuideData* TableGuideData() const;
  // The goal's progress value, by the row's guide type.
  int GetCount() const;
  // What a goal that starts above the player's value adds to both ends.
  int GetAddCount() const;
  int GetProgressCount() const;  // progress shown, from 0
  int GetAchieveCount() const;   // target shown
  // Progress over target; a goal without a span reads 1 once complete, else 0.
  float GetProgress() const;
  bool IsComplete() const;
  // count += n when the goal is of that type.
  void AssignGuide(eGuideType type, int n);

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("count", count);
    f("isRewarded", isRewarded);
  }
};

}  // namespace qm
