// The arena number on the stage banner: the rules send the banner
// "SetArenaNum" with the number when they show it, and this writes it into
// the banner's label through its format ("Arena {0}").
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

class Label;

class StageNumberLabel : public Component {
 public:
  Ref<Label> label;
  std::string format = "Arena {0}";

  bool ReceiveMessage(std::string_view function, std::string_view argument) override;
  bool LoadFields(const Fields& fields) override;
  void Awake() override;

 private:
  std::string labelPath_;
};

}  // namespace qm
