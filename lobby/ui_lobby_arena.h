// The arena home tab: season, pass bar, arena banner and trophy road,
// trophies, piggy bank, the notice buttons and the battle buttons. Entered
// after a battle it plays the post-battle chain: a new arena, or the flights
// of trophies, stars, experience and piggy gold to their counters, then a
// due tutorial, then at most one promotion offer.
#pragma once

#include <string>

#include "data/profile_enums.h"
#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "foundation/date_time.h"
#include "foundation/singleton.h"
#include "ui/ui_base_view.h"
#include "ui/ui_sub_state_base.h"
#include "ui/widgets/shown_goods.h"

namespace qm {

class Label;
class Image;
class RectTransform;
class UIBattlePassProgress;
class UIArenaFrame;
class UIArenaProgress;
class UINoticeButton;

// The tab's shown values, kept for the run; the pass bar reads the part it
// shares with the PvP hub (tier, stars, stars shown).
class UILobbyArenaTabModel : public UILobbyArenaModel, public Singleton<UILobbyArenaTabModel> {
 public:
  int trophy = 0;
  bool battlePassReward = false;
  int prevTier = 0, prevTrophy = 0;
  bool prevBattlePassReward = false;
  DateTime personalPromitionOpenTime{};  // when the last personal offer opened

  UILobbyArenaTabModel() { Init(); }
  void Init();
  void OnNewDay();
};

class UILobbyArenaView : public IUIBaseView<UILobbyArenaTabModel> {
 public:
  static constexpr const char* KeyFreeCardPackTimer = "FreeCardPackTimer";

  Ref<Label> TextScore, TextSeason, TextPigBankGold, TextFreeCardPackCoolTime;
  Ref<RectTransform> ImageTrophy, ImageBattlePassStar;
  Ref<UIBattlePassProgress> BattlePassProgress;
  Ref<UIArenaFrame> ArenaFrame;
  Ref<UIArenaProgress> ArenaProgress;
  Ref<UINoticeButton> NoticeButtonLevelQuest, NoticeButtonBattlePass, NoticeButtonQuest, NoticeButtonFreeCardPack,
      NoticeButtonAttendance, NoticeButtonGuideQuest;
  Ref<Transform> GoPigBankButton, GoArenaPackageButton, GoBestTrophy, GoBattleFinger;
  Ref<Image> ImageMoreButton, ImagePvPButton;
  TweenOf<int> trophyTweener;
  bool isMoreShown = false;

  void OnEnter(UILobbyArenaTabModel& model) override;
  void OnExit() override;
  void OnRefresh();
  void OnReflashTopUI(bool animate) {}
  void InitMoreButton();
  void OnAnimationMoreButtonClick();
  void OnReflashTropy();
  void OnReflashFreeCardPack();

  void OnStartBattleClick();
  void OnStartPvPClick();
  void OnQuestClick();
  void OnBattlePassClick();
  void OnLevelQuestClick();
  void OnAttendanceButtonClick();
  void OnGuideClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  static constexpr int kPaths = 24;
  std::string paths_[kPaths];
};

class UILobbyArenaState : public UISubState_Base {
 public:
  static constexpr float kChainDelay = 1;
  static constexpr const char* kNewArenaToast = "Localize_Toast_5";

  UILobbyArenaTabModel* Model = nullptr;
  UILobbyArenaView* View() const;

  void OnEnter() override;
  void OnExit() override;
  void OnActive() override;
  void OnInactive() override;
  void OnEvent(EventMessage& msg) override;
  Transform* OwnerView() override;
  void OnReset() {}

  // The chain after a battle, run a second after entering.
  static void RunPostBattleChain();
  static bool CheckNewArenaOpen();
  static bool CheckTutorialOpen();
  static void ShowTrophyEffect();
  static void ShowStarEffect();
  static void ShowExpEffect();
  static void ShowPigGoldEffect();

  // The promotion offer after a battle.
  static bool CheckArenaResultPopupOpen(eDungeonResultType resultType);
  static bool CheckAdsChancePopupOpen();
  static bool CheckPersonalPromotionPopupOpen();
};

}  // namespace qm
