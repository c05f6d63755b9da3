// The lobby's root view in the lobby scene: the goods bar (level badge,
// experience, gold and gems with their count-ups), the five-tab bar and the
// five tab panels. The tab buttons and the goods-bar buttons are bound here.
#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/tween/tween.h"
#include "ui/ui_scene_views.h"

namespace qm {

class Label;
class Image;
class RectTransform;
class UISelectorGroupMenuTab;
class UIMenuTab;
class UILobbyModel;
class UILobbyArenaView;
class UISubState_Base;

class UILobbyMainView : public UILobbyView {
 public:
  UILobbyModel* Model = nullptr;
  Ref<Label> TextUserLevel, TextUserExp, TextGold, TextGem;
  Ref<RectTransform> ImageUserLevel;
  Ref<UISelectorGroupMenuTab> ToggleGroup;
  Ref<UIMenuTab> ToggleTabShop, ToggleTabCard, ToggleTabArena, ToggleTabTavrendel, ToggleTabChal;
  Ref<UILobbyArenaView> ArenaView;
  Ref<RectTransform> CardView, ShopView, TavrendelView, ChallengeView;
  TweenOf<int> goldTweener, gemTweener, expTweener;

  Component* UserLevelImage() const override;
  void OnEnter(UILobbyModel& model);
  void OnRefesh();
  void OnReflashGold();
  void OnReflashGem();
  void OnReflashExp();
  void OnReflashLevel();
  void OnReflashTab(UISubState_Base* state);
  void ReflashTabState(UISubState_Base* state);
  void OnGoldClick();
  void OnGemClick();
  void OnLevelIconClick();
  void OnGoldIconClick();
  void OnGemIconClick();

  // Paths: "TextUserLevel", "TextUserExp", "TextGold", "TextGem",
  // "ImageUserLevel", "ToggleGroup", "ToggleTabShop", "ToggleTabCard",
  // "ToggleTabArena", "ToggleTabTavrendel", "ToggleTabChal", "ArenaView",
  // "CardView", "ShopView", "TavrendelView", "ChallengeView", and the goods
  // buttons "ButtonGold", "ButtonGem", "ButtonLevel".
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static constexpr int kPaths = 19;
  std::string paths_[kPaths];
};

}  // namespace qm
