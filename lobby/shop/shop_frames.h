// The section frames of the shop list: each is a cell of the list that takes
// one shop menu of the game data, draws the menu's entries into the shop
// elements of its layout (element i shows entry i) and turns a tap into a
// payment through the payment step; on Success it sends its purchase
// message with the bought entry, and the shop tab grants. A frame never
// grants anything itself. The title cell of the list has its own small class.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/animation_player.h"
#include "app/localize_manager.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "engine/ui/recycling_list.h"
#include "lobby/shop/shop_elements.h"
#include "lobby/shop/shop_purchase.h"
#include "ui/ui_state_manager.h"
#include "ui/widgets/widget.h"

namespace qm {

class UIBaseShopFrame : public UIWidgetOf<RecyclingCell> {
 public:
  std::vector<Slot<UIBaseShopElement>> UIShopElements;
  std::string eventName;
  std::string logEventKey;
  ePurchaseLackType lackType = ePurchaseLackType::Toast;

  void RefreshCellView() override { OnRefresh(); }
  virtual void OnEnter(IShopMenuData* shopMenuData) { lackType = ePurchaseLackType::GoToShop; }
  // Every element's exit (package elements stop their countdowns).
  virtual void OnExit();
  virtual void OnRefresh() {}
  virtual void SetMenuText(const std::string& text) {}
  void SetEvent(std::string name) { eventName = std::move(name); }
  void SetLogEventKey(std::string key) { logEventKey = std::move(key); }
  void SetPurchaseLackType(ePurchaseLackType type) { lackType = type; }

  // Element i when it is of class T; null otherwise or beyond the list.
  template <class T>
  T* ElementAt(size_t i) const {
    return i < UIShopElements.size() ? dynamic_cast<T*>(UIShopElements[i].get()) : nullptr;
  }

  // "UIShopElements" (a list of paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  // Sends the frame's purchase message with the entry as its exact type.
  template <class T>
  std::function<void(ShopData&)> Sender() const {
    return [name = eventName](ShopData& entry) { UIStateManager::Send(name, static_cast<T*>(&entry)); };
  }
};

// The title cell of the list.
class UIShopMenuFrame : public UIWidgetOf<RecyclingCell> {
 public:
  Slot<Label> TextMenuName;
  void SetMenuName(const std::string& name);
  bool LoadFields(const Fields& fields) override;
};

// The row's package colours; none when it lists none.
inline std::vector<Color> ShopColors(const TableShopData& row) {
  return row.package_color_list.value_or(std::vector<Color>{});
}

// The analytics record of a price: `gem` for gem prices, `cash` for money
// prices, none for the others; a record gets the row's log name as suffix.
LogRecord ShopPriceRecord(const TableShopData& row, const char* gem, const char* cash);

// Plain goods: gold, skin scrolls and (with the badge) gems.
template <class TMenu, class TData>
class UIShopFrameOf : public UIBaseShopFrame {
 public:
  Slot<Label> TextMenuName;
  TMenu* ShopMenuData = nullptr;
  std::vector<std::unique_ptr<TData>>* ShopDataList = nullptr;

  // Leaves the lack type as it was: a frame nobody configured reports a
  // shortage with a toast.
  void OnEnter(IShopMenuData* menu) override {
    ShopMenuData = dynamic_cast<TMenu*>(menu);
    ShopDataList = ShopMenuData ? &ShopMenuData->shopDataList : nullptr;
    OnRefresh();
  }
  void OnRefresh() override {
    if (!ShopDataList) return;
    for (size_t i = 0; i < ShopDataList->size(); ++i) {
      UIShopElementCard* element = ElementAt<UIShopElementCard>(i);
      TData* entry = (*ShopDataList)[i].get();
      if (element && entry) OnRefreshElement(*element, *entry);
    }
  }
  virtual void OnRefreshElement(UIShopElementCard& element, TData& entry) {
    const TableShopData* row = entry.TableShopData();
    if (!row) return;
    element.Initialize();
    element.SetName(LocalizeManager::Localize(row->name_key));
    element.SetPrice(row->price_type, row->price, row->inapp_key);
    element.SetIcon(row->icon_name);
    element.SetCount(int(row->amount()));
    element.SetReward(*row);
    element.SetEvent([this, section = row->shop_type, entry = &entry] {
      if (IsShopEntryListed(section, entry)) Buy(*entry);
    });
  }
  void SetMenuText(const std::string& text) override {
    if (Label* label = TextMenuName.get()) label->SetText(text);
  }
  bool LoadFields(const Fields& fields) override {
    ReadSlot(fields, "TextMenuName", TextMenuName);
    return UIBaseShopFrame::LoadFields(fields);
  }

