/*
 * Fills the shared part of a building's upgrade popup and recognises the event that a step has
 * begun. The view reads the paths through Read while loading, binds them on waking and hands the
 * bound parts to Refresh, which switches between the upgradable and the blocked layout. The small
 * helpers skip parts that are not bound, so Refresh needs no checks of its own for them.
 */
#include "popups/progress/ui_base_building_upgrade_info_popup.h"

#include "app/resource_manager.h"
#include "data/data.h"
#include "data/table_town.h"
#include "data/user_data.h"
#include "engine/assets/fields.h"
#include "foundation/event_name.h"
#include "foundation/event_param.h"
#include "foundation/number_format.h"
#include "foundation/time_span_text.h"
#include "ui/short_texts.h"

namespace qm::upgrade_info {
namespace {

void SetText(const Ref<Label>& label, const std::string& text) {
  if (Label* l = label.Get()) l->SetText(text);
}
void Show(const Ref<Transform>& part, bool shown) {
  if (Transform* t = part.Get()) t->gameObject().SetActive(shown);
}
// A null row gives an empty text, so a label without a level row is cleared instead of keeping an
// old level.
std::string LevelText(const TableTavrendelLevelData* row) { return row ? ShortTexts::LevelTag(row->level) : std::string(); }

}  // namespace

void Paths::Read(const Fields& fields) {
  current = fields.String("TextCurrentLevel");
  next = fields.String("TextNextLevel");
  upgrade = fields.String("GoUpgrade");
  notUpgrade = fields.String("GoNotUpgrade");
  time = fields.String("TextTime");
  price = fields.String("TextPrice");
  button = fields.String("ImageUpgradeButton");
  notUpgradeText = fields.String("TextNotUpgrade");
  upgradeButton = fields.String("ButtonUpgrade");
}

bool Refresh(const BuildingData& building, const Parts& parts) {
  const bool upgradable = building.IsUpgrade();
  SetText(parts.TextCurrentLevel, LevelText(building.TableLevelData()));
  SetText(parts.TextNextLevel, LevelText(building.TableNextLevelData()));
  Show(parts.GoUpgrade, upgradable);
  Show(parts.GoNotUpgrade, !upgradable);
  // Both levels and the two layouts are set by now; time, price and button sprite keep their
  // previous contents for a blocked building.
  if (!upgradable) return false;
  SetText(parts.TextTime, TimeSpanExtensions::ToStringColon(building.GetLevelUpTime(), eTimeSpanFlag::Day | eTimeSpanFlag::Hour |
                                                                                           eTimeSpanFlag::Minute |
                                                                                           eTimeSpanFlag::Second));
  const float price = building.GetLevelUpPrice();
  SetText(parts.TextPrice, FormatValue(price, ""));
  // Gray needs a price strictly above the gold held: at a price of 500, 499 gold gives gray and
  // 500 gives yellow. Only the sprite changes here; a click on a gray button still sends the
  // request.
  if (Image* button = parts.ImageUpgradeButton.Get())
    button->SetSprite(
        ResourceManager::GetSprite(price > float(Data::User().gold) ? eButtonSprite::Gray : eButtonSprite::Yellow));
  return true;
}

bool IsStarted(const EventMessage& msg) {
  return msg.Msg == EventName::OnTavrendelBuildingUpgrade && IsType<BuildingData*>(msg.InParams);
}

}  // namespace qm::upgrade_info
