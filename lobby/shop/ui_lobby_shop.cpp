/*
 * Runs the shop tab: builds the list of sections on offer, draws them as cells of a recycling list
 * and grants what was bought. The state's OnEnter lets the model rebuild CellDataList and then
 * hands the model to the view, which answers the list's questions about count, height and cell
 * from it. Purchase messages come in through OnEvent to OnPurchaseMessage, which checks the
 * payment, grants the goods and redraws. The model must be rebuilt before the view reloads, since
 * both index the same CellDataList.
 */
#include "lobby/shop/ui_lobby_shop.h"

#include <cmath>

#include "app/localize_manager.h"
#include "app/popup_callback.h"
#include "app/timer_manager.h"
#include "data/data.h"
#include "data/game_data.h"
#include "data/granted_reward.h"
#include "data/localize_names.h"
#include "data/shop_menu_data.h"
#include "data/table_data.h"
#include "data/table_shop.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "foundation/event_name.h"
#include "lobby/shop/shop_frames.h"
#include "lobby/shop/shop_purchase.h"
#include "services/log_data.h"
#include "services/log_manager.h"
#include "services/log_parameter.h"
#include "ui/notice_icon.h"
#include "ui/ui_manager.h"
#include "ui/ui_path.h"
#include "ui/ui_scene_views.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_toast.h"

namespace qm {

using CellData = UILobbyShopModel::CellData;
using ShopCellData = UILobbyShopModel::ShopCellData;
using ShopMenuCellData = UILobbyShopModel::ShopMenuCellData;

namespace {

void Toast(const char* key) {
  UIStateManager::Send(EventName::OnToast, ToastParam::Create(LocalizeManager::Localize(key)));
}

// Shows one committed grant in the reward popup; `onClose` runs when it closes.
void Reveal(const RewardData& granted, std::shared_ptr<LogData> record, std::function<void()> onClose) {
  UIStateManager::Send(EventName::OpenRewardPopup, GrantedReward{granted}, std::move(record),
                       PopupCallback().SetCloseCallback(std::move(onClose)));
}

// The rewards of a package, revealed one after another from `index` on.
void RevealChain(std::shared_ptr<std::vector<RewardData>> rewards, size_t index,
                 std::shared_ptr<std::function<void()>> onComplete) {
  // Each popup's close callback opens the next: with three rewards, indexes 0, 1 and 2 are shown
  // and index 3 ends the chain. An empty list goes straight to the completion, which is swapped
  // for null before it runs so that it cannot run twice.
  if (index >= rewards->size()) {
    if (std::function<void()> complete = std::exchange(*onComplete, nullptr)) complete();
    return;
  }
  Reveal((*rewards)[index], nullptr, [rewards, index, onComplete] {
    RevealChain(rewards, index + 1, onComplete);
    UIStateManager::Send(EventName::OnRefreshGoods);
  });
}

// A single good: granted (a box drawn once), saved with whatever else the
// purchase changed, then revealed as granted.
void GrantSingle(RewardData reward, std::shared_ptr<LogData> record = nullptr) {
  // Granted before the move into shared storage, so the reveal shows what AddReward left in the
  // reward. Outside a commit the save and the popup follow at once; inside one they wait for its
  // close.
  Data::Game().AddReward(reward);
  auto granted = std::make_shared<RewardData>(std::move(reward));
  ShopCommit::SaveThenReveal([granted, record] { Reveal(*granted, record, nullptr); });
}

RewardData RowReward(const TableShopData& row, float factor, eRewardTiming timing) {
  // The row's amount loses its fraction before the factor applies: 99.7 with factor 2 gives 198,
  // not 199.
  RewardData reward(row.gift_key, std::trunc(row.amount()) * factor, eRewardCondition::None);
  reward.SetRewardTiming(timing);
  return reward;
}

// The entry of a purchase message, as the frames send it.
template <class T>
T* EntryOf(const EventMessage& msg) {
  // The stored type must be exactly T*; a payload of another type gives null, which
  // AcceptShopPurchase refuses.
  if (!IsType<T*>(msg.InParams)) return nullptr;
  return Cast<T*>(msg.InParams)->item1;
}

}  // namespace

// ---------------------------------------------------------------- model

void UILobbyShopModel::OnReflashDailyShop() {
  Data::Game().ShopMenuDailyData().ReflashShopDailyDataList();
  NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ShopTab);
}

