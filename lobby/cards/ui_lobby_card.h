// The card tab: one recycling list of the selected deck, the middle bar, the
// owned cards three to a row, a separator and the cards not owned yet, with
// the card selector floating over the rows. Equip mode (a card chosen to go
// into the deck) shows only the deck and the chosen card; a tap on a deck
// card puts the chosen card in its place. The tab answers the card
// information popup's questions, opens the level-up popup after an upgrade
// and flies the upgrade's experience to the level badge.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/ui/recycling_list.h"
#include "foundation/object_pool.h"
#include "ui/ui_base_view.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

struct BaseCardData;
struct CardData;
class CardSelector;
class IUICard;
class ScrollRect;
class UICard;

class UIBaseLobbyCardModel {
 public:
  virtual ~UIBaseLobbyCardModel() = default;
  BaseCardData* EquipData = nullptr;
  bool IsEquipMode() const { return EquipData != nullptr; }
};

class UILobbyCardModel : public UIBaseLobbyCardModel {
 public:
  struct CellData {
    virtual ~CellData() = default;
  };
  struct CellDeckData : CellData {};
  struct CellMiddleData : CellData {};
  struct CellChangeData : CellData {};
  struct CellLineData : CellData {};
  struct CellInvenData : CellData {
    int index = 0;
    bool isExist = false;
  };

  // The rows in display order; the records belong to the model.
  std::vector<CellData*> CellDataList;
  std::unique_ptr<CellDeckData> DeckData = std::make_unique<CellDeckData>();
  std::unique_ptr<CellMiddleData> MiddleData = std::make_unique<CellMiddleData>();
  std::unique_ptr<CellChangeData> ChangeData = std::make_unique<CellChangeData>();
  std::unique_ptr<CellLineData> LineData = std::make_unique<CellLineData>();
  std::vector<std::unique_ptr<CellInvenData>> InvenDataList, InvenNotDataList;
  std::vector<CardData*> CardDataList, CardNotDataList;
  ObjectPool<CellInvenData> PoolInvenData;

  void OnEnter() { ReflashCellData(); }
  void ReflashCellData();
  void ReflashInvenData();
  // Puts dest's key in place of source's in the selected deck. Refused
  // (false, logged, nothing changed) without a selected deck or when dest is
  // already in it, so a deck never holds a card twice.
  bool ChangeCard(BaseCardData* source, BaseCardData* dest);
};

class UILobbyCardView : public IUIBaseView<UILobbyCardModel>, public RecyclingListDataSource {
 public:
  static constexpr const char* SelectorParentName = "TopContainer";
  static constexpr float kDeckHeight = 1110, kChangeHeight = 130, kMiddleHeight = 130, kInvenHeight = 400,
                         kLineHeight = 200, kOtherHeight = 500;
  static constexpr float kSelectorReach = 600;  // how far below its point the selector's buttons reach
  static constexpr float kFadeStep = 0.1f;
  static constexpr float kTutorialGlideSeconds = 1;

  Ref<qm::ScrollRect> ScrollRect;
  Ref<RecyclingList> Scroll;
  std::string DeckFrame, ChangeFrame, MiddleFrame, InvenFrame, LineFrame;
  Ref<CardSelector> Selector;

  void OnEnter(UILobbyCardModel& model) override;
  void OnExit() override;
  virtual void OnRefresh();
  virtual void OnFadeDeck();
  virtual void OnDefualtMode();
  virtual void OnChangeMode();
  virtual void OnDeckClear() {}
  // The visible card widget showing `key`; null when no visible row holds it.
  virtual IUICard* GetUICard(const std::string& key);
  void OnSelect(UICard& card);
  void HideSelector();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  // "ScrollRect", "Scroll", "Selector" (paths), "DeckFrame", "ChangeFrame",
  // "MiddleFrame", "InvenFrame", "LineFrame" (cell templates).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  const UILobbyCardModel::CellData* Row(int dataIndex) const;
  void StopFades();
  std::vector<IUICard*> VisibleDeckCards() const;
  std::string paths_[3];
  std::vector<TaskHandle> fades_;
};

class UILobbyCardState : public UISubState_Base {
 public:
  static constexpr const char* kChangeLog = "LogEvent_Change_Card";

  UILobbyCardModel* Model = nullptr;
  UILobbyCardView* View = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnActive() override;
  void OnInactive() override;
  void OnEvent(EventMessage& msg) override;
  Transform* OwnerView() override;

  // The lobby's card view; null without a lobby screen.
  static UILobbyCardView* FindView();

 private:
  void OnCardSelect(UICard& card);
  void OnUpgradeComplete(CardData* card);
  std::unique_ptr<UILobbyCardModel> model_;
};

}  // namespace qm
