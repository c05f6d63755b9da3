// The special pages of the town tutorial: the first page completes the whole
// chapter when the artifact workshop already stands; the others walk the
// player through building it: one popup close allowed, the wait for the
// build popup behind the blocker, the wait for the build itself and the
// wait for the opening gift's popup to close.
#pragma once

#include <string_view>

#include "engine/core/scheduler.h"
#include "lobby/tutorial/tutorial_run.h"

namespace qm {

struct BuildingData;

// The profile's artifact workshop; null without a town record.
BuildingData* TutorialArtifactWorkshop();

class TutorialStatePage_Tavrendel_First : public BaseTutorialPageData {
 public:
  void OnEvent(EventMessage& msg) override;
};

// Closing one popup is allowed; the close locks closing again and the page stays.
class TutorialStatePage_TavrendelOneClose : public BaseTutorialPageData {
 public:
  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
};

// Its plot slides in with the town tab the page before opened: the
// spotlight follows the plot until it rests, so the tap lands on it.
class TutorialStatePage_Tavrendel_01 : public TutorialStatePage_TavrendelOneClose {
 public:
  ~TutorialStatePage_Tavrendel_01() override;
  void OnPlay() override;
  void OnLeave() override;

 private:
  void StopFollow();
  TaskHandle followTask_;
};
class TutorialStatePage_Tavrendel_05 : public TutorialStatePage_TavrendelOneClose {};

// A page that holds the full-screen blocker while it waits; it hides the
// blocker whenever it ends, so an aborted run never leaves the screen locked.
class TutorialStatePage_TavrendelBlocked : public BaseTutorialPageData {
 public:
  ~TutorialStatePage_TavrendelBlocked() override;
  void OnLeave() override;
  void OnClose() override;

 protected:
  void SetBlocked(bool on);

 private:
  bool blocked_ = false;
};

// Waits behind the blocker for the build popup to finish opening, then
// points at its target; the popup cannot be closed meanwhile. When no build
// popup is showing (the workshop is already under way or waits to be
// collected, so the plot's tap opened a toast or the gift; or the talk was
// tapped instead of the plot) the run ends there instead of waiting.
class TutorialStatePage_Tavrendel_02 : public TutorialStatePage_TavrendelBlocked {
 public:
  static constexpr std::string_view kBuildButtonMarker = "Focus_TavrendelBuild_BuildButton";
  // A popup that finished opening before the page played sent its message
  // already: the page points at its target this long after playing.
  static constexpr double kOpenWaitSeconds = 1.5;

  ~TutorialStatePage_Tavrendel_02() override;
  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
  void OnLeave() override;

 private:
  void FocusTarget();
  void StopWait();
  TaskHandle waitTask_;
};

// Holds the blocker while the workshop is being built, checking once a
// second; a frame after the build is over the page moves on.
class TutorialStatePage_Tavrendel_03 : public TutorialStatePage_TavrendelBlocked {
 public:
  static constexpr double kPollSeconds = 1;
  static constexpr float kSpotMargin = 100;

  ~TutorialStatePage_Tavrendel_03() override;
  void OnPlay() override;
  void OnLeave() override;

 private:
  void StopPoll();
  TaskHandle pollTask_;
};

// Closing is allowed until the reward popup has closed, which moves the page on.
class TutorialStatePage_Tavrendel_04 : public BaseTutorialPageData {
 public:
  void OnPlay() override;
  void OnEvent(EventMessage& msg) override;
  void OnLeave() override;
};

}  // namespace qm