 protected:
  void Buy(TData& entry) {
    const TableShopData* row = entry.TableShopData();
    if (!row) return;
    BuyShopEntry(row->shop_type, entry, entry.CanPurchase(),
                 {PurchaseData::Create(*row), ShopPriceRecord(*row, "LogEvent_Spend_Gem", "LogEvent_Purchase_IAP"),
                  lackType, eventName},
                 Sender<TData>());
  }
};

class UIShopFrame : public UIShopFrameOf<ShopMenuData<ShopData>, ShopData> {};

class UIShopGemFrame : public UIShopFrameOf<ShopMenuGemData, ShopGemData> {
 public:
  void OnRefreshElement(UIShopElementCard& element, ShopGemData& entry) override {
    UIShopFrameOf::OnRefreshElement(element, entry);
    if (entry.TableShopData()) element.SetFirstBonus(entry.IsFirstPurchase());
  }
};

// The analytics record of buying a personal offer by its price type; `place`
// ("Shop" or "Popup") names where it was bought.
LogRecord PersonalPackageRecord(const TableShopData& row, std::string_view place);

// The buy action of the package frames.
void BuyShopPackage(ShopPackageData& entry, LogRecord record, const std::string& eventName,
                    std::function<void(ShopData&)> send);

// The buy action of a growth booster package sold outside the shop tab (the
// booster popup, the trophy shop's trade): on Success
// "OnShopGrowthBoosterPackagePurchase" with the package; `lack` says how a
// shortage is told. Nothing without a package or its table row.
void BuyGrowthBoosterPackage(ShopGrowthBoosterPackageData* package, ePurchaseLackType lack);

// Packages: each entry in its own package element.
template <class TMenu, class TData>
class UIShopPackageFrameOf : public UIBaseShopFrame {
 public:
  TMenu* ShopMenuPackageData = nullptr;
  std::vector<std::unique_ptr<TData>>* ShopDataList = nullptr;

  void OnEnter(IShopMenuData* menu) override {
    UIBaseShopFrame::OnEnter(menu);
    ShopMenuPackageData = dynamic_cast<TMenu*>(menu);
    ShopDataList = ShopMenuPackageData ? &ShopMenuPackageData->shopDataList : nullptr;
  }
  void OnRefresh() override {
    if (!ShopDataList) return;
    for (size_t i = 0; i < ShopDataList->size(); ++i) {
      UIShopElementPackage* element = ElementAt<UIShopElementPackage>(i);
      TData* entry = (*ShopDataList)[i].get();
      if (element && entry) RenewalElement(*element, *entry);
    }
  }
  virtual void RenewalElement(UIShopElementPackage& element, TData& t) {
    const TableShopData* row = t.TableShopData();
    if (!row) return;
    element.Initialize();
    element.SetReward(*row);
    element.SetPurchaseCount(t.userPurchaseCount, row->purchase_count);
    element.SetRemainTime(t);
    element.SetPrice(row->price_type, row->price, row->inapp_key);
    element.SetEvent([this, section = row->shop_type, entry = &t] {
      if (IsShopEntryListed(section, entry)) Buy(*entry);
    });
    element.SetCommonBG(ShopColors(*row));
  }

