// The town tab as the player opens it from the lobby: every tab unlocked,
// the town slid in, with helpers to stamp a building's step on the game
// clock and to reach its widget. The building popups are the router's
// stand-ins; their opening messages are what a test reads.
#pragma once

#include <chrono>
#include <string>
#include <type_traits>
#include <vector>

#include "app/timer_manager.h"
#include "cards_fixture.h"
#include "data/building_data.h"
#include "data/table_data.h"
#include "foundation/game_clock.h"
#include "lobby/town/tavrendel_building.h"
#include "lobby/town/tavrendel_citizen.h"
#include "lobby/town/ui_lobby_tavrendel.h"

namespace qm::lobbytest {

class TownFixture : public CardsFixture {
 protected:
  void OpenTown(const std::function<void()>& prepare = {}) {
    OpenLobby([&] {
      User().level = 30;
      if (prepare) prepare();
    });
    Run(0.5);
    UIStateManager::Send(EventName::OnTavrendelTab);
    Run(0.5);
    town = hub->GetSubState<UILobbyTavrendelState>();
    ASSERT_NE(town, nullptr);
    ASSERT_NE(town->View, nullptr);
  }
  UILobbyTavrendelView& TownView() { return *town->View; }
  UIBaseTavrendelBuilding* Castle() { return TownView().UICastleBuilding.get(); }
  UITavrendelBuildingNormal* Plot(int i) { return dynamic_cast<UITavrendelBuildingNormal*>(TownView().UIBuildings[size_t(i)].get()); }
  UITavrendelCitizenZone* Zone(int i) { return TownView().UICitizenZones[size_t(i)].get(); }

  // A step started `ago` seconds before now on the game clock.
  static void Stamp(BuildingData& b, double ago) {
    b.startLevelUpTime = SerializeDateTime(UtilTime::Now().Ticks - int64_t(ago * double(kTicksPerSecond)));
  }
  // A step with `left` seconds still to run.
  static void StampLeft(BuildingData& b, double left) { Stamp(b, b.GetLevelUpTime().TotalSeconds() - left); }
  void AdvanceClock(double seconds) {
    engine.device().clock.Advance(std::chrono::milliseconds(int64_t(seconds * 1000)));
  }
  static void SetDefine(std::string_view key, float value) {
    const_cast<TableDefineValueData*>(TableData::GetTableDefineValueData(key))->value = value;
  }
  static void SetDefineList(std::string_view key, std::vector<float> values) {
    const_cast<TableDefineValueListData*>(TableData::GetTableDefineValueListData(key))->list = std::move(values);
  }
  template <class T>
  static bool Shown(const Slot<T>& slot) {
    if constexpr (std::is_same_v<T, GameObject>) {
      return slot.get() && slot.get()->activeInHierarchy();
    } else {
      return slot.get() && slot.get()->gameObject().activeInHierarchy();
    }
  }

  UILobbyTavrendelState* town = nullptr;
};

}  // namespace qm::lobbytest
