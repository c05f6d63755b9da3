// One tutorial chapter as the profile saves it: its first row's key and
// whether it was finished. The chapter's type is filled from the row at start.
#pragma once

#include "data/i_game_data.h"
#include "data/table_enums.h"

namespace qm {

struct TutorialData : IGameData {
  bool isComplete = false;
  eTutorialType tutorialType = eTutorialType::None;  // not saved

  TutorialData() = default;
  explicit TutorialData(std::string key) : IGameData(std::move(key)) {}

  template <class F>
  void Fields(F& f) {
    IGameData::Fields(f);
    f("isComplete", isComplete);
  }
};

}  // namespace qm
