// The card-count bar of a card: its level, the copies owned against the
// copies the next level needs, and the upgradable look once they suffice.
// Unit cards embed it; level-up popups use it on their own.
#pragma once

#include <string>

#include "app/animation_player.h"
#include "engine/ui/ui_shine.h"
#include "ui/widgets/widget.h"

namespace qm {

struct BaseCardData;

class UICardProgress : public UIWidget {
 public:
  static constexpr std::string_view Img_Gauge_CardStack_Outer_Default = "Img_Gauge_CardStack_Outer_Default";
  static constexpr std::string_view Img_Gauge_CardStack_Outer_Upgradable = "Img_Gauge_CardStack_Outer_Upgradable";

  BaseCardData* CardData = nullptr;  // the game data's record; not owned
  Slot<Label> TextLevelValue;
  Slot<Label> TextCardStack;
  Slot<qm::Image> ImageFill;
  Slot<AnimationPlayer> AnimationLevelFrame;  // optional
  Slot<GameObject> GoProgressDefault, GoProgressUpgrade;  // optional
  float addCount = 0;  // counted on top of the owned copies (negative shows fewer)
  std::string formatlevel = "{0}";
  Slot<UiShine> ShinyEffect;  // optional

  void OnEnter(BaseCardData* data);
  // Draws the record; a record without a next level's row reads as full.
  void OnRefresh();
  // Draws given values (the level-up presentation while it counts); no look changes.
  void OnRefresh(int level, float cardCount, float costCard, bool isMax);
  void AddCount(float count) { addCount = count; }
  void SetStringFormetLevel(std::string format) { formatlevel = std::move(format); }

  // Share of the bar for `count` of `cost` copies: full for a cost of 0 or
  // less, since such a level needs no copies.
  static float Fill(float count, float cost);

  // "TextLevelValue", "TextCardStack", "ImageFill", "AnimationLevelFrame",
  // "GoProgressDefault", "GoProgressUpgrade", "ShinyEffect" (paths), "formatlevel".
  bool LoadFields(const Fields& fields) override;

 private:
  void SetLook(bool upgradable);
};

}  // namespace qm
