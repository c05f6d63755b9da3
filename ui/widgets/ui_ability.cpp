#include "ui/widgets/ui_ability.h"

#include <cmath>

#include "app/localize_manager.h"
#include "data/localize_names.h"
#include "data/table_data.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/ui/ui_shine.h"
#include "foundation/number_format.h"
#include "foundation/util_wait.h"
#include "ui/widgets/widget_messages.h"

namespace qm {

namespace {

std::string OneDecimal(float v) { return FormatValue(v, "0.#"); }

float Define(std::string_view key) { return TableData::GetDefineValue(key); }

}  // namespace

std::string UIAbility::StatWord(eStatType type, float v) {
  std::string key;
  switch (type) {
    // Only the middle band has a word; both ends read as the blank text.
    case eStatType::AtkSpeed:
      key = v <= Define("DefineValue_ATKSPEED_LARGE")    ? "Localize_Null_0"
            : v <= Define("DefineValue_ATKSPEED_MEDIUM") ? "Localize_StatStringValue_4"
                                                         : "Localize_Null_0";
      break;
    case eStatType::AtkRange:
      key = v <= Define("DefineValue_ATKRANGE_SMALL") ? "Localize_StatStringValue_1" : "Localize_StatStringValue_2";
      break;
    case eStatType::MoveSpeed:
      key = v <= Define("DefineValue_MOVESPEED_SMALL")    ? "Localize_Null_0"
            : v <= Define("DefineValue_MOVESPEED_MEDIUM") ? "Localize_StatStringValue_4"
                                                          : "Localize_Null_0";
      break;
    case eStatType::Radius:
      key = v <= Define("DefineValue_RADIUS_SMALL")    ? "Localize_StatStringValue_10"
            : v <= Define("DefineValue_RADIUS_MEDIUM") ? "Localize_StatStringValue_4"
                                                       : "Localize_StatStringValue_11";
      break;
    case eStatType::SlingType:
      return LocalizeNames::Localize(eSlingType(int(std::trunc(v))));
    default:
      return OneDecimal(v);
  }
  return LocalizeManager::Localize(key);
}

std::string UIAbility::ValueText(eStatType type, float v, eStatExpressionType expressionType, float expressionValue) {
  switch (expressionType) {
    case eStatExpressionType::Text:
      return StatWord(type, v);
    case eStatExpressionType::TextNumber:
      return StatWord(type, v) + " / " + FormatValue(v, "");
    case eStatExpressionType::Percent:
      return OneDecimal(v * 100) + "%";
    case eStatExpressionType::Second:
      return OneDecimal(v) + LocalizeManager::Localize("Localize_TimeSpan_4");
    case eStatExpressionType::NumberMultiple:
      if (expressionValue > 0) return OneDecimal(v) + " x" + FormatValue(expressionValue, "");
      return OneDecimal(v);
    default:
      return OneDecimal(v);
  }
}

std::string UIAbility::InfoKey(eStatType type, float value) {
  if (type == eStatType::BattleTime) return "Localize_ToolTip_21";
  if (type != eStatType::SlingType) return {};
  switch (int(std::trunc(value))) {
    case 1: return "Localize_ToolTip_17";
    case 2: return "Localize_ToolTip_18";
    case 3: return "Localize_ToolTip_20";
    case 4: return "Localize_ToolTip_19";
    default: return {};
  }
}

void UIAbility::SetIcon(const std::string& sprite) {
  if (qm::Image* icon = ImageIcon.get()) icon->SetSprite(sprite);
}

void UIAbility::SetName(const std::string& name) {
  if (Label* label = TextName.get()) label->SetText(name);
}

void UIAbility::SetValue(eStatType type, float v, eStatExpressionType expressionType, float expressionValue) {
  value = v;
  statType = type;
  if (Label* label = TextValue.get()) label->SetText(ValueText(type, std::fabs(v), expressionType, expressionValue));
}

TaskHandle UIAbility::SetValueEffect(eStatType type, float source, float destination, float duration,
                                     eStatExpressionType expressionType, float expressionValue) {
  Ref<UIAbility> self(this);
  Routine count = Util::WaitCount(source, destination, duration, [self, type, expressionType, expressionValue](float v) {
    if (UIAbility* line = self.Get())
      if (Label* label = line->TextValue.get()) label->SetText(ValueText(type, std::fabs(v), expressionType, expressionValue));
  });
  return Engine::Get().tasks().Start(std::move(count));
}

void UIAbility::Shine(bool on) {
  UiShine* shine = ShinyEffect.get();
  if (!shine) return;
  if (on) {
    shine->gameObject().SetActive(true);
    shine->SetOn(true);
    shine->SetLoop(true);
  } else {
    shine->SetOn(false);
    shine->gameObject().SetActive(false);
  }
}

void UIAbility::SetIncreaceValue(float v, eStatExpressionType expressionType) {
  Label* label = TextIncreaceValue.get();
  if (v > 0) {
    // Words and multiples have no increase form: they show as plain numbers.
    eStatExpressionType shown = expressionType;
    if (shown == eStatExpressionType::Text || shown == eStatExpressionType::TextNumber) shown = eStatExpressionType::None;
    if (label) label->SetText("+" + ValueText(statType, std::fabs(v), shown, 0));
    if (isShinyEffect) Shine(true);
  } else {
    if (label) label->SetText("");
    if (isShinyEffect) Shine(false);
  }
}

void UIAbility::SetShinyEffect(bool isActive) {
  isShinyEffect = false;
  Shine(isActive);
}

void UIAbility::SetInfoActive(bool isActive) {
  GoInfoButton.SetActive(isActive && (statType == eStatType::BattleTime || statType == eStatType::SlingType));
}

void UIAbility::OnInfoClick() {
  std::string key = InfoKey(statType, value);
  if (!key.empty()) WidgetMessages::Popover(LocalizeManager::Localize(key));
}

bool UIAbility::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageIcon", ImageIcon);
  ReadSlot(fields, "TextName", TextName);
  ReadSlot(fields, "TextValue", TextValue);
  ReadSlot(fields, "TextIncreaceValue", TextIncreaceValue);
  ReadSlot(fields, "ShinyEffect", ShinyEffect);
  ReadSlot(fields, "GoInfoButton", GoInfoButton);
  ReadSlot(fields, "InfoButton", InfoButton);
  return fields.ok();
}

void UIAbility::Awake() {
  UIWidget::Awake();
  if (!InfoButton.path.empty()) BindClick(InfoButton, [this] { OnInfoClick(); });
}

}  // namespace qm
