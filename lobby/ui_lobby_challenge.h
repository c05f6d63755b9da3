// The challenge tab: a recycling list of challenge modes, the PvP entry
// (which opens the PvP hub, after the nickname popup for a player without a
// name) and a coming-soon entry. The model and its rows live with the state.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/ui/recycling_list.h"
#include "lobby/ui_lobby_state.h"
#include "ui/ui_base_view.h"
#include "ui/widgets/widget.h"

namespace qm {

class ScrollRect;

class UILobbyChallengeModel {
 public:
  struct CellData {
    virtual ~CellData() = default;
  };
  struct CellPvPData : CellData {};
  struct CellComingSoonData : CellData {};

  std::vector<CellData*> CellDataList;
  std::unique_ptr<CellPvPData> PvPData = std::make_unique<CellPvPData>();
  std::unique_ptr<CellComingSoonData> ComingSoonData = std::make_unique<CellComingSoonData>();

  UILobbyChallengeModel() { ReflashCellData(); }
  void OnEnter() { ReflashCellData(); }
  void ReflashCellData();
};

class UIBaseChallengeFrame : public UIWidgetOf<RecyclingCell> {
 public:
  virtual void OnEnter() {}
  virtual void OnExit() {}
};

class UIChallengePvPFrame : public UIBaseChallengeFrame {
 public:
  // The hub when the player has a name or the PvP tutorial runs; else the
  // nickname popup, whose confirm opens the hub.
  void OnCellClick();

  // "Button" (path; the cell's own button when empty).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> Button;
};

class UILobbyChallengeView : public IUIBaseView<UILobbyChallengeModel>, public RecyclingListDataSource {
 public:
  static constexpr float kRowHeight = 460, kOtherHeight = 500;

  Ref<qm::ScrollRect> ScrollRect;
  Ref<RecyclingList> Scroll;
  std::string PvPFrame, ComingSoonFrame;

  void OnEnter(UILobbyChallengeModel& model) override;
  void OnExit() override;
  void OnRefresh();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  // "ScrollRect", "Scroll" (paths), "PvPFrame", "ComingSoonFrame" (cell templates).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[2];
};

class UILobbyChallengeState : public UILobbyTabState {
 public:
  UILobbyChallengeModel* Model = nullptr;
  UILobbyChallengeView* View = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnActive() override;
  void OnInactive() override;

 protected:
  RectTransform* Panel() const override;

 private:
  std::unique_ptr<UILobbyChallengeModel> model_;
};

}  // namespace qm
