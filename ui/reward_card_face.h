// What a reward popover asks of the small reward card it shows. The shared
// reward card widget implements it, so the popovers draw a reward the way
// every reward list does while the framework stays below the widgets.
#pragma once

#include <string>

#include "data/reward_data.h"
#include "engine/core/ref.h"
#include "ui/ui_path.h"

namespace qm {

class IRewardCardFace {
 public:
  virtual ~IRewardCardFace() = default;
  // Draws `reward`, which must outlive the card's showing of it.
  virtual void ShowReward(RewardData& reward) = 0;
  virtual void SetReceivedShown(bool shown) = 0;
  virtual void SetCountShown(bool shown) = 0;
  virtual void SetCountText(const std::string& text) = 0;
  virtual void SetPressEnabled(bool enabled) = 0;
};

// The component implementing the face on the object at `path`, held weakly
// (empty, and logged once, when there is none).
inline Ref<Component> BindRewardCardFace(const Component& owner, const std::string& path, std::string_view field) {
  Ref<Transform> at = BindPath<Transform>(owner, path, field);
  Transform* t = at.Get();
  IRewardCardFace* face = t ? t->gameObject().GetComponent<IRewardCardFace>() : nullptr;
  if (t && !face)
    Log::WarnOnce(owner.gameObject().name() + "." + std::string(field),
                  "UI template " + owner.gameObject().name() + ": field " + std::string(field) + " at \"" + path +
                      "\" is no reward card");
  return Ref<Component>(dynamic_cast<Component*>(face));
}

inline IRewardCardFace* FaceOf(const Ref<Component>& card) { return dynamic_cast<IRewardCardFace*>(card.Get()); }

}  // namespace qm