void UILobbyShopModel::OnReflashPersonalShop() {
  ShopMenuPersonalPackageData& personal = Data::Game().ShopMenuPersonalPackageData();
  personal.ReflashShopPersonalDataList();
  if (personal.CanPurchase()) return;
  // With nothing left to buy, the section's cell goes too. The cast keeps the title cell, which is
  // no ShopCellData. OnEnter clears the list right after this call, so the removal counts for
  // calls made on their own.
  std::erase_if(CellDataList, [](const std::unique_ptr<CellData>& cell) {
    auto* shop = dynamic_cast<const ShopCellData*>(cell.get());
    return shop && shop->shopType == eShopType::PersonalPackage;
  });
}

void UILobbyShopModel::OnEnter() {
  // Both refreshes come before the CanPurchase checks below, so a section is judged by its current
  // offers.
  OnReflashDailyShop();
  OnReflashPersonalShop();
  CellDataList.clear();
  GameData& game = Data::Game();
  // Push order is screen order, with the title at index 0. If no package and no scroll is for
  // sale, the list is title, Daily, CardBox, Gem, Gold, and Daily sits at 1; with a no-ads and a
  // period package it moves to 3.
  auto title = std::make_unique<ShopMenuCellData>();
  title->menuName = LocalizeManager::Localize("Localize_ShopMenu_1");
  CellDataList.push_back(std::move(title));
  auto add = [this](eShopType type) { CellDataList.push_back(std::make_unique<ShopCellData>(type)); };
  if (game.ShopMenuNoAdsPackageData().CanPurchase()) add(eShopType::NoAdsPackage);
  ArenaPackageData = game.ShopMenuArenaPackageData.GetPurchaseData();
  if (ArenaPackageData) add(eShopType::ArenaPackage);
  if (game.ShopMenuPeriodPackageData().CanPurchase()) add(eShopType::PeriodPackage);
  if (game.ShopMenuPersonalPackageData().CanPurchase()) add(eShopType::PersonalPackage);
  add(eShopType::Daily);
  add(eShopType::CardBox);
  if (game.ShopMenuScrollData.CanPurchase()) add(eShopType::Scroll);
  add(eShopType::Gem);
  add(eShopType::Gold);
}

eShopType UILobbyShopModel::ShopTypeAt(int index) const {
  if (index < 0 || size_t(index) >= CellDataList.size()) return eShopType::None;
  auto* shop = dynamic_cast<const ShopCellData*>(CellDataList[size_t(index)].get());
  return shop ? shop->shopType : eShopType::None;
}

// Indexes shift with what is on sale, so a section is looked up each time; -1 means it has no cell
// now.
int UILobbyShopModel::IndexOf(eShopType type) const {
  for (size_t i = 0; i < CellDataList.size(); ++i) {
    auto* shop = dynamic_cast<const ShopCellData*>(CellDataList[i].get());
    if (shop && shop->shopType == type) return int(i);
  }
  return -1;
}

// ---------------------------------------------------------------- view

