// The lobby's pre-battle popup (the invader search): it prepares the arena
// battle, shows the deck and the monsters the portal will send, lets the
// player re-draw those monsters for 5 gems and starts the battle. The back
// key does nothing on it (it locks closing while it is the top popup).
#pragma once

#include <string>
#include <vector>

#include "engine/assets/fields.h"
#include "engine/core/ref.h"
#include "engine/ui/label.h"
#include "ui/ui_base_popup_view.h"
#include "ui/ui_model.h"
#include "ui/ui_popup_sub_state.h"

namespace qm {

class UICharacterSmallIcon;
class UIMonsterSmallIcon;

class UIBattleFindInvaderModel : public PopupModel {
 public:
  // Prepares the arena battle: its monsters are drawn here.
  void OnEnter(PopupCallback callback) override;
};

class UIBattleFindInvaderView : public UIBasePopupView<UIBattleFindInvaderModel> {
 public:
  static constexpr std::string_view TEXT_TIP = "Tip. ";
  static constexpr int ReflashGemPrice = 5;
  // The open animation's last frame.
  static constexpr float OpenEndFrame = 190;

  std::vector<Ref<UICharacterSmallIcon>> UICharacterSmallIconList;
  std::vector<Ref<UIMonsterSmallIcon>> UIMonsterSmallIconList;
  Ref<Label> TextTip;

  void OnEnter(UIBattleFindInvaderModel& model) override;
  void OnRefresh() override;
  void OnStartBattleClick();
  void OnFrameClick();
  void OnBgButtonClick();
  void OnReflashMonsterClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::vector<std::string> deckPaths_, monsterPaths_;
  std::string paths_[5];
};

class UIBattleFindInvaderState : public UIPopupSubState<UIBattleFindInvaderModel, UIBattleFindInvaderView> {
 public:
  std::string popupName = "UIBattleFindInvader";
  std::string_view PopupName() const override { return popupName; }
  void OnEnter() override;
  void OnActive() override;
  void OnInactive() override;
  // "OnBattleInvaderMonsterReflash": 5 gems for a new draw of monsters.
  void OnEvent(EventMessage& msg) override;
};

}  // namespace qm
