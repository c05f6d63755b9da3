// The fixture of the unit-view tests: the battle fixture plus the shipped
// effect pool, and rows for what the views show: a unit whose head point sits
// off its centre, a big unit, the count-down unit, dust trails, coloured and
// pulsing status effects, runes that overlap and runes that do not, and a
// rune whose effect template does not exist.
#pragma once

#include <string>

#include "battle/units/unit_view.h"
#include "battle_fixture.h"

namespace qm::testing {

class ViewTest : public BattleTest {
 protected:
  void SetUp() override;
  void ExtraRows(TableAsset& asset) override;

  // The active copies named `name` directly under `parent`.
  static int CountChildren(const Transform& parent, std::string_view name);
  // A status effect entry on the unit's model, as the status code adds it.
  AbnormalData& AddAbnormal(GameUnit& unit, const std::string& key, float duration = 5);
  // The property block's float on the unit's sprite.
  static float SpriteFloat(const GameUnitView& view, int id, float fallback = -1);
  static Color SpriteColor(const GameUnitView& view, int id);
};

}  // namespace qm::testing