namespace {

// Ties a section to its cell template and to the message handed to its frame. The template is a
// pointer to member because the paths are loaded per view, while this table is shared between
// views.
struct SectionRow {
  eShopType type;
  std::string UILobbyShopView::*templ;
  const char* message;
};

// Built once and never changed, so the row pointers SectionOf returns stay valid. A section added
// here also needs a case in MenuOf and IsFrameOf, and a height in GetCellViewSize.
const std::vector<SectionRow>& Sections() {
  static const std::vector<SectionRow> rows = {
      {eShopType::Gold, &UILobbyShopView::UIShopGoldFrame, "OnGoldPurchase"},
      {eShopType::Gem, &UILobbyShopView::UIShopGemFrame, "OnGemPurchase"},
      {eShopType::CardBox, &UILobbyShopView::UIShopCardBoxFrame, "OnCardBoxPurchase"},
      {eShopType::Daily, &UILobbyShopView::UIShopDailyFrame, "OnShopDailyBoxPurchase"},
      {eShopType::BattlePassPackage, &UILobbyShopView::UIShopBattlePassPackageFrame, "OnShopBattlePassPackagePurchase"},
      {eShopType::ArenaPackage, &UILobbyShopView::UIShopArenaPackageFrame, "OnShopArenaPackagePurchase"},
      {eShopType::PersonalPackage, &UILobbyShopView::UIShopPersonalPackageFrame, "OnShopPersonalPackagePurchase"},
      {eShopType::PeriodPackage, &UILobbyShopView::UIShopPeriodPackageFrame, "OnShopPeriodPackagePurchase"},
      {eShopType::GrowthBoosterPackage, &UILobbyShopView::UIShopGrowthBoosterPackageFrame,
       "OnShopGrowthBoosterPackagePurchase"},
      {eShopType::Scroll, &UILobbyShopView::UIShopScrollFrame, "OnShopScrollPurchase"},
      {eShopType::NoAdsPackage, &UILobbyShopView::UIShopNoAdsPackageFrame, "OnShopNoAdsPackagePurchase"},
  };
  return rows;
}

const SectionRow* SectionOf(eShopType type) {
  for (const SectionRow& row : Sections())
    if (row.type == type) return &row;
  return nullptr;
}

// The section's menu in the running game; null for a section the view does not draw.
IShopMenuData* MenuOf(eShopType type) {
  GameData& game = Data::Game();
  switch (type) {
    case eShopType::Gold: return &game.ShopMenuGoldData;
    case eShopType::Gem: return &game.ShopMenuGemData();
    case eShopType::CardBox: return &game.ShopMenuCardBoxData;
    case eShopType::Daily: return &game.ShopMenuDailyData();
    case eShopType::BattlePassPackage: return &game.ShopMenuBattlePassData();
    case eShopType::ArenaPackage: return &game.ShopMenuArenaPackageData;
    case eShopType::PersonalPackage: return &game.ShopMenuPersonalPackageData();
    case eShopType::PeriodPackage: return &game.ShopMenuPeriodPackageData();
    case eShopType::GrowthBoosterPackage: return &game.ShopMenuGrowthBoosterPackageData();
    case eShopType::Scroll: return &game.ShopMenuScrollData;
    case eShopType::NoAdsPackage: return &game.ShopMenuNoAdsPackageData();
    default: return nullptr;
  }
}

// The frame class each section's cell must be.
bool IsFrameOf(eShopType type, const UIBaseShopFrame& frame) {
  // Gold and Scroll share one frame class. dynamic_cast also accepts classes derived from the
  // expected one; a section without a case is refused.
  switch (type) {
    case eShopType::Gold:
    case eShopType::Scroll: return dynamic_cast<const UIShopFrame*>(&frame) != nullptr;
    case eShopType::Gem: return dynamic_cast<const UIShopGemFrame*>(&frame) != nullptr;
    case eShopType::CardBox: return dynamic_cast<const UIShopBoxFrame*>(&frame) != nullptr;
    case eShopType::Daily: return dynamic_cast<const UIShopDailyFrame*>(&frame) != nullptr;
    case eShopType::BattlePassPackage: return dynamic_cast<const UIShopBattlePassPackageFrame*>(&frame) != nullptr;
    case eShopType::ArenaPackage: return dynamic_cast<const UIShopArenaPackageFrame*>(&frame) != nullptr;
    case eShopType::PersonalPackage: return dynamic_cast<const UIShopPersonalPackageFrame*>(&frame) != nullptr;
    case eShopType::PeriodPackage: return dynamic_cast<const UIShopPeriodPackageFrame*>(&frame) != nullptr;
    case eShopType::GrowthBoosterPackage:
      return dynamic_cast<const UIShopGrowthBoosterPackageFrame*>(&frame) != nullptr;
    case eShopType::NoAdsPackage: return dynamic_cast<const UIShopNoAdsPackageFrame*>(&frame) != nullptr;
    default: return false;
  }
}

constexpr const char* kFieldNames[] = {
    "UIShopMenuPakageFrame",     "UIShopBattlePassPackageFrame", "UIShopPvPBattlePassPackageFrame",
    "UIShopArenaPackageFrame",   "UIShopPersonalPackageFrame",   "UIShopNoAdsPackageFrame",
    "UIShopPeriodPackageFrame",  "UIShopDailyFrame",             "UIShopCardBoxFrame",
    "UIShopRuneBoxFrame",        "UIShopGemFrame",               "UIShopGoldFrame",
    "UIShopScrollFrame",         "UIShopGrowthBoosterPackageFrame"};

}  // namespace

