// The PvP deck popup: the day's pool of cards four to a row under the PvP
// deck. A pool card is equipped by choosing the deck card it replaces; the
// game can recommend a deck from the pool, and a rewarded video draws a new
// pool a few times a day. The popup also opens the card information and
// level-up popups for the cards it shows.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scheduler.h"
#include "engine/ui/recycling_list.h"
#include "lobby/cards/card_frames.h"
#include "popups/pvp_offers_settings/pvp_view_fields.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

struct BaseCardData;
struct CardData;
class CardSelector;
class ScrollRect;
class UICard;

// The PvP deck: its cards and their average mana cost; no deck tabs.
class UIPvPCardDeckFrame : public UIBaseCardDeckFrame {
 public:
  static constexpr const char* kAverageText = "Localize_Common_6";
  Slot<Label> TextAverageManaCost;

  void RefreshCellView() override;
  // "TextAverageManaCost" (path) beside the base's fields.
  bool LoadFields(const Fields& fields) override;

 protected:
  // The PvP deck is one deck: no tabs to number.
  void OnCreate() override {}
};

// One row of pool cards: the card tab's row, with the deck mark and the
// count bar and mana frame only on owned cards outside the deck.
class UIPvPCardInvenFrame : public UICardInvenFrame {
 protected:
  void ShowRowCard(IUICard& widget, CardData* card) override;
};

// The card being equipped.
class UIPvPCardChangeFrame : public UIBaseCardChangeFrame {};

class UIPvPDeckPopupModel : public PopupModel {
 public:
  struct CellInvenData {
    int index = 0;
  };
  static constexpr float kCardsPerRow = 4;

  BaseCardData* EquipData = nullptr;  // the pool card being equipped; not owned
  std::vector<CardData*> CardInvenDataList;  // null for a pool key without a card
  std::vector<CellInvenData> CellInvenDataList;

  bool IsEquipMode() const { return EquipData != nullptr; }
  void OnEnter(PopupCallback callback) override;
  void OnExit() override;
  // The rows of the pool, empty in equip mode.
  void ReflashCellData();
  void OnCardSort();
  // True when a goes before b: owned, in the PvP deck, higher grade, lower sort index.
  static bool CompareCardInven(const CardData& a, const CardData& b);
  // The card being equipped takes `slot`'s place in the PvP deck. Refused
  // (false, logged) when `slot` is not in the deck or the card is in it already.
  bool SwapIntoDeck(const BaseCardData& slot);
};

class UIPvPDeckPopupView : public UIBasePopupView<UIPvPDeckPopupModel>, public RecyclingListDataSource {
 public:
  static constexpr std::string_view ReflashTimerKey = "PvPDeckReflashTimer";
  static constexpr const char* SelectorParentName = "TopContainer";
  static constexpr float kRowHeight = 280, kEmptyHeight = 500;
  static constexpr float kSelectorReach = 350;  // how far below its point the selector's buttons reach
  static constexpr float kDeckSelectorScale = 0.8f, kInvenSelectorScale = 0.7f;
  static constexpr float kFadeStep = 0.1f;

  Ref<qm::ScrollRect> ScrollRect;
  Ref<RecyclingList> Scroll;
  Ref<UIPvPCardDeckFrame> DeckFrame;
  Ref<UIPvPCardChangeFrame> ChangeFrame;
  std::string InvenFrame;  // the row template
  Ref<CardSelector> Selector;
  Ref<Label> TextDeckReflash, TextDeckReflashTime;
  Ref<Transform> GoReflashDeckDone;
  Ref<Button> ButtonSort, ButtonRecommend, ButtonAdsReflash;

  void OnEnter(UIPvPDeckPopupModel& model) override;
  void OnExit() override;
  void OnRefresh() override;
  void OnDefualtMode();
  void OnChangeMode();
  void OnFadeDeck();
  void OnReflashTimer();
  void HideSelector();
  void OnSelect(UICard& card);
  bool IsDeckWidget(const IUICard& card) const;
  // The shown widget of `key`: the deck row's first, then the pool rows'.
  IUICard* GetUICard(const std::string& key) const;

  void OnSortClick();
  void OnRecommendDeckClick();
  void OnAdsReflashDeckAllClick();

  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;

  // "ScrollRect", "Scroll", "DeckFrame", "ChangeFrame", "Selector",
  // "TextDeckReflash", "TextDeckReflashTime", "GoReflashDeckDone",
  // "ButtonSort", "ButtonRecommend", "ButtonAdsReflash" (paths), "InvenFrame"
  // (the row template).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  std::vector<IUICard*> DeckCards() const;
  void StopFades();
  std::vector<TaskHandle> fades_;
  PvPViewFields fields_;
};

class UIPvPDeckPopupState : public UIPopupSubState<UIPvPDeckPopupModel, UIPvPDeckPopupView> {
 public:
  static constexpr const char* kChangeLog = "LogEvent_Change_Card";
  static constexpr const char* kAdWatchLog = "LogEvent_Watch_AD_RV_PvPDeckChange";
  static constexpr const char* kAdImpressionLog = "LogEvent_Encounter_AD_RV_PvPDeckChange";

  std::string_view PopupName() const override { return "UIPvPDeckPopup"; }
  void OnEnter() override;
  void OnEvent(EventMessage& msg) override;

 private:
  void OnCardSelect(UICard& card);
  void OnUpgradeComplete(CardData* card);
  // A new pool or a recommended deck: out of equip mode, lists rebuilt, the deck fading in.
  void OnNewDeck();
};

}  // namespace qm
