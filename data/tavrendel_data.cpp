/*
 * Fills gaps in the saved town and reports whether any of its five buildings is upgrading.
 */
#include "data/tavrendel_data.h"

namespace qm {

namespace {
template <class T>
void Ensure(std::unique_ptr<T>& building) {
  // An invalid record is replaced whole, while a valid one keeps its saved progress.
  if (!building || !building->IsValid()) building = std::make_unique<T>(T::kKey);
}

template <class T>
bool Upgrading(const std::unique_ptr<T>& building) {
  // The null test allows this before OnInitialize.
  return building && building->IsUpgrading();
}
}  // namespace

void TavrendelData::OnInitialize() {
  Ensure(castleData);
  Ensure(artifactData);
  Ensure(skinData);
  Ensure(gemMineData);
  Ensure(trophyShopData);
}

bool TavrendelData::IsUpgrading() const {
  return Upgrading(castleData) || Upgrading(artifactData) || Upgrading(skinData) || Upgrading(gemMineData) ||
         Upgrading(trophyShopData);
}

}  // namespace qm