const std::string& UILobbyShopView::TemplateOf(eShopType type) const {
  // A static empty string gives the reference something that outlives the call when a section has
  // no row.
  static const std::string none;
  const SectionRow* row = SectionOf(type);
  return row ? this->*(row->templ) : none;
}

bool UILobbyShopView::LoadFields(const Fields& fields) {
  IUIBaseView::LoadFields(fields);
  scrollPath_ = fields.String("Scroll");
  std::string* targets[] = {&UIShopMenuPakageFrame,     &UIShopBattlePassPackageFrame, &UIShopPvPBattlePassPackageFrame,
                            &UIShopArenaPackageFrame,   &UIShopPersonalPackageFrame,   &UIShopNoAdsPackageFrame,
                            &UIShopPeriodPackageFrame,  &UIShopDailyFrame,             &UIShopCardBoxFrame,
                            &UIShopRuneBoxFrame,        &UIShopGemFrame,               &UIShopGoldFrame,
                            &UIShopScrollFrame,         &UIShopGrowthBoosterPackageFrame};
  // Names and targets are paired by position: the third name fills the third target. A new
  // template goes at the same place in both arrays, or paths land in the wrong members; a longer
  // name list would run past targets.
  for (size_t i = 0; i < std::size(kFieldNames); ++i) *targets[i] = fields.String(kFieldNames[i]);
  return fields.ok();
}

void UILobbyShopView::Awake() {
  IUIBaseView::Awake();
  Scroll = BindPath<RecyclingList>(*this, scrollPath_, "Scroll");
}

void UILobbyShopView::OnEnter(UILobbyShopModel& model) {
  IUIBaseView::OnEnter(model);
  if (RecyclingList* list = Scroll.Get()) {
    // The source is set before the reload, which needs it for counts, heights and cells.
    list->SetDataSource(this);
    list->ReloadData(0);
  }
}

void UILobbyShopView::OnExit() {
  IUIBaseView::OnExit();
  if (RecyclingList* list = Scroll.Get()) {
    // A copy of the visible cells is walked, so a frame's OnExit cannot upset the loop by changing
    // the list.
    const std::vector<RecyclingCell*> cells = list->activeCells();
    for (RecyclingCell* cell : cells)
      if (auto* frame = dynamic_cast<UIBaseShopFrame*>(cell)) frame->OnExit();
  }
  // A daily cell waiting for reuse is not among the visible ones.
  TimerManager::Instance().StopTimer(UIShopDailyFrame::kTimerKey);
}

void UILobbyShopView::OnRefresh() {
  RecyclingList* list = Scroll.Get();
  if (!list) return;
  // Passes the current position back in, so a redraw after a purchase does not throw the player to
  // the top as OnEnter does.
  list->ReloadData(list->normalizedScrollPosition());
}

