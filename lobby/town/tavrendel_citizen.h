// Citizens of the town tab: each zone sends figures walking from one edge to
// the other at a random height, one after a random wait of game time, drawn
// lower over higher. Some carry a gold bag while today's collections are
// below the daily limit; a tap on the bag credits the gold with a floating
// number. The zones run only while the town tab gets its frame update.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "app/animation_player.h"
#include "app/effect_kinds.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_color_effect.h"
#include "ui/widgets/widget.h"

namespace qm {

enum class eCitizenDirectionType { Left = 0, Right = 1 };

class UITavrendelCitizen : public UIWidget {
 public:
  static constexpr const char* kTemplate = "UITavrendelCitizen";
  static constexpr const char* kGoldEffect = "UICitizenGoldEffect";
  static constexpr const char* kGoldSound = "Sound_SFX_UI_25";
  static constexpr float kGoldEffectRise = 40;
  static constexpr std::array<const char*, 5> spriteNames = {"Tavrenedl_npc1", "Tavrenedl_npc2", "Tavrenedl_npc3",
                                                             "Tavrenedl_npc4", "Tavrenedl_npc5"};

  Vector2 start{}, dest{};
  int gold = 0;
  float elapsedTime = 0;
  float duration = 15;
  Slot<qm::Image> ImageButton, ImageCitizen;
  Slot<GameObject> GoGold;
  Slot<UiColorEffect> Effect;
  Slot<AnimationPlayer> AnimationEffectFade;
  std::function<void(UITavrendelCitizen&)> onCallback;

  void OnEnter(Vector2 from, Vector2 to, int carried, std::function<void(UITavrendelCitizen&)> onEnd);
  void OnGoldReflash();
  void OnUpdate();
  void OnRewardClick();
  // Mirrored: the figures face left, so one walking right is turned.
  bool IsMirrored() const;

  // "ImageButton" (the tap target, with its button), "ImageCitizen", "GoGold",
  // "Effect", "AnimationEffectFade" (paths).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;
};

class UICitizenGoldEffect : public EffectAnimation {
 public:
  Ref<Label> TextGold;
  void SetGold(int gold);
  // "TextGold" (path).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  std::string goldPath_;
};

class UITavrendelCitizenZone : public UIWidget {
 public:
  static constexpr const char* kWaitList = "DefineValueList_CITIZEN_SPAWN_COOLTIME_RANGE";
  static constexpr const char* kGoldRate = "DefineValue_CITIZEN_SPAWN_GOLD_RATE";
  static constexpr const char* kDailyGoldCount = "DefineValue_CITIZEN_DAILY_GOLD_REWARD_COUNT";
  static constexpr const char* kGoldRewardRate = "DefineValue_CITIZEN_GOLD_REWARD_RATE";

  float heightRange = 0;
  Slot<GameObject> OffsetLeft, OffsetRight;
  std::vector<Ref<UITavrendelCitizen>> citizenList;
  float curTimeTime = 0;
  float spawnTime = -10;

  void OnUpdate();
  void OnGoCitizen(eCitizenDirectionType direction, int gold);
  void OnCitizenComplete(UITavrendelCitizen& citizen);
  void OnExit();
  void OnSort();
  static int Comparer(const UITavrendelCitizen& a, const UITavrendelCitizen& b);

  // The gold of one bag: the rate of the best arena's gold, truncated.
  static int BagGold();

  // "heightRange" (a number), "OffsetLeft", "OffsetRight" (paths).
  bool LoadFields(const Fields& fields) override;
};

}  // namespace qm
