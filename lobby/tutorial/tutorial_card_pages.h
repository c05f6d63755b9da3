// The special pages of the card-upgrade and PvP tutorials: page 04 readies
// the first card and the gold for an upgrade and points at that card in the
// card tab; pages 07 and 08 let the player close one popup and move on when
// it closes; the PvP pages spotlight their target without the finger.
#pragma once

#include <string_view>

#include "lobby/tutorial/tutorial_run.h"

namespace qm {

class UILobbyCardState;

class TutorialStatePage_CardUpgrade_04 : public BaseTutorialPageData {
 public:
  static constexpr std::string_view kCard = "Card_10001";
  static constexpr std::string_view kUpgradeLevel = "CardLevel_10002";
  static constexpr int kCardCount = 3;
  UILobbyCardState* state = nullptr;

  void OnPlay() override;
};

// One popup may be closed; its closing moves the tutorial on.
class TutorialStatePage_CardUpgradeClose : public BaseTutorialPageData {
 public:
  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
  void OnLeave() override;

 protected:
  explicit TutorialStatePage_CardUpgradeClose(bool dropFocusCompletion) : dropFocusCompletion_(dropFocusCompletion) {}

 private:
  bool dropFocusCompletion_;
};

class TutorialStatePage_CardUpgrade_07 : public TutorialStatePage_CardUpgradeClose {
 public:
  TutorialStatePage_CardUpgrade_07() : TutorialStatePage_CardUpgradeClose(false) {}
};

class TutorialStatePage_CardUpgrade_08 : public TutorialStatePage_CardUpgradeClose {
 public:
  TutorialStatePage_CardUpgrade_08() : TutorialStatePage_CardUpgradeClose(true) {}
};

// The spotlight on the row's target, without the finger; a target not
// registered (a screen still to come) leaves the page as the base played it.
class TutorialStatePage_ChallengePvPSpot : public BaseTutorialPageData {
 public:
  void OnPlay() override;
};

class TutorialStatePage_ChallengePvP_01 : public TutorialStatePage_ChallengePvPSpot {};
class TutorialStatePage_ChallengePvP_02 : public TutorialStatePage_ChallengePvPSpot {};

}  // namespace qm