void UILobbyShopView::OnScroll(eShopType shopType, float seconds) {
  RecyclingList* list = Scroll.Get();
  if (!list || !Model) return;
  const int index = Model->IndexOf(shopType);
  if (index < 0) return;
  list->JumpToDataIndex(index, kScrollTop, 0, true, Ease::OutExpo, seconds);
}

int UILobbyShopView::GetNumberOfCells(RecyclingList&) { return Model ? int(Model->CellDataList.size()) : 0; }

// Heights must agree with the cell GetCellView returns for the same index. The title is tested
// first because ShopTypeAt reports None for it, which would give the default of 150 in place of
// 50.
float UILobbyShopView::GetCellViewSize(RecyclingList&, int dataIndex) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return 150;
  if (dynamic_cast<const ShopMenuCellData*>(Model->CellDataList[size_t(dataIndex)].get())) return 50;
  switch (Model->ShopTypeAt(dataIndex)) {
    case eShopType::Gold:
    case eShopType::Scroll: return 940;
    case eShopType::Gem: return 1620;
    case eShopType::CardBox: return 970;
    case eShopType::Daily: return 1800;
    case eShopType::BattlePassPackage:
    case eShopType::PvPBattlePassPackage:
    case eShopType::ArenaPackage:
    case eShopType::PersonalPackage:
    case eShopType::PeriodPackage:
    case eShopType::NoAdsPackage: return 550;
    case eShopType::GrowthBoosterPackage:
      // The one height that depends on data: 650 for each counted package, so a count of 2 makes
      // 1300.
      return 650.f * float(Data::Game().ShopMenuGrowthBoosterPackageData().GetPurchaseCount());
    default: return 150;
  }
}

// Cells come from the list by template path and are reused, so each call fills in the menu,
// message and text again. Null is returned for a bad index or when no fitting template is found.
RecyclingCell* UILobbyShopView::GetCellView(RecyclingList& list, int dataIndex, int) {
  if (!Model || dataIndex < 0 || size_t(dataIndex) >= Model->CellDataList.size()) return nullptr;
  const CellData* cell = Model->CellDataList[size_t(dataIndex)].get();
  if (auto* title = dynamic_cast<const ShopMenuCellData*>(cell)) {
    auto* frame = UIShopMenuPakageFrame.empty() ? nullptr : dynamic_cast<UIShopMenuFrame*>(list.GetCellView(UIShopMenuPakageFrame));
    if (!frame) {
      Log::WarnOnce("shop.template.title", "The shop has no title cell template");
      return nullptr;
    }
    frame->SetMenuName(title->menuName);
    return frame;
  }
  const eShopType type = Model->ShopTypeAt(dataIndex);
  const SectionRow* row = SectionOf(type);
  const std::string& path = TemplateOf(type);
  RecyclingCell* made = row && !path.empty() ? list.GetCellView(path) : nullptr;
  auto* frame = dynamic_cast<UIBaseShopFrame*>(made);
  if (!frame || !IsFrameOf(type, *frame)) {
    Log::WarnOnce("shop.template." + std::to_string(int(type)),
                  "The shop has no cell template for section " + std::to_string(int(type)));
    return nullptr;
  }
  frame->ResolveSlotsOnce();
  // MenuOf has a case for each type in Sections, so a row found above means a menu here.
  frame->OnEnter(MenuOf(type));
  frame->SetEvent(row->message);
  frame->SetMenuText(LocalizeNames::LocalizeShopMenuName(type));
  return frame;
}

// ---------------------------------------------------------------- state

UILobbyShopView* UILobbyShopState::FindView() {
  // IsValid is asked before Instance, and a missing manager, lobby or view ends as null. The
  // view's object may be switched off at this point, as OnExit leaves it.
  UIManager* manager = UIManager::IsValid() ? UIManager::Instance() : nullptr;
  UILobbyView* lobby = manager ? manager->GetUILobbyView() : nullptr;
  return lobby ? lobby->gameObject().GetComponentInChildren<UILobbyShopView>(true) : nullptr;
}

