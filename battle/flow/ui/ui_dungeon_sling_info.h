// The sling hit indicators of the battle display: while one of the player's
// launched units slides and hits things, a card-shaped indicator slides in
// and shows its portrait, the amount summed over the slide and a hit count
// or a cheer; it slides out 3 s after the last hit. One indicator per unit,
// taken from the UI pool.
#pragma once

#include <array>
#include <map>
#include <string>

#include "app/animation_player.h"
#include "engine/assets/fields.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/rect_transform.h"

namespace qm {

class UIDungeonSlingInfoFrame : public Component {
 public:
  static constexpr std::string_view TemplateName = "UISlingHitIndicator";
  static constexpr std::string_view AnimationNameIn = "UISlingHitIndicator_In";
  static constexpr std::string_view AnimationNameOut = "UISlingHitIndicator_Out";
  static constexpr std::string_view AnimationNameCount = "UISlingHitIndicator_HitCount";
  static constexpr std::string_view FormatRecovery = "{0:N0}";
  static constexpr std::string_view FormatDamage = "{0:N0}";
  // How far the card slides in from, in canvas units, and how long it takes.
  static constexpr float SlideDistance = 700;
  static constexpr float SlideSeconds = 0.1f;
  // Seconds of game time after the last hit before the card leaves.
  static constexpr float HideDelay = 3;

  std::string guid;
  Ref<qm::AnimationPlayer> AnimationPlayer;
  Ref<RectTransform> Container;
  Ref<Label> TextHitCount;
  Ref<Label> TextBattle;
  Ref<Image> ImageIcon;
  Ref<Image> ImageBattleIcon;
  // The cheers' localisation keys ("Nice!", "Good!", "Perfect!" in English).
  std::array<std::string, 3> sfxNames{"Localize_SlingCheer_1", "Localize_SlingCheer_2", "Localize_SlingCheer_3"};
  int count = 0;
  float damage = 0;

  void OnFadeIn(const std::string& id, float amount);
  void OnCount(const std::string& id, float amount);
  void Reflash(const std::string& id);
  void OnHide();
  void OnExit();
  // The hit count with the localised word for hits: "3Hit!".
  static std::string FormatHit();
  // The task tag of this card's hide timer.
  std::string HideTag() const { return "SlingInfo:" + guid; }

  // "AnimationPlayer", "Container", "TextHitCount", "TextBattle",
  // "ImageIcon", "ImageBattleIcon": paths from the card's object.
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void SlideContainer(Vector2 from, Vector2 to, std::function<void()> done);
  std::string paths_[6];
  Vector2 rest_{};
};

class UIDungeonSlingInfo : public Component {
 public:
  Ref<Transform> Offset;
  // The cards on screen by the actor id they follow.
  std::map<std::string, Ref<UIDungeonSlingInfoFrame>, std::less<>> AniDic;

  // A hit of the unit `id` for `amount`: counted on its card, or a new card.
  void OnShow(const std::string& id, float amount);
  void OnHide(const std::string& id);
  // Every card leaves at once (the display is leaving).
  void OnExit();

  // "Offset": path to the cards' parent (empty: this object).
  bool LoadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  static void Return(UIDungeonSlingInfoFrame& frame);
  std::string offsetPath_;
};

}  // namespace qm
