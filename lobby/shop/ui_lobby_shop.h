// The shop tab: one recycling list whose first cell is a title and every
// further cell a shop section drawn by its section frame. The model picks
// the sections a player can buy from now, the view draws and scrolls the
// list, and the state grants what the frames' purchase messages report as
// paid. Every grant of a purchase is committed and saved before anything
// shows it; the reward popups then reveal those grants without granting
// again. PackageReward also serves the package popups of other screens.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/reward_data.h"
#include "data/table_enums.h"
#include "engine/core/ref.h"
#include "engine/ui/recycling_list.h"
#include "ui/ui_base_view.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

struct ShopArenaPackageData;
struct TableShopData;
class UILobbyShopView;

class UILobbyShopModel {
 public:
  struct CellData {
    virtual ~CellData() = default;
  };
  struct ShopMenuCellData : CellData {
    std::string menuName;
  };
  struct ShopCellData : CellData {
    eShopType shopType = eShopType::None;
    explicit ShopCellData(eShopType type) : shopType(type) {}
  };

  std::vector<std::unique_ptr<CellData>> CellDataList;
  qm::ShopArenaPackageData* ArenaPackageData = nullptr;

  // Rebuilds the list after the daily refill and the personal re-sort.
  void OnEnter();
  void OnReflashDailyShop();
  void OnReflashPersonalShop();

  // The section of a cell; None for the title or a missing cell.
  eShopType ShopTypeAt(int index) const;
  // The first cell of that section; -1 when it is not listed.
  int IndexOf(eShopType type) const;
};

class UILobbyShopView : public IUIBaseView<UILobbyShopModel>, public RecyclingListDataSource {
 public:
  static constexpr float kScrollTop = 0.13f;     // of the viewport, where a section's top lands
  static constexpr float kScrollSeconds = 0.3f;

  Ref<RecyclingList> Scroll;
  std::string UIShopMenuPakageFrame;
  std::string UIShopBattlePassPackageFrame, UIShopPvPBattlePassPackageFrame, UIShopArenaPackageFrame,
      UIShopPersonalPackageFrame, UIShopNoAdsPackageFrame, UIShopPeriodPackageFrame, UIShopDailyFrame,
      UIShopCardBoxFrame, UIShopRuneBoxFrame, UIShopGemFrame, UIShopGoldFrame, UIShopScrollFrame,
      UIShopGrowthBoosterPackageFrame;

  void OnEnter(UILobbyShopModel& model) override;
  void OnExit() override;
  int GetNumberOfCells(RecyclingList& list) override;
  float GetCellViewSize(RecyclingList& list, int dataIndex) override;
  RecyclingCell* GetCellView(RecyclingList& list, int dataIndex, int cellIndex) override;
  // Moves the list so the section's top sits near the viewport's top; a
  // section not listed leaves it where it is. `seconds` 0 jumps at once.
  void OnScroll(eShopType shopType, float seconds = kScrollSeconds);
  // Draws every visible cell again from the current data, keeping the place.
  void OnRefresh();

  // The template a section's cell is made from ("" for none).
  const std::string& TemplateOf(eShopType type) const;

  // "Scroll" (path to the list) and one template path per section field.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string scrollPath_;
};

class UILobbyShopState : public UISubState_Base {
 public:
  static constexpr const char* kPersonalToast = "Localize_Toast_76";
  static constexpr const char* kPeriodToast = "Localize_Toast_79";

  UILobbyShopModel* Model = nullptr;
  UILobbyShopView* View = nullptr;

  void OnEnter() override;
  void OnExit() override;
  void OnActive() override;
  void OnInactive() override;
  void OnEvent(EventMessage& msg) override;
  Transform* OwnerView() override;
  // A tab still sliding out asked for again.
  void OnReset() {}

  // Grants the gifts of a package row from gift `index` on (callers start
  // at 0): each gift's reward is drawn once and all are added and saved,
  // then they are revealed one reward popup after another without being
  // granted again; `onComplete` runs once after the last popup has closed,
  // before the last "OnRefreshGoods". Inside a ShopCommit the save and the
  // first reveal wait for the commit's close, so a caller's purchase count
  // made right after this returns is written in the same save.
  static void PackageReward(int index, const TableShopData& tableShopData, eRewardTiming rewardTiming,
                            std::function<void()> onComplete);

  // The lobby's shop view; null without a lobby screen.
  static UILobbyShopView* FindView();

 private:
  bool OnPurchaseMessage(EventMessage& msg);
  void Rebuild(bool toTop);
  std::unique_ptr<UILobbyShopModel> model_;
};

}  // namespace qm
