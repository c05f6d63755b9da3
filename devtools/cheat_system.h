// The cheat registrar: at its start it registers the game's cheat commands
// with the console, in one fixed order, each under its own name. Cheats act
// on the live game state and the clock offset, refresh open screens with UI
// messages and never save the profile. Numbers a tester types are held to
// the profile's bounds; what cannot be held is refused with a red line.
#pragma once

#include <string>

#include "devtools/cheat_base.h"

namespace qm {

struct CheatData {
  static std::string MonsterKey;
};

class CheatSystem : public CheatBase {
 public:
  static bool isTestStageMode;
  static bool isCreateveMode;

  // The word at `index` of GetParams(text); empty when there is none.
  static std::string ConvertText(const std::string& text, int index);
  // That word as a 32-bit signed decimal number; 0 when missing or malformed.
  static int ConvertNumber(const std::string& text, int index);

 protected:
  void Start() override;
  // The shortcuts: in creative mode keys 1 and 2 swap the unit of a sling
  // slot, in the test stage keypad plus spawns a monster; the preview's
  // camera follows its unit.
  void Update() override;
  void LateUpdate() override;
};

}  // namespace qm
