// The lobby shell: the sub-state beside the running lobby that owns what
// does not change with the tab (the goods bar, the tab bar) and the five tab
// states (Shop, Card, Arena, Tavrendel, Challenge). A tab request slides the
// old tab's panel out and the new one in from the side the tab order gives;
// the shell also opens the level-up popup once per level reached and picks
// the lobby tutorial that starts next.
#pragma once

#include <array>

#include "data/profile_enums.h"
#include "data/table_enums.h"
#include "foundation/singleton.h"
#include "lobby/cards/ui_lobby_card.h"
#include "lobby/shop/ui_lobby_shop.h"
#include "lobby/town/ui_lobby_tavrendel.h"
#include "ui/ui_state_manager.h"
#include "ui/ui_sub_state_base.h"

namespace qm {

class UILobbyMainView;
class UILobbyArenaTabModel;
class RectTransform;

class UILobbyModel : public Singleton<UILobbyModel> {
 public:
  int gold = 0, gem = 0, level = 0, exp = 0, levelPopup = 0;
  int prevGold = 0, prevGem = 0, prevLevel = 0, prevExp = 0;

  UILobbyModel() { Init(); }
  void Init();
};

// The base of the five tabs: its panel is the lobby view's panel of the tab,
// shown while the tab is entered.
class UILobbyTabState : public UISubState_Base {
 public:
  void OnEnter() override;
  void OnExit() override;
  Transform* OwnerView() override;
  // Runs when a tab still sliding out is asked for again.
  virtual void OnReset() {}

 protected:
  // The tab's panel in the lobby view; null without a view.
  virtual RectTransform* Panel() const = 0;
};

class UILobbyChallengeState;  // ui_lobby_challenge.h

class UILobbyState : public UISubState_Base {
 public:
  static constexpr float kSlideSeconds = 0.3f;
  static constexpr float kSlideShift = 1.5f;
  static constexpr const char* kLockToast = "Localize_Toast_14";

  UILobbyModel* Model = nullptr;
  UILobbyArenaTabModel* ArenaModel = nullptr;
  std::array<UIStateType, 5> SubStateTypes;

  UILobbyState();

  UISubState_Base* CurState() const { return curState_; }
  UISubState_Base* PrevState() const { return prevState_; }
  void SetCurState(UISubState_Base* value);
  UILobbyMainView* View() const;

  void OnEnter() override;
  void OnExit() override;
  void OnEvent(EventMessage& msg) override;

  template <class T>
  void SetLobbySubState() {
    SetLobbySubState(UIStateType::Of<T>());
  }
  void SetLobbySubState(UIStateType type);
  void OnStateMove(UISubState_Base* current, UISubState_Base* prev);
  void OnCheckLevelUp();
  void OnCheckTutorial();

  // The lock toast for a content, when it is locked; true when it was.
  static bool ToastWhenLocked(eLockContentsType content);

 private:
  void OnTabRequest(eLockContentsType content, UIStateType type, bool toast);
  UISubState_Base* prevState_ = nullptr;
  UISubState_Base* curState_ = nullptr;
};

}  // namespace qm
