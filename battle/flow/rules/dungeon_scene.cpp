/*
 * Reads the walkable rectangle and clearance from the scene data and builds the battle navigation
 * from them on waking, so LoadFields has to run before Awake.
 */
#include "battle/flow/rules/dungeon_scene.h"

#include "battle/units/battle_navigation.h"
#include "engine/assets/fields.h"
#include "engine/core/log.h"
#include "engine/navigation/nav_field.h"

namespace qm {

bool DungeonNavField::LoadFields(const Fields& fields) {
  std::vector<float> rect = fields.FloatList("band");
  // A list of any other length leaves the default band.
  if (rect.size() == 4) band = Rect{rect[0], rect[1], rect[2], rect[3]};
  clearance = fields.Float("clearance", clearance);
  return true;
}

void DungeonNavField::Awake() {
  NavField field;
  field.band = band;
  NavWorldSettings settings;
  settings.clearance = clearance;
  // An empty string means the field was built.
  std::string problem = BattleNavigation::Get().SetField(field, settings);
  if (!problem.empty()) Log::Error("The battle field's navigation was not built: " + problem);
}

}  // namespace qm
