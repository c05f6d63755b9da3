// How the title covers the screen while it swaps scenes: the full-screen
// UITransition kept in the persistent scene when there is one; otherwise the
// same steps run without a picture, so a game without it still changes
// scenes. Either way `onFadeIn` runs once when the screen counts as covered,
// then `waitFunc` is tested at once and every 0.1 s of real time until it
// returns true, and the screen uncovers.
#pragma once

#include <functional>

namespace qm {

class UITransition;

class SceneTransition {
 public:
  static constexpr double kWaitPoll = 0.1;

  // The persistent scene's transition, shown or hidden; null when none.
  static UITransition* Find();
  static void Show(bool isTip, std::function<void()> onFadeIn, std::function<bool()> waitFunc);
};

}  // namespace qm