Transform* UILobbyShopState::OwnerView() {
  View = FindView();
  return View ? &View->transform() : nullptr;
}

void UILobbyShopState::OnEnter() {
  UISubState_Base::OnEnter();
  // The model object is made once and kept between visits; its content is rebuilt by each OnEnter.
  if (!model_) model_ = std::make_unique<UILobbyShopModel>();
  Model = model_.get();
  Model->OnEnter();
  View = FindView();
  if (View) {
    View->gameObject().SetActive(true);
    // This reload puts the list at the top, so the tutorial's scroll has to come after it; 0
    // seconds leaves that scroll no animation time.
    View->OnEnter(*Model);
    // The shop tutorial points at the free daily slot, which sits below the
    // package sections: while it runs the tab opens at Daily.
    if (Data::Game().IsTutorial(eTutorialType::Shop)) View->OnScroll(eShopType::Daily, 0);
  }
  // One impression is sent per personal offer paid for by watching an ad, whether or not a view
  // was found. Offers without a table row have no product name to log and are passed over.
  ShopMenuPersonalPackageData& personal = Data::Game().ShopMenuPersonalPackageData();
  for (ShopPersonalPackageData* offer : personal.GetPurchaseListWithPriceType(ePriceType::Ads)) {
    const TableShopData* row = offer ? offer->TableShopData() : nullptr;
    if (!row) continue;
    LogRecord record = LogData::Create("LogEvent_Encounter_AD_RV_Shop_Personal");
    record->SetParameters(LogParameter<>::Create("LogParameter_ProductName", row->log_name));
    LogManager::SendEventADImpression(record.get());
  }
  // Reported only while the daily refresh is still allowed, the same check that OnPurchaseMessage
  // applies to it.
  if (Data::Game().ShopMenuDailyData().CanReflash()) {
    LogRecord record = LogData::Create("LogEvent_Encounter_AD_RV_Shop_Refesh_Daily");
    LogManager::SendEventADImpression(record.get());
  }
}

void UILobbyShopState::OnExit() {
  UISubState_Base::OnExit();
  if (View) {
    View->OnExit();
    View->gameObject().SetActive(false);
  }
}

void UILobbyShopState::OnActive() {
  UISubState_Base::OnActive();
  if (View) View->OnActive();
}

void UILobbyShopState::OnInactive() {
  UISubState_Base::OnInactive();
  if (View) View->OnInactive();
}

// Rebuilding the list matters after a package is bought, as its section may no longer be for sale.
// The model is renewed even with no view; toTop decides between starting at the top and keeping
// the scroll position.
void UILobbyShopState::Rebuild(bool toTop) {
  if (Model) Model->OnEnter();
  if (!View || !Model) return;
  if (toTop)
    View->OnEnter(*Model);
  else
    View->OnRefresh();
}

void UILobbyShopState::PackageReward(int index, const TableShopData& tableShopData, eRewardTiming rewardTiming,
                                     std::function<void()> onComplete) {
  // Shared so that the early return, or the end of RevealChain, can take the callback out and run
  // it once.
  auto complete = std::make_shared<std::function<void()>>(std::move(onComplete));
  const std::vector<std::string> keys = tableShopData.gift_key_list.value_or(std::vector<std::string>{});
  const std::vector<float> amounts = tableShopData.amount_min_list.value_or(std::vector<float>{});
  if (index < 0 || size_t(index) >= keys.size()) {
    if (std::function<void()> done = std::exchange(*complete, nullptr)) done();
    return;
  }
  auto rewards = std::make_shared<std::vector<RewardData>>();
  GameData& game = Data::Game();
  // Gifts are paired with amounts by position. Three gifts with amounts 100.9 and 2 grant 100, 2
  // and 1: fractions are cut and the missing amount counts 1.
  for (size_t i = size_t(index); i < keys.size(); ++i) {
    float amount = 1;
    if (i < amounts.size()) {
      amount = std::trunc(amounts[i]);
    } else {
      Log::WarnOnce("shop.amounts." + tableShopData.Key,
                    tableShopData.Key + " lists fewer amounts than gifts; a missing amount counts 1");
    }
    // A gift without a table row is skipped and the rest are still granted; if all are skipped,
    // the empty chain goes straight to the completion.
    if (!TableData::GetTableGiftData(keys[i])) {
      Log::WarnOnce("shop.gift." + keys[i], tableShopData.Key + " names the gift " + keys[i] + ", which has no row");
      continue;
    }
    RewardData reward(keys[i], amount, eRewardCondition::None);
    reward.SetRewardTiming(rewardTiming);
    // A box's contents are drawn here, once, and kept for the reveal.
    game.AddReward(reward);
    rewards->push_back(std::move(reward));
  }
  ShopCommit::SaveThenReveal([rewards, complete] { RevealChain(rewards, 0, complete); });
}

