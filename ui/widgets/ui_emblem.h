// One profile emblem in the emblem picker: its picture and a selection frame;
// a press tells the picker which emblem was chosen.
#pragma once

#include <string>

#include "ui/widgets/widget.h"

namespace qm {

class Image;

class UIEmblem : public UIWidget {
 public:
  std::string emblemKey;
  Slot<qm::Image> ImageEmblem;
  Slot<GameObject> ImageSelect;
  Slot<qm::Button> Button;

  // A key without an Emblem row shows the table's first emblem.
  void OnEnter(const std::string& emblemKey);
  void OnSelect(const std::string& selectedKey);
  // Sends "OnEmblemSelect" with the widget's key.
  void OnEmblemClick();

  // "ImageEmblem", "ImageSelect", "Button" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

}  // namespace qm
