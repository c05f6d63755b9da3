// A reward already committed to the profile and saved (a paid package's
// gifts, a daily shop slot): the reward popup reveals it as it stands and
// never grants it again. It is the fifth form of "OpenRewardPopup":
//   EventParam<GrantedReward, std::shared_ptr<LogData>, PopupCallback>
// where the log record (may be null) names the analytics of an offer the
// popup makes on top, e.g. the daily slot's ad-multiply video.
#pragma once

#include "data/reward_data.h"

namespace qm {

struct GrantedReward {
  // As granted: a box or bundle carries the contents that were drawn and
  // added, so the reveal shows exactly those.
  RewardData reward;
};

}  // namespace qm