// True means the message was one of the shop's purchase or refresh messages, even if it was
// refused; false lets OnEvent try its other messages.
bool UILobbyShopState::OnPurchaseMessage(EventMessage& msg) {
  const std::string& m = msg.Msg;
  GameData& game = Data::Game();
  // Every grant below is saved once, at the end of its commit, together
  // with the purchase count; only then do the reward popups open.
  auto package = [&](auto* entry, eRewardTiming timing, std::function<void()> completion) {
    if (!AcceptShopPurchase(m, entry)) return;
    const TableShopData* row = entry->TableShopData();
    if (!row) return;
    {
      // The braces end the commit before Rebuild: the save is written and the first popup sent,
      // then the list is redrawn with the purchase counted.
      ShopCommit commit;
      PackageReward(0, *row, timing, std::move(completion));
      entry->OnPurchase();
    }
    Rebuild(false);
  };
  // No commit here: one reward is the only change, so GrantSingle can save and reveal by itself.
  auto single = [&](ShopData* entry, eRewardTiming timing) {
    if (!AcceptShopPurchase(m, entry)) return;
    if (const TableShopData* row = entry->TableShopData()) GrantSingle(RowReward(*row, 1, timing));
  };

  if (m == EventName::OnShopGoldPurchase) {
    single(EntryOf<ShopData>(msg), eRewardTiming::ShopGold);
  } else if (m == EventName::OnShopScrollPurchase) {
    single(EntryOf<ShopData>(msg), eRewardTiming::ShopScroll);
  } else if (m == EventName::OnShopCardBoxPurchase) {
    single(EntryOf<ShopBoxData>(msg), eRewardTiming::None);
  } else if (m == EventName::OnShopGemPurchase) {
    ShopGemData* entry = EntryOf<ShopGemData>(msg);
    if (!AcceptShopPurchase(m, entry)) return true;
    if (const TableShopData* row = entry->TableShopData()) {
      ShopCommit commit;
      // IsFirstPurchase is read before OnPurchase counts this one. A row of 500 gives 1000 while
      // it is true and 500 otherwise.
      GrantSingle(RowReward(*row, entry->IsFirstPurchase() ? 2.f : 1.f, eRewardTiming::ShopGem));
      entry->OnPurchase();
    }
    if (View) View->OnRefresh();
  } else if (m == EventName::OnShopDailyBoxPurchase) {
    ShopDailyData* slot = EntryOf<ShopDailyData>(msg);
    if (!AcceptShopPurchase(m, slot)) return true;
    {
      ShopCommit commit;
      // The slot is marked as used within the commit, so the mark and the goods are written by the
      // same save.
      slot->rewardData.isRewarded = true;
      // GrantSingle takes its reward by move, so it gets a clone and the slot keeps its own; the
      // timing is then set from the slot.
      RewardData reward = slot->rewardData.Clone();
      reward.rewardTiming = slot->rewardData.rewardTiming;
      GrantSingle(std::move(reward),
                  std::shared_ptr<LogData>(LogData::Create("LogEvent_Watch_AD_RV_GoldMultiply_Shop_Daily")));
    }
    // The slot is now used, so the shop tab's notice is worked out again. The Daily cell stays in
    // the list whatever is bought, so a redraw without rebuilding the model is enough.
    NoticeIconManager::Instance().OnRenewalNotice(eNoticeIconType::ShopTab);
    if (View) View->OnRefresh();
  } else if (m == EventName::OnShopArenaPackagePurchase) {
    package(EntryOf<ShopArenaPackageData>(msg), eRewardTiming::ShopArenaPack, nullptr);
  } else if (m == EventName::OnShopGrowthBoosterPackagePurchase) {
    package(EntryOf<ShopGrowthBoosterPackageData>(msg), eRewardTiming::ShopGrowthBoosterPackagePack, nullptr);
  } else if (m == EventName::OnShopNoAdsPackagePurchase) {
    package(EntryOf<ShopNoAdsPackageData>(msg), eRewardTiming::ShopNoAdsPack, nullptr);
  } else if (m == EventName::OnShopPersonalPackagePurchase) {
    package(EntryOf<ShopPersonalPackageData>(msg), eRewardTiming::ShopPersonalPack, [] { Toast(kPersonalToast); });
  } else if (m == EventName::OnShopPeriodPackagePurchase) {
    package(EntryOf<ShopPeriodPackageData>(msg), eRewardTiming::ShopLimitedPack, [] {
      // Asked when the last popup closes, not at purchase time, so the toast shows only if a
      // period package can still be bought then.
      if (Data::Game().ShopMenuPeriodPackageData().CanPurchase()) Toast(kPeriodToast);
    });
  } else if (m == EventName::OnShopBattlePassPackagePurchase) {
    Rebuild(false);
  } else if (m == EventName::OnShopDailyReflashAll) {
    ShopMenuDailyData& daily = game.ShopMenuDailyData();
    // No payment stands behind this message: the menu's own allowance decides.
    if (!daily.CanReflash()) {
      Log::Info("The daily shop was refreshed already since its last refill");
      return true;
    }
    daily.ReflashShopDailyDataAll();
    Data::SaveData(1);
    UIStateManager::Send(EventName::OnRefreshGoods);
    if (View) View->OnRefresh();
  } else {
    return false;
  }
  return true;
}

