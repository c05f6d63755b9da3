// The town's popups opened as the lobby's router opens them, over the
// offers' fixture: the shipped tables, a new profile and the popup pool.
#pragma once

#include <string>

#include "data/building_data.h"
#include "data/game_data.h"
#include "engine/assets/component_registry.h"
#include "foundation/game_clock.h"
#include "offer_popup_fixture.h"
#include "popups/progress/town_popups.h"

namespace qm::towntest {

// The town's views join the offers' before the popup pool reads its templates.
struct WithTownComponents {
  WithTownComponents() { offertest::OfferPopupTest::moreComponents = &RegisterTownPopupComponents; }
};

class TownPopupTest : private WithTownComponents, public offertest::OfferPopupTest {
 protected:
  static constexpr const char* kArtifact = "Tavrendel_20001";
  static constexpr const char* kDoubleChance =
      "\"DefineValue_BM_GOODS_MINE_ADCHANGE_DOUBLE_PPROBABILITY\": {\"_tblSchema\": \"DefineValue\", \"value\": 0.7";

  TownPopupTest() { RegisterTownPopups(UIPopupRegistry::Current()); }
  // A building's first visit asks for its help bubble over the popup; these
  // tests look at the popup itself, so the bubble has no popup to open.
  void Start(const std::vector<std::pair<std::string, std::string>>& edits = {}) {
    OfferPopupTest::Start(edits);
    UIPopupRegistry::Current().Remove("UIContentsInfoPopupState");
  }
  ~TownPopupTest() override { moreComponents = nullptr; }
  // The tables with the mine's chance of a double set to `p`.
  void StartWithDoubleChance(const std::string& p) {
    std::string edited = kDoubleChance;
    edited.replace(edited.size() - 3, 3, p);
    Start({{kDoubleChance, edited}});
  }
  BuildingData& Building(const char* key = kArtifact) { return *Game().GetBuildingData(key); }
  // A built building at `level` whose next step started `ago` seconds before its length ran out (negative: still running).
  BuildingData& Stamped(int level, double overBy) {
    BuildingData& b = Building();
    b.SetExist();
    b.level = level;
    b.startLevelUpTime = UtilTime::Now() - b.GetLevelUpTime() - TimeSpan::FromSeconds(overBy);
    return b;
  }
  static bool Shown(const Ref<Transform>& part) { return part && part->gameObject().activeInHierarchy(); }
  template <class T>
  static bool Shown(const Ref<T>& part) {
    return part && part->gameObject().activeInHierarchy();
  }
};

}  // namespace qm::towntest
