// The aiming engine of a sling slot, shared by the character and the skill
// controller: a press and a drag become a pull, the launch angle is limited,
// the card's shape is swept along the aimed line every frame to find its
// first contact, the waiting actor is posed, the aim indicator fed, an arena
// battle slowed to 0.1 while an affordable aim is held, and a release either
// launches or drops the card back.
//
// Entry points. The slot: OnEnter(card) then SetActor(actor) once the card
// has appeared; OnPointerDown / OnPointerDrag (world positions) /
// OnPointerUp for a touch; UpdateDrag every frame while a pull is held;
// OnRefreshDisplay when the side's mana changes; OnReset when input goes off.
// The castle AI makes the same touch calls and reads startPosition,
// GetMaxDistance, ShotActor, IsShotActor and IsShotCost. A launch is
// announced by the subclass's OnShot ("CharacterShot" / "SkillShot").
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/flow/aiming/indicator.h"
#include "data/table_enums.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace qm {

struct CardData;
class GameActor;
class GameUnit;
class PCStatus;
class UIGameLaunchPhaseEffect;

class BaseShotController : public Component {
 public:
  static constexpr float MinPull = 0.2f;  // the shortest pull that launches
  static constexpr std::string_view LaunchEffectName = "UIGameLaunchPhaseEffect";

  qm::CardData* CardData = nullptr;  // the profile's card being aimed; null once launched
  Ref<Transform> Offset;         // the mount the waiting actor hangs under
  std::map<std::string, std::unique_ptr<qm::Indicator>, std::less<>> IndicatorDic;
  qm::Indicator* Indicator = nullptr;  // of the current card, owned by IndicatorDic
  eTeamType teamType = eTeamType::None;
  eShotRangeType RangeType = eShotRangeType::Circle;
  Ref<UIGameLaunchPhaseEffect> launchEffect;
  std::vector<Ref<GameUnit>> gameUnitList;  // raised above the banner by the skill controller
  bool isVerticalControl = false;
  Vector2 startPosition;
  Vector2 worldDestPosition;
  Vector2 direction;  // the pull; zero while not aiming
  Vector2 _objectDirection;

  // The pull shown on the waiting actor (y halved for the opponent).
  Vector2 objectDirection() const;
  bool IsShotActor() const { return ShotActor() != nullptr; }
  // A card is held and the side's mana covers its cost.
  bool IsShotCost() const;
  // The pull points back for the side and is at least MinPull long.
  bool IsShotControll() const { return IsShotControll(direction); }
  bool IsShotControll(Vector2 pull) const;
  bool IsShot() const { return IsShotCost() && IsShotControll() && IsShotActor(); }

  virtual GameActor* ShotActor() const = 0;
  virtual float Radius() const = 0;
  virtual float WallRadius() const = 0;
  virtual Vector2 Rectangle() const = 0;
  virtual Vector2 WallRectangle() const = 0;
  virtual void OnShot() = 0;
  // Grey-out and mana fill go to the waiting actor's view.
  virtual void OnGrayScale(bool isGrayScale);
  virtual void OnGlow(bool isGlow) = 0;
  virtual void OnFillAmount(float amount);
  virtual float GetMaxDistance() const = 0;
  virtual float ConvertMagnitude(float magnitude) const { return magnitude; }
  virtual void OnEnter(qm::CardData* cardData) { CardData = cardData; }
  virtual void SetActor(GameActor* actor);
  virtual void CheckVirticalControl() = 0;
  virtual void ShowActorMpEffect() = 0;
  // The actor that waits in the slot for the card; none here.
  virtual GameActor* CreateActor(qm::CardData* cardData) { return nullptr; }
  virtual qm::Indicator* CreateIndicator() { return nullptr; }
  virtual bool OnPointerDown(Vector3 curPosition);
  virtual bool OnPointerDrag(Vector3 curPosition);
  virtual void OnPointerUp();
  // Drops the card; the waiting actor leaves for the actor pool (the
  // subclass then forgets it).
  virtual void OnClear();
  virtual void OnLaunchEffect();

  // The indicator cached under the key, made on first use.
  template <class T>
  T* CreateIndicator(const std::string& indicatorKey) {
    auto it = IndicatorDic.find(indicatorKey);
    if (it == IndicatorDic.end()) it = IndicatorDic.emplace(indicatorKey, std::make_unique<T>()).first;
    return static_cast<T*>(it->second.get());
  }
  // Grey-out and mana fill of the waiting actor.
  void OnRefreshDisplay();
  void UpdateDrag();
  // Ends an aim without launching: time scale, indicator, pose and banner put back.
  void OnReset();
  // The launch direction's angle from straight up, limited to half of
  // "DefineValue_SLING_LIMITE_ANGLE" on either side; degrees in [0, 360).
  float GetSlingAngle(Vector3 pull) const;
  void OnLaunchEffectEnd();

  // This frame's sweep result (empty when nothing was hit).
  const RaycastHit2D& LastHit() const { return hit_; }

 protected:
  void Awake() override;
  static bool IsArena();
  static void SetArenaTimeScale(float value);
  // The indicator whose mask the sweep reads: the card's, or for a card
  // without one a plain indicator of the side that draws nothing.
  qm::Indicator& SweepIndicator();
  // Poses a freshly made actor in the slot: out of raycasts, on the slot's position.
  void PoseInSlot(GameActor& actor);
  // Sends the launch of the actor (already let go by the subclass) to the
  // game states with its record and to the UI states bare; its view eases
  // back to full size.
  void Launch(GameActor& actor, PCStatus* status, std::string_view message);

 private:
  RaycastHit2D hit_;
};

}  // namespace qm