void UILobbyShopState::OnEvent(EventMessage& msg) {
  UISubState_Base::OnEvent(msg);
  // Checked before OnPurchaseMessage, or goods already granted elsewhere would be judged a second
  // time.
  if (IsShopPurchaseGranted(msg)) return;
  if (OnPurchaseMessage(msg)) return;
  const std::string& m = msg.Msg;
  if (m == EventName::OnRestore || m == EventName::OnNewDay) {
    Rebuild(true);
    return;
  }
  // Maps a scroll request to its section; OnScroll ignores a section that has no cell at the time.
  static const std::pair<std::string_view, eShopType> kScrolls[] = {
      {EventName::OnShopGoldScroll, eShopType::Gold},
      {EventName::OnShopGemScroll, eShopType::Gem},
      {EventName::OnShopCardBoxScroll, eShopType::CardBox},
      {EventName::OnShopDailyScroll, eShopType::Daily},
      {EventName::OnShopBattlePassScroll, eShopType::BattlePassPackage},
      {EventName::OnShopPvPBattlePassScroll, eShopType::PvPBattlePassPackage},
      {EventName::OnShopArenaPackageScroll, eShopType::ArenaPackage},
      {EventName::OnShopPersonalScroll, eShopType::PersonalPackage},
      {EventName::OnShopPeriodScroll, eShopType::PeriodPackage},
      {EventName::OnShopScrollScroll, eShopType::Scroll},
  };
  for (const auto& [name, type] : kScrolls)
    if (m == name) {
      if (View) View->OnScroll(type);
      return;
    }
}

}  // namespace qm
