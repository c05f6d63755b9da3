// The player's option switches, saved in the profile; the options popup and
// the sound, notification and haptics code read them.
#pragma once

namespace qm {

struct OptionData {
  bool isBGM = false;
  bool isSFX = false;
  bool isNotification = false;
  bool isVibration = false;

  template <class F>
  void Fields(F& f) {
    f("isBGM", isBGM);
    f("isSFX", isSFX);
    f("isNotification", isNotification);
    f("isVibration", isVibration);
  }
};

}  // namespace qm
