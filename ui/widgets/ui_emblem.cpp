/*
 * Shows one emblem by key, frames it when that key is the selected one and sends the key when
 * pressed.
 */
#include "ui/widgets/ui_emblem.h"

#include "data/table_data.h"
#include "data/table_ladder.h"
#include "engine/assets/fields.h"
#include "engine/ui/image.h"
#include "ui/ui_state_manager.h"

namespace qm {

void UIEmblem::OnEnter(const std::string& key) {
  // The asked key is kept even when the first row's picture stands in, so selection and the sent
  // message use it, not the shown emblem's key.
  emblemKey = key;
  const TableEmblemData* row = TableData::GetTableEmblemData(key);
  if (!row) {
    const auto& table = TableData::GetTableEmblemDictionary();
    if (!table.empty()) row = &table.At(0);
  }
  if (qm::Image* image = ImageEmblem.get()) image->SetSprite(row ? row->icon_name : std::string());
  // Entering clears the frame, so OnSelect has to run after OnEnter.
  ImageSelect.SetActive(false);
}

void UIEmblem::OnSelect(const std::string& selectedKey) { ImageSelect.SetActive(emblemKey == selectedKey); }

void UIEmblem::OnEmblemClick() { UIStateManager::Send("OnEmblemSelect", emblemKey); }

bool UIEmblem::LoadFields(const Fields& fields) {
  ReadSlot(fields, "ImageEmblem", ImageEmblem);
  ReadSlot(fields, "ImageSelect", ImageSelect);
  ReadSlot(fields, "Button", Button);
  return fields.ok();
}

void UIEmblem::Awake() {
  UIWidget::Awake();
  BindClick(Button, [this] { OnEmblemClick(); });
}

}  // namespace qm
