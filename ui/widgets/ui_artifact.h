// Artifact faces (a Rune row and the player's record): the rune's picture on
// the artifact background, its level or the running upgrade's countdown,
// the lock reason of the workshop level and a selection outline.
#pragma once

#include <string>

#include "foundation/date_time.h"
#include "ui/widgets/ui_card.h"

namespace qm {

struct ArtifactData;
struct TableRuneData;

class UIBaseArtifact : public IUICard {
 public:
  const qm::TableRuneData* TableRuneData = nullptr;
  qm::ArtifactData* artifactData = nullptr;

  qm::ArtifactData* ArtifactData() const { return artifactData; }
  BaseCardData* GetBaseCardData() const override;
  void OnEnter(BaseCardData* cardData) override;
  void OnRefresh() override;
  virtual void OnRefreshExist() {}
};

class UIArtifact : public UIBaseArtifact {
 public:
  static constexpr std::string_view kDefaultEvent = "OnArtifactSelect";

  Slot<GameObject> GoLegendBG, GoLegendFrame;  // optional
  Slot<Label> TextLevel;
  Slot<GameObject> GoTimerFrame;
  Slot<Label> TextTimer;
  bool isTimerActive = true;
  Slot<GameObject> GoLevel;
  std::string eventName = std::string(kDefaultEvent);
  Slot<GameObject> GoSelectOutline;  // optional

  // Also sets the press message back to "OnArtifactSelect".
  void OnEnter(BaseCardData* cardData) override;
  void OnRefreshExist() override;
  void OnReflashExist() override { OnRefreshExist(); }
  virtual void OnSelectChange(bool isSelect) {}
  void OnShake() override { StartShake(); }
  void OnClear() override { StopShake(); }

  void SetTimerActive(bool active) { isTimerActive = active; }
  void SetLevelActive(bool active) { GoLevel.SetActive(active); }
  void OnSelectOutlineActive(bool active) { GoSelectOutline.SetActive(active); }
  void SetSelectEventName(std::string name) { eventName = std::move(name); }
  // The upgrade timer's refresh: the remaining time, with hours from one hour on.
  void OnTimerEvent(double elapsed);
  void OnFrameClick() override;

  // The countdown text of a remaining upgrade time.
  static std::string TimerText(TimeSpan remain);
  // The key of the timer this widget refreshes on; empty when none.
  const std::string& hookedTimer() const { return hookedKey_; }

  bool LoadFields(const Fields& fields) override;

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  // Takes this widget's refresh off the timer it was hooked to.
  void Unhook();
  std::string hookedKey_;
};

}  // namespace qm
