// The head-up display of a battle: the player's castle bar, the mana gauge
// with its count and dividers, the costs of the two slot cards, the play
// timer and the sudden-death count-down, the slots' touch panels, the aiming
// joystick, the sling hit indicators and the sudden-death and tie-break
// effects. The arena form adds the portal's bar and the monster-information
// button, the PvP form the opponent's bar, name, crowns, emblem and both
// sides' artifacts. Every number shown is read from the battle record and
// the actor registry when an operation runs; only the mana gauge's
// animation is kept here.
#pragma once

#include <string>
#include <vector>

#include "app/animation_player.h"
#include "engine/assets/fields.h"
#include "app/game_model.h"
#include "battle/flow/ui/ui_dungeon_sling_info.h"
#include "battle/flow/ui/ui_slider_multi.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/tween/curve.h"
#include "engine/tween/tween.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"
#include "ui/ui_model.h"
#include "ui/ui_scene_views.h"

namespace qm {

struct ArenaData;
class UIArtifact;
class UIEmblem;

class UIDungeonModel : public UIModel {};
class UIDungeonPvPModel : public UIDungeonModel {};

class UIDungeonArenaModel : public UIDungeonModel {
 public:
  // Monster rows shown by the monster-information button, refilled at each entry.
  std::vector<std::string> appaerMonsterKeyList;
  qm::ArenaData* ArenaData = nullptr;

  void OnEnter() override;
  bool IsAppearMonsterView() const;
};

// The parts every battle display shares, as the scene lays them out; the
// typed views below hold one and call through it.
class UIDungeonHud {
 public:
  static constexpr std::string_view HPFormat = "{0:0}/{1:0}";
  // Seconds of scaled time the whole-unit mana fill takes to climb a unit.
  static constexpr float ManaClimbSeconds = 0.2f;

  Ref<UIDungeonSlingInfo> SlingInfo;
  Ref<RectTransform> rectMineMpOffset, rectEnemyMpOffset;
  Ref<UISliderMulti> CastleSliderHP;
  Ref<Label> TextCastleHPPer;
  Ref<Label> TextMP;
  Ref<Image> ImageGaugeMPGoast, ImageGaugeMPReal, ImageGaugeMPFlash;
  AnimationCurve CurveMPRealIncreace = AnimationCurve::Linear(0, 0, 1, 1);
  TweenOf<float> tweenerMPReal;
  float curMpRealFill = 0;
  std::vector<Ref<Transform>> GoSliderDivides;
  std::vector<Ref<AnimationPlayer>> AnimationMPCosts;
  std::vector<Ref<Label>> TextCosts;
  Ref<Label> TextTimer;
  Ref<Label> TextCountDown;
  std::vector<Ref<Transform>> GoControllPanels;
  Ref<Transform> GoPauseButton;
  Ref<Transform> GoJoyStickBG, GoJoyStick;

  void OnEnter();
  void OnExit();
  void OnRefresh();
  void ShowJoyStick(Vector2 start, Vector2 current);
  void HideJoyStick();
  void OnReflashCountDown();
  void OnReflashTime();
  void SetContorllerColliderEnable(bool on);
  void SetContorllerColliderLeftEnable(bool on);
  void SetContorllerColliderRightEnable(bool on);
  void OnReflashHp();
  void OnReflashMp();
  void OnManaAnimation(int index);
  void OnReflashDeck();
  void OnShowSlingInfo(const std::string& actorId, float amount);
  void OnHideSlingInfo(const std::string& actorId);
  void OnSuddenDeath();
  void OnTimeOver();

  // Field names as in the scene: one path each, lists as arrays of paths,
  // "CurveMPRealIncreace" as [[time, value], ...].
  void LoadFields(const Fields& fields);
  void Bind(const Component& owner);

 private:
  std::vector<std::string> paths_;
  std::vector<std::vector<std::string>> lists_;
};

// The typed display of HUD model T.
template <class T>
class UIDungeonView : public IMonoView<T>, public IUIDungeonView {
 public:
  T* Model = nullptr;
  UIDungeonHud Hud;

  void OnEnter(T& model) override {
    Model = &model;
    Hud.OnEnter();
    OnRefresh();
    Hud.OnReflashCountDown();
  }
  void OnExit() override { Hud.OnExit(); }
  virtual void OnRefresh() { Hud.OnRefresh(); }
  void ShowJoyStick(Vector2 start, Vector2 current) override { Hud.ShowJoyStick(start, current); }
  void HideJoyStick() override { Hud.HideJoyStick(); }

  bool LoadFields(const Fields& fields) override {
    Hud.LoadFields(fields);
    return fields.ok();
  }

 protected:
  void Awake() override { Hud.Bind(*this); }
};

class UIDungeonArenaView : public UIDungeonView<UIDungeonArenaModel> {
 public:
  Ref<Transform> GoTimer;
  Ref<UISliderMulti> PortalSliderHP;
  Ref<Label> TextPortalHPPer;
  Ref<Transform> GoMonsterInfoButton;
  std::vector<Ref<Image>> ImageMonsters;

  void OnEnter(UIDungeonArenaModel& model) override;
  void OnRefresh() override;
  void OnRefreshPortalHP();
  void OnRefreshMonsterInfo();
  // The monster-information button.
  void OnMonsterInfoClick();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[4];
  std::vector<std::string> monsterPaths_;
};

class UIDungeonPvPView : public UIDungeonView<UIDungeonPvPModel> {
 public:
  Ref<UISliderMulti> EnemySliderHP;
  Ref<Label> TextEnemyHP;
  Ref<AnimationPlayer> AnimationArtifact;
  Ref<UIArtifact> MineArtifact, EnemyArtifact;
  Ref<Label> TextEnemyUserName, TextEnemyTrophy;
  Ref<UIEmblem> emblem;

  void OnEnter(UIDungeonPvPModel& model) override;
  void OnReflashEmemyHP();
  void OnReflashArtifact();

  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string paths_[8];
};

}  // namespace qm
