/*
 * Draws a building from two table rows, the picture from its level's row and the name from the
 * building's own.
 */
#include "ui/widgets/ui_building.h"

#include "app/localize_manager.h"
#include "data/building_data.h"
#include "data/table_town.h"
#include "engine/assets/fields.h"

namespace qm {

void UIBuilding::OnEnter(const BuildingData& building) {
  const TableTavrendelLevelData* level = building.TableLevelData();
  // A missing row still writes an empty name, so a reused widget does not keep the previous
  // building's picture.
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(level ? level->sprite_name : std::string());
  const TableTavrendelData* row = building.TableTavredelData();
  if (Label* name = TextName.get()) name->SetText(row ? LocalizeManager::Localize(row->name_key) : std::string());
}

bool UIBuilding::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "TextName", TextName);
  return fields.ok();
}

}  // namespace qm
