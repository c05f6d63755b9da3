// The time-over tie-break both battle types share: after a second of real
// time and its looping sound, two sides lose the same health every real
// frame, the first side hit first, until one falls. The battle type says
// what each side's health is and how a hit lands.
#pragma once

#include <functional>
#include <string_view>

namespace qm {

inline constexpr std::string_view TimeOverDrainSound = "Sound_SFX_UI_33";

struct TimeOverDrainSides {
  std::function<float()> firstHP, secondHP;
  // Each hit returns whether that side still stands.
  std::function<bool(float damage)> hitFirst, hitSecond;
};

// Starts the drain on the unscaled segment; the smaller health, rounded
// down, goes in `frames` equal hits and the last frame deals the remainder.
void StartTimeOverDrain(TimeOverDrainSides sides, int frames);

}  // namespace qm
