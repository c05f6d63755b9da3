// The selector that floats over a card list: the tapped card enlarged, with
// Info or Upgrade (by the card's level, copies and the player's gold) and,
// for an owned card not equipped, Equip. The buttons only send the screen's
// messages; the card information popup does the upgrade.
#pragma once

#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "foundation/event_param.h"
#include "ui/widgets/ui_card.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseCardData;
class RecyclingList;

class CardSelector : public UIWidget {
 public:
  static constexpr float kPopScale = 0.1f;
  static constexpr float kPopSeconds = 0.1f;

  BaseCardData* CardData = nullptr;
  Slot<IUICard> Card;
  Slot<GameObject> GoInfoButton, GoUpgradeButton, GoEquipButton;
  Slot<Label> TextUpgradeCost;
  Slot<qm::Image> ImageUpgradeButton;
  Slot<GameObject> GoOneButtonFrame, GoTwoButtonFrame;
  std::string infoEventName, userEventName;
  std::function<bool(BaseCardData*)> onIsEquip;
  float scale = 1;

  // Moves the selector to a world point, then selects.
  void SetSelect(BaseCardData* card, Vector2 position);
  // None hides the selector; a card shows it, popping from a little larger.
  void SetSelect(BaseCardData* card);
  void OnRefreshButton();

  void OnEquipClick();
  void OnInfoClick();
  void OnUpgradeClick();

  void SetUseEventName(std::string name) { userEventName = std::move(name); }
  void SetInfoEventName(std::string name) { infoEventName = std::move(name); }
  void SetIsEquip(std::function<bool(BaseCardData*)> test) { onIsEquip = std::move(test); }

  // "Card", "GoInfoButton", "GoUpgradeButton", "GoEquipButton",
  // "TextUpgradeCost", "ImageUpgradeButton", "GoOneButtonFrame",
  // "GoTwoButtonFrame" (paths), "infoEventName", "userEventName", "scale".
  // Each Go...Button object's own Button runs its press.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Send(const std::string& name) const;
  TweenOf<Vector3> pop_;
};

// The card a selector's message carries: its BaseCardData*, or the CardData*
// another screen sends; null for parameters of another shape.
BaseCardData* SelectedCardOf(const ParamSet& params);

// Scrolls `list` so the selector's buttons, reaching `reach` below its point,
// end above the viewport's bottom; rows that fit the viewport stay put.
void ScrollSelectorIntoView(RecyclingList& list, const CardSelector& selector, float reach);

}  // namespace qm
