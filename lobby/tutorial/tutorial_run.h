// One tutorial run and its pages: the run walks the rows of its tutorial
// type in table order, one page a row; a page shows its row through the
// overlay (focus, talk, system text, gift, timer). Leaving a page waits a
// moment, hides the overlay and plays the next row; leaving the last one
// completes the run. Pages that need more than their row are page classes
// picked by the row's exception number.
#pragma once

#include <memory>
#include <vector>

#include "data/table_enums.h"
#include "engine/core/scheduler.h"
#include "foundation/event_message.h"

namespace qm {

struct TableTutorialData;
class UITutorialOverlay;

class BaseTutorialPageData {
 public:
  const TableTutorialData* CurrentTableTutorialData = nullptr;
  const TableTutorialData* PrevTableTutorialData = nullptr;
  TaskHandle durationTaskHandle;

  virtual ~BaseTutorialPageData();
  // Only keeps the two rows.
  virtual void OnEnter(const TableTutorialData* current, const TableTutorialData* prev);
  virtual void OnPlay();
  virtual void OnEvent(EventMessage& msg) {}
  // Stops what the page started (its timer, the talk box's writing), so
  // nothing of a page that is gone moves the next one on.
  virtual void OnLeave();
  // Aborts the tutorial.
  virtual void OnClose();

 protected:
  // Set once the page aborted the run; the rest of its play is skipped.
  bool closed_ = false;
};

class BaseTutorialStateData {
 public:
  static constexpr double kLeaveDelay = 0.05;

  std::unique_ptr<BaseTutorialPageData> DefaultPage;
  BaseTutorialPageData* CurPage = nullptr;
  const TableTutorialData* CurrentTableTutorialData = nullptr;
  const TableTutorialData* PrevTableTutorialData = nullptr;
  int Index = 0;
  TaskHandle leaveTaskHandle;

  BaseTutorialStateData();
  virtual ~BaseTutorialStateData();

  virtual void OnEnter();
  virtual void OnPlay();
  virtual void OnEvent(EventMessage& msg);
  virtual void OnLeave();
  virtual void CorLeaveDelay();
  // Seconds more before the coming page (read once the index has moved).
  virtual float PageDelay() { return 0; }
  virtual void OnClose();
  virtual void OnComplete();
  void SendLogEvent();

 protected:
  // The page class of a row; null plays the default page.
  virtual std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) { return nullptr; }
  const std::vector<const TableTutorialData*>& Rows() const;

 private:
  std::unique_ptr<BaseTutorialPageData> specialPage_;
};

// The first battle's run: its special pages are in tutorial_battle_pages.h.
class TutorialStateData_Battle : public BaseTutorialStateData {
 protected:
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

class TutorialStateData_CardUpgrade : public BaseTutorialStateData {
 public:
  static constexpr float kPageSixDelay = 0.3f;
  float PageDelay() override;
  void OnComplete() override;

 protected:
  // Its special pages are in tutorial_card_pages.h.
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

class TutorialStateData_ChallengePvP : public BaseTutorialStateData {
 public:
  void OnComplete() override;

 protected:
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

class TutorialStateData_GuideQuestStart : public BaseTutorialStateData {
 protected:
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

class TutorialStateData_GuideQuestFinish : public BaseTutorialStateData {
 protected:
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

class TutorialStateData_Tavrendel : public BaseTutorialStateData {
 public:
  void OnComplete() override;

 protected:
  // Its special pages are in tutorial_town_pages.h; page 1 is always the first page's class.
  std::unique_ptr<BaseTutorialPageData> CreatePage(const TableTutorialData& row) override;
};

// The guide quest's first page: the first guide quest becomes current.
class TutorialStateGuideQuestStart_01 : public BaseTutorialPageData {
 public:
  void OnPlay() override;
};

// The guide quest's last page: a toast as it is left.
class TutorialStateGuideQuestFinish_01 : public BaseTutorialPageData {
 public:
  static constexpr std::string_view kToast = "Localize_Toast_38";
  void OnLeave() override;
};

}  // namespace qm
