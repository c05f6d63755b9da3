// The small reward card the popovers show: a reward's icon on its grade's
// tint with its amount, optionally clickable and marked as received.
#pragma once

#include <string>

#include "data/reward_data.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

namespace qm {

class UIPopoverRewardCard : public Component {
 public:
  Ref<Image> ImageBG;
  Ref<Image> ImageIcon;
  Ref<Label> TextCount;
  Ref<Transform> GoReceived;
  // Whether a tap on the card asks for its popover.
  bool isButtonEnable = true;

  // Draws the reward: icon, tint and "x" + amount.
  void OnEnter(const RewardData& reward);
  void SetReceived(bool received) { SetShownRef(GoReceived, received); }
  void SetCountShown(bool shown) { SetShownRef(TextCount, shown); }

  // "ImageBG", "ImageIcon", "TextCount", "GoReceived": paths from the card.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  template <class T>
  static void SetShownRef(const Ref<T>& ref, bool shown) {
    if (T* c = ref.Get()) c->gameObject().SetActive(shown);
  }
  std::string paths_[4];
};

}  // namespace qm
