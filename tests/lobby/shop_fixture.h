// The shop tab as the player opens it from the lobby, with the reward popup
// replaced by a double that keeps what it is asked to reveal and closes when
// the test says, and taps delivered through the UI event system.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/popup_callback.h"
#include "data/granted_reward.h"
#include "data/shop_menu_data.h"
#include "data/table_shop.h"
#include "engine/assets/resources.h"
#include "engine/ui/event_system.h"
#include "foundation/event_name.h"
#include "engine/ui/pointer_event.h"
#include "lobby/shop/shop_frames.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "lobby_screen_fixture.h"
#include "services/log_data.h"
#include "ui/ui_popup_registry.h"

namespace qm::lobbytest {

// Stands for the reward popup: records each reveal and runs the opener's
// close action when it closes.
class RewardPopupDouble : public UISubState_Base {
 public:
  struct Shown {
    bool granted = false;  // the already-granted form
    RewardData reward;
    std::string record;  // the analytics record's key, "" for none
  };
  static inline std::vector<Shown>* shown = nullptr;
  static inline std::vector<RewardPopupDouble*>* open = nullptr;

  void OnEnter() override {
    UISubState_Base::OnEnter();
    Shown entry;
    using Granted = EventParam<GrantedReward, std::shared_ptr<LogData>, PopupCallback>;
    if (IsType<GrantedReward, std::shared_ptr<LogData>, PopupCallback>(StateParams)) {
      const Granted* p = Cast<GrantedReward, std::shared_ptr<LogData>, PopupCallback>(StateParams);
      entry.granted = true;
      entry.reward = p->item1.reward;
      entry.record = p->item2 ? p->item2->Key() : "";
      callback_ = p->item3;
    }
    if (shown) shown->push_back(entry);
    if (open) open->push_back(this);
  }
  void OnExit() override {
    UISubState_Base::OnExit();
    if (open) std::erase(*open, this);
    std::function<void()> close = std::move(callback_.onCloseCallback);
    callback_ = {};
    if (close) close();
  }

 private:
  PopupCallback callback_;
};

class ShopFixture : public LobbyScreenFixture {
 protected:
  ShopFixture() {
    // The UI fixture's resource manager looked for the widget templates
    // before the widget components were registered; look again.
    engine.FindService<Resources>()->UnloadUnused();
    UIPopupRegistry::Current().Add<RewardPopupDouble>("UIRewardPopupState");
    RewardPopupDouble::shown = &reveals;
    RewardPopupDouble::open = &popups;
  }
  ~ShopFixture() override {
    RewardPopupDouble::shown = nullptr;
    RewardPopupDouble::open = nullptr;
  }

  // The lobby, then the shop tab slid in.
  void OpenShop(const std::function<void()>& prepare = {}) {
    OpenLobby([&] {
      User().level = 30;
      if (prepare) prepare();
    });
    UIStateManager::Send(EventName::OnShopTab);
    Run(0.5);
    shop = dynamic_cast<UILobbyShopState*>(shell->CurState());
    ASSERT_NE(shop, nullptr);
    ASSERT_NE(shop->View, nullptr);
  }
  UILobbyShopView& ShopView() { return *shop->View; }
  RecyclingList& List() { return *ShopView().Scroll.Get(); }
  // The sections listed, in order (None for the title).
  std::vector<eShopType> Sections() const {
    std::vector<eShopType> out;
    for (size_t i = 0; i < shop->Model->CellDataList.size(); ++i) out.push_back(shop->Model->ShopTypeAt(int(i)));
    return out;
  }
  // The visible cell of a section, brought into view at once.
  template <class T>
  T* Section(eShopType type) {
    ShopView().OnScroll(type, 0);
    engine.Step();
    const int index = shop->Model->IndexOf(type);
    return index < 0 ? nullptr : dynamic_cast<T*>(List().GetCellViewAtDataIndex(index));
  }
  // A tap on an object's button, through the event system.
  void Tap(Component* on) {
    ASSERT_NE(on, nullptr);
    PointerEventData data;
    EventSystem::Execute(&on->gameObject(), UiEventType::PointerClick, data);
  }
  void TapPrice(UIBaseShopElement* element) {
    ASSERT_NE(element, nullptr);
    Tap(element->ImageButton.get());
  }
  void CloseTopPopup() {
    ASSERT_FALSE(popups.empty());
    popups.back()->SelfRemove(true);
    engine.Step();
  }
  template <class T>
  T* Entry(std::vector<std::unique_ptr<T>>& list, std::string_view key) {
    for (auto& e : list)
      if (e && e->Key == key) return e.get();
    return nullptr;
  }
  // Makes every package and personal offer unbuyable, so only the fixed sections are listed.
  void NothingOnOffer() {
    GameData& game = Game();
    for (auto& e : game.ShopMenuNoAdsPackageData().shopDataList) e->userPurchaseCount = 99;
    for (auto& e : game.ShopMenuArenaPackageData.shopDataList) e->userPurchaseCount = 99;
    for (auto& e : game.ShopMenuPeriodPackageData().shopDataList) e->userPurchaseCount = 99;
    for (auto& e : game.ShopMenuPersonalPackageData().shopDataList) e->userPurchaseCount = 99;
  }

  UILobbyShopState* shop = nullptr;
  std::vector<RewardPopupDouble::Shown> reveals;
  std::vector<RewardPopupDouble*> popups;
};

}  // namespace qm::lobbytest
