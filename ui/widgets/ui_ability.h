// One line of a stat list: the stat's icon, name and value written the way
// the stat is read (a number, a percentage, seconds, a multiple or a word by
// thresholds), the increase of the next level with a shine, and for the
// battle time and the sling type an info button with a tooltip.
#pragma once

#include <string>

#include "data/table_enums.h"
#include "engine/core/scheduler.h"
#include "engine/ui/ui_shine.h"
#include "ui/widgets/widget.h"

namespace qm {




class UIAbility : public UIWidget {
 public:
  Slot<qm::Image> ImageIcon;
  Slot<Label> TextName;
  Slot<Label> TextValue;
  Slot<Label> TextIncreaceValue;
  Slot<UiShine> ShinyEffect;
  Slot<GameObject> GoInfoButton;
  bool isShinyEffect = true;  // the increase drives the shine until SetShinyEffect
  eStatType statType = eStatType::None;
  float value = 0;

  void SetIcon(const std::string& sprite);
  void SetName(const std::string& name);
  // Shows |value| for the stat and expression.
  void SetValue(eStatType type, float value, eStatExpressionType expressionType, float expressionValue);
  // Counts the shown value from source to destination over `duration`
  // seconds; the stored value and stat stay. The caller keeps the handle.
  TaskHandle SetValueEffect(eStatType type, float source, float destination, float duration,
                            eStatExpressionType expressionType, float expressionValue);
  void SetIncreaceValue(float value, eStatExpressionType expressionType);
  // From now on the increase leaves the shine alone.
  void SetShinyEffect(bool isActive);
  void SetInfoActive(bool isActive);
  // The tooltip of the battle time or the sling type as a popover.
  void OnInfoClick();

  // The text of |v| for a stat and expression.
  static std::string ValueText(eStatType type, float v, eStatExpressionType expressionType, float expressionValue);
  // The stat's word by the thresholds of the tuning constants.
  static std::string StatWord(eStatType type, float v);
  // The tooltip key of a stat and its value; empty when it has none.
  static std::string InfoKey(eStatType type, float value);

  // "ImageIcon", "TextName", "TextValue", "TextIncreaceValue", "ShinyEffect",
  // "GoInfoButton", "InfoButton" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Shine(bool on);
  Slot<qm::Button> InfoButton;
};

}  // namespace qm
