// A pooled visual effect: a copy of a template in "EffectPool", taken by
// name through EffectManager, played once and returned when it ends. Each
// kind decides when that is (its clip, particles or tween end, a duration
// passes, or a caller ends it). The setters return the effect for chaining.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/object.h"

namespace qm {

namespace EffectName {
inline constexpr std::string_view EffectMove_Coin = "EffectMove_Coin";
inline constexpr std::string_view EffectMove_Trophy = "EffectMove_Trophy";
inline constexpr std::string_view EffectMove_Star = "EffectMove_Star";
inline constexpr std::string_view EffectMove_Mana = "EffectMove_Mana";
inline constexpr std::string_view EffectMove_Exp = "EffectMove_Exp";
inline constexpr std::string_view EffectMove_Crown = "EffectMove_Crown";
inline constexpr std::string_view EffectMove_PvPStar = "EffectMove_PvPStar";
inline constexpr std::string_view Effect_Damage = "Effect_Damage";
}  // namespace EffectName

class BaseEffect : public Component {
 public:
  std::function<void()> endAction;  // runs once, after the effect went back to its pool
  float startTime = 0;              // scaled game time of the take
  float duration = 0;               // seconds; what it means is the kind's
  bool isLoop = false;

  // Run at every take. Clears the completion of the copy's last use, so it
  // can never fire for this one.
  virtual void Initialize() { endAction = nullptr; }
  virtual void Play() {}
  // Back to "EffectPool", then the completion once.
  virtual void End();

  BaseEffect& OnPlay() {
    Play();
    return *this;
  }
  BaseEffect& SetDuration(float seconds) {
    duration = seconds;
    return *this;
  }
  BaseEffect& SetLoop(bool loop) {
    isLoop = loop;
    return *this;
  }
  BaseEffect& SetComplete(std::function<void()> complete) {
    endAction = std::move(complete);
    return *this;
  }
  BaseEffect& SetLocalPosition(float x, float y);

  // {"duration", "isLoop"}
  bool LoadFields(const Fields& fields) override;

 protected:
  // Runs `action` after `seconds` of game time, as long as this use of the
  // copy lasts (a return to the pool or a new take cancels it).
  void AfterThisUse(double seconds, std::function<void()> action);
};

}  // namespace qm
