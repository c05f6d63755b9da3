// The full-screen transition between scenes: an in-clip covers the screen,
// the caller works while it is covered (loads a scene, swaps a state), a
// wait of fixed real time or until a condition holds, then an out-clip
// uncovers it and the transition hides itself. It can show a gameplay tip
// while covering. The UI manager owns the one transition of the persistent
// scene; its cover is drawn over everything else, its waits run on real time.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/scheduler.h"

namespace qm {

class AnimationPlayer;

class UITransition : public Component {
 public:
  static constexpr std::string_view TEXT_TIP = "TIP\n";
  static constexpr std::string_view InName = "UITransition_In";
  static constexpr std::string_view OutName = "UITransition_Out";
  static constexpr std::string_view BeginnerTipTrophyKey = "DefineValue_BIGIINER_TIP_APPEAR_TROPHY";
  static constexpr double kWaitPoll = 0.1;  // seconds of real time between tests of the wait condition

  std::function<void()> onFadeIn;   // once, when the screen is covered
  std::function<void()> onWait;     // once, when the wait is over
  std::function<void()> onFadeOut;  // once, after the transition hid itself
  float waitDuration = 0;           // kept until the next SetFadeWait
  std::function<bool()> waitFunc;   // kept until the next SetFadeWait
  Color coverColor = Color::FromRgba8(0x1B, 0x22, 0x36);

  // Whether a tip is one of the beginners' tips: the game data's rule on the
  // player's trophies, which the data layer sets for the running engine when
  // the profile is loaded. Unset, every player counts as a beginner.
  static void SetBeginnerTipRule(std::function<bool()> isBeginner);

  // The tip line shown while covered; empty without a tip.
  const std::string& TextTip() const { return textTip_; }

  UITransition& Show(bool isTip);
  UITransition& SetFadeIn(std::function<void()> callback);
  UITransition& SetFadeWait(std::function<void()> callback, float seconds);
  UITransition& SetFadeWait(std::function<void()> callback, std::function<bool()> predicate);
  UITransition& SetFadeOut(std::function<void()> callback);

  enum class Phase { Hidden, Covering, Covered, Uncovering };
  Phase phase() const { return phase_; }
  // How much of the screen the cover hides now, 0 to 1.
  float Coverage() const;

  // {"coverColor": "#RRGGBB"}
  bool LoadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  AnimationPlayer* Player() const;
  void Covered();
  void Uncover();
  void Hidden();
  void StopWait();
  void DrawCover(class Framebuffer& framebuffer) const;

  std::string textTip_;
  Phase phase_ = Phase::Hidden;
  TaskHandle wait_;
  int overlayPass_ = 0;
};

}  // namespace qm