 protected:
  virtual void Buy(TData& entry) {
    const TableShopData* row = entry.TableShopData();
    if (!row) return;
    BuyShopPackage(entry, ShopPriceRecord(*row, nullptr, "LogEvent_Purchase_IAP"), eventName, Sender<TData>());
  }
};

// Draws every entry of its menu.
template <class TMenu, class TData>
class UIShopAllPackagesFrameOf : public UIShopPackageFrameOf<TMenu, TData> {
 public:
  void OnEnter(IShopMenuData* menu) override {
    UIShopPackageFrameOf<TMenu, TData>::OnEnter(menu);
    this->OnRefresh();
  }
};

// Draws the menu's current offer only, in element 0.
template <class TMenu, class TData>
class UIShopCurrentPackageFrameOf : public UIShopAllPackagesFrameOf<TMenu, TData> {
 public:
  void OnRefresh() override {
    if (!this->ShopMenuPackageData) return;
    TData* current = this->ShopMenuPackageData->GetPurchaseData();
    UIShopElementPackage* element = this->template ElementAt<UIShopElementPackage>(0);
    if (current && element) this->RenewalElement(*element, *current);
  }
};

class UIShopPackageFrame : public UIShopAllPackagesFrameOf<ShopMenuPackageData, ShopPackageData> {};

class UIShopNoAdsPackageFrame : public UIShopAllPackagesFrameOf<ShopMenuNoAdsPackageData, ShopNoAdsPackageData> {
 public:
  void RenewalElement(UIShopElementPackage& element, ShopNoAdsPackageData& t) override;
};

class UIShopPeriodPackageFrame : public UIShopCurrentPackageFrameOf<ShopMenuPeriodPackageData, ShopPeriodPackageData> {};

class UIShopPersonalPackageFrame
    : public UIShopCurrentPackageFrameOf<ShopMenuPersonalPackageData, ShopPersonalPackageData> {
 public:
  void RenewalElement(UIShopElementPackage& element, ShopPersonalPackageData& t) override;

 protected:
  void Buy(ShopPersonalPackageData& entry) override;
};

// The season-pass package: the pass information popup pays and grants;
// this frame only opens it and passes the purchase message on.
class UIShopBattlePassPackageFrame
    : public UIShopAllPackagesFrameOf<ShopMenuBattlePassPackageData, ShopBattlePassPackageData> {
 public:
  void OnRefresh() override;
};

class UIShopArenaPackageFrame : public UIBaseShopFrame {
 public:
  ShopMenuArenaPackageData* ShopMenuPackageData = nullptr;
  qm::ShopArenaPackageData* ShopArenaPackageData = nullptr;
  Slot<AnimationPlayer> AnimationElement;
  Slot<GameObject> GoNextButton, GoPrevButton;

  void OnEnter(IShopMenuData* menu) override;
  void OnRefresh() override;
  void OnNextClick();
  void OnPrevClick();
  void OnReflashChenge();

  // Plus "AnimationElement", "GoNextButton", "GoPrevButton", "NextButton", "PrevButton".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  Slot<qm::Button> NextButton, PrevButton;
};

class UIShopBoxFrame : public UIBaseShopFrame {
 public:
  Slot<Label> TextMenuName;
  qm::ShopMenuBoxData* ShopMenuBoxData = nullptr;
  std::vector<std::unique_ptr<ShopBoxData>>* ShopDataList = nullptr;

  void OnEnter(IShopMenuData* menu) override;
  void OnRefresh() override;
  void SetMenuText(const std::string& text) override;
  bool LoadFields(const Fields& fields) override;
};

class UIShopDailyFrame : public UIBaseShopFrame {
 public:
  static constexpr const char* kTimerKey = "DailyShopTimer";
  static constexpr int kTimerRefreshFrames = 60;

  Slot<Label> TextMenuName, TextReflashTime;
  qm::ShopMenuDailyData* ShopMenuDailyData = nullptr;
  std::vector<std::unique_ptr<ShopDailyData>>* ShopDataList = nullptr;
  Slot<GameObject> GoAdsButton, GoNotAdsButton;
  std::string TimerKey = kTimerKey;

  void OnEnter(IShopMenuData* menu) override;
  void OnExit() override;
  void OnRefresh() override;
  void SetMenuText(const std::string& text) override;
  void CallbackPurchase(const TableShopData& tableData, ShopDailyData& shopDailyData, LogRecord logData);
  // The free refresh: only while the menu allows one, whatever button asked.
  void OnReflashAllClick();
  void OnAdsReflashAllClick();

  // Plus "TextMenuName", "TextReflashTime", "GoAdsButton", "GoNotAdsButton",
  // "ReflashButton", "AdsReflashButton" (the buttons the two refreshes are bound to).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void OnSlotClick(ShopDailyData& slot);
  void ArmTimer();
  Slot<qm::Button> ReflashButton, AdsReflashButton;
};

class UIShopGrowthBoosterPackageFrame : public UIBaseShopFrame {
 public:
  static constexpr size_t kLooked = 3;  // only the menu's first entries are offered here

  ShopMenuGrowthBoosterPackageData* ShopMenuPackageData = nullptr;
  std::unique_ptr<std::vector<ShopGrowthBoosterPackageData*>> ShopGrowthBoosterPackageDataList;

  void OnEnter(IShopMenuData* menu) override;
  void OnRefresh() override;
};

}  // namespace qm
