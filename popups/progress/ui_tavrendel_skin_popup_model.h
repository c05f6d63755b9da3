// The skin workshop's model as far as its list cells read it: the skins of
// the current card filter, in list order. The workshop popup itself builds
// on this.
#pragma once

#include <vector>

#include "data/skin_data.h"
#include "ui/ui_model.h"

namespace qm {

class UITavrendelSkinPopupModel : public PopupModel {
 public:
  // The skins the list shows; a null entry is a gap the cells hide.
  std::vector<SkinData*> SkinDataList;
};

}  // namespace qm
