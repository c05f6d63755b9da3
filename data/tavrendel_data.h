// The town as the profile saves it: the five buildings with their fixed keys.
// A profile that lacks a building gets a fresh one at start.
#pragma once

#include <memory>

#include "data/building_artifact_data.h"
#include "data/building_mine_data.h"
#include "data/building_skin_data.h"
#include "data/building_trophy_shop_data.h"

namespace qm {

struct TavrendelData {
  std::unique_ptr<BuildingCastleData> castleData;
  std::unique_ptr<BuildingArtifactData> artifactData;
  std::unique_ptr<BuildingSkinData> skinData;
  std::unique_ptr<BuildingGemMineData> gemMineData;
  std::unique_ptr<BuildingTrophyShopData> trophyShopData;

  // Puts a fresh record with its key in place of every building that is
  // missing or has an empty key.
  void OnInitialize();
  // Some building's step is running.
  bool IsUpgrading() const;

  template <class F>
  void Fields(F& f) {
    f("castleData", castleData);
    f("artifactData", artifactData);
    f("skinData", skinData);
    f("gemMineData", gemMineData);
    f("trophyShopData", trophyShopData);
  }
};

}  // namespace qm
