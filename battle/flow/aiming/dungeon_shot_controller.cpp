/*
 * Carries one card through a sling slot: it picks the controller by card type, plays the arrival,
 * forwards touches, moves rope and band with the pull, and empties the slot on a launch. The
 * selected controller does the aiming, while this code reads its state to drive band, particles
 * and sounds. SetTeamType has to come before a card enters, because the band's rest position and
 * the rope drawing depend on the side. Tweens and arrival callbacks finish later, so they hold
 * Refs and recheck them. Arrival and snap-back share bandTween_, and starting either one kills the
 * other.
 */
#include "battle/flow/aiming/dungeon_shot_controller.h"

#include "app/game_state_manager.h"
#include "app/sound_manager.h"
#include "battle/units/game_actor.h"
#include "data/card_data.h"
#include "data/table_card.h"
#include "engine/assets/fields.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {

// An empty path means the slot itself. A missing child or component gives an empty Ref, which is
// why users of these fields test them first.
template <class T>
Ref<T> ChildComponent(Transform& root, const std::string& path) {
  Transform* t = path.empty() ? &root : root.Find(path);
  return t ? Ref<T>(t->gameObject().GetComponent<T>()) : Ref<T>();
}

}  // namespace

bool DungeonShotController::LoadFields(const Fields& fields) {
  bandWidth = fields.Float("bandWidth", 1);
  ropeLeftPath_ = fields.String("ropeLeft", ropeLeftPath_);
  ropeRightPath_ = fields.String("ropeRight", ropeRightPath_);
  bandPath_ = fields.String("band", bandPath_);
  characterPath_ = fields.String("character", characterPath_);
  skillPath_ = fields.String("skill", skillPath_);
  appearPath_ = fields.String("appear", appearPath_);
  readyPath_ = fields.String("particleReady", readyPath_);
  chargePath_ = fields.String("particleCharge", chargePath_);
  return true;
}

// The first activation turns input and the affordable display on.
void DungeonShotController::Awake() {
  Bind();
  isController = true;
  isMpEffect = true;
}

void DungeonShotController::Bind() {
  Transform& root = transform();
  if (!lineRopeLeft) lineRopeLeft = ChildComponent<LineRenderer>(root, ropeLeftPath_);
  if (!lineRopeRight) lineRopeRight = ChildComponent<LineRenderer>(root, ropeRightPath_);
  if (!spriteBand) spriteBand = ChildComponent<SpriteRenderer>(root, bandPath_);
  if (!shotControllerCharacter) shotControllerCharacter = ChildComponent<ShotControllerCharacter>(root, characterPath_);
  if (!shotControllerSkill) shotControllerSkill = ChildComponent<ShotControllerSkill>(root, skillPath_);
  if (!shotContorllerAppear) shotContorllerAppear = ChildComponent<ShotControllerAppear>(root, appearPath_);
  if (!particleReady) particleReady = ChildComponent<ParticleSystem>(root, readyPath_);
  if (!particleCharge) particleCharge = ChildComponent<ParticleSystem>(root, chargePath_);
}

Vector2 DungeonShotController::ropeStartPosition() const {
  return teamType == eTeamType::Mine ? Vector2{0, -0.5f} : Vector2{0, -0.1f};
}

void DungeonShotController::SetTeamType(eTeamType team) {
  Bind();
  teamType = team;
  if (ShotControllerCharacter* c = shotControllerCharacter.Get()) c->teamType = team;
  if (ShotControllerSkill* s = shotControllerSkill.Get()) s->teamType = team;
}

void DungeonShotController::OnEnter(qm::CardData* cardData) {
  EnterController(cardData);
  EnterAnimation();
}

void DungeonShotController::EnterController(qm::CardData* cardData) {
  Bind();
  CardData = cardData;
  if (ShotControllerCharacter* c = shotControllerCharacter.Get()) c->gameObject().SetActive(false);
  if (ShotControllerSkill* s = shotControllerSkill.Get()) s->gameObject().SetActive(false);
  const TableCardData* row = cardData ? cardData->TableCardData() : nullptr;
  if (!row) return;
  if (row->card_type == eCardType::Character) shotController = shotControllerCharacter.Get();
  else if (row->card_type == eCardType::Skill) shotController = shotControllerSkill.Get();
}

void DungeonShotController::EnterAnimation() {
  // Clears the flag so the next OnRefreshMp with enough mana shows the ready effect again for the
  // new card.
  isMpEffect = false;
  BaseShotController* controller = shotController.Get();
  ShotControllerAppear* appear = shotContorllerAppear.Get();
  if (!controller || !appear) return;
  // The actor is made before the animation, which moves it in, and reaches the controller at the
  // end. The card is captured too, so the callback doesn't depend on what the slot holds by then.
  Ref<GameActor> actor = controller->CreateActor(CardData);
  qm::CardData* card = CardData;
  Ref<BaseShotController> selected(controller);
  Ref<DungeonShotController> self(this);
  appear->OnPlay(
      actor.Get(),
      [self] {
        DungeonShotController* slot = self.Get();
        if (!slot) return;
        Vector2 rest = slot->ropeStartPosition();
        // A snap-back still running would write the band's position alongside this tween, so it is
        // ended first.
        slot->bandTween_.Kill();
        slot->bandTween_ = Engine::Get()
                               .Service<TweenSystem>()
                               .FromTo<Vector3>({}, {rest.x, rest.y, 0}, ArrivalSeconds,
                                                [self](Vector3 p) {
                                                  if (DungeonShotController* s = self.Get()) s->UpdateRopePosition(p);
                                                })
                               .SetTarget(*slot)
                               .OnComplete([self] {
                                 if (DungeonShotController* s = self.Get()) {
                                   Vector2 r = s->ropeStartPosition();
                                   s->UpdateRopePosition({r.x, r.y, 0});
                                 }
                               });
      },
      [selected, card, actor] {
        BaseShotController* c = selected.Get();
        if (!c) return;
        c->gameObject().SetActive(true);
        c->OnEnter(card);
        c->SetActor(actor.Get());
      });
}

void DungeonShotController::OnRefreshMp() {
  BaseShotController* controller = shotController.Get();
  if (!controller) return;
  controller->OnRefreshDisplay();
  if (teamType != eTeamType::Mine) return;
  bool affordable = controller->IsShotCost();
  // isMpEffect makes the effect fire on the change, not on each refresh: with a cost of 5, mana
  // going from 4 to 5 plays it once, 6 plays nothing, and a drop to 2 removes the glow and arms it
  // again.
  if (!isMpEffect && affordable) {
    if (ParticleSystem* ready = particleReady.Get()) {
      Vector2 o = controller->objectDirection();
      ready->transform().SetLocalPosition({o.x, o.y, 0});
      ready->Play();
    }
    controller->ShowActorMpEffect();
    controller->OnGlow(true);
    isMpEffect = true;
  } else if (!affordable && isMpEffect) {
    isMpEffect = false;
    controller->OnGlow(false);
  }
}

void DungeonShotController::SetColliderEnable(bool isEnable) {
  if (isEnable) {
    isController = true;
    return;
  }
  if (shotController) shotController->OnReset();
}

void DungeonShotController::OnExit() {
  if (shotController) shotController->OnReset();
  Vector2 rest = ropeStartPosition();
  UpdateRopePosition({rest.x, rest.y, 0});
  isController = false;
}

void DungeonShotController::OnLeaveBattle() {
  // An aim held to the end: the banner lives under the scene's UI and the time scale is global.
  if (shotController) shotController->OnReset();
  if (ShotControllerCharacter* c = shotControllerCharacter.Get()) c->OnClear();
  if (ShotControllerSkill* s = shotControllerSkill.Get()) s->OnClear();
  // A card still appearing has its actor on the appear mount.
  if (ShotControllerAppear* appear = shotContorllerAppear.Get()) {
    // The task and callback are cancelled before the actors leave; otherwise the arrival could
    // finish later and hand the controller an actor already back in the pool.
    Engine::Get().tasks().Stop(appear->handle);
    appear->onComplete = nullptr;
    if (Transform* mount = appear->Offset.Get()) {
      // Collected into a list first, because returning an actor can change the mount's children
      // during the walk.
      std::vector<GameActor*> waiting;
      mount->gameObject().GetComponentsInChildren(waiting, true);
      for (GameActor* actor : waiting) actor->OnExit();
    }
  }
  CardData = nullptr;
}

bool DungeonShotController::OnPointerDown(Vector3 position) {
  if (!isController) return false;
  bool result = shotController ? shotController->OnPointerDown(position) : false;
  // Reset per press, so the drag sound plays at most once per touch, on the first drag whose pull
  // is long enough and points back.
  isDragSound = false;
  UIStateManager::Send("ShotControllEnter");
  return result;
}

bool DungeonShotController::OnPointerDrag(Vector3 position) {
  if (!isController || !shotController) return false;
  bool result = shotController->OnPointerDrag(position);
  Vector2 rest = ropeStartPosition();
  // A pull shorter than 0.2 or pointing the wrong way leaves the band at rest. Otherwise the shown
  // pull is added to the rest position: for the player, (0, -1) on a rest of (0, -0.5) puts the
  // band at (0, -1.5).
  if (!shotController->IsShotControll()) {
    UpdateRopePosition({rest.x, rest.y, 0});
  } else {
    Vector2 o = shotController->objectDirection() + rest;
    UpdateRopePosition({o.x, o.y, 0});
    if (!isDragSound) {
      SoundManager::Instance().OnPlay(DragSound);
      isDragSound = true;
    }
  }
  return result;
}

// Runs each frame from Update, not just on drag events, so the aim is swept again while the finger
// is still. The charge particles follow the same test as a launch: mana, pull and actor must all
// be there.
void DungeonShotController::UpdateDrag() {
  BaseShotController* controller = shotController.Get();
  if (controller && controller->ShotActor() && controller->direction != Vector2{}) controller->UpdateDrag();
  if (teamType != eTeamType::Mine) return;
  ParticleSystem* charge = particleCharge.Get();
  if (!charge) return;
  if (controller && controller->IsShot()) {
    if (!charge->isPlaying()) charge->Play();
    Vector2 o = controller->objectDirection();
    charge->transform().SetLocalPosition({o.x, o.y, 0});
  } else {
    charge->Stop();
  }
}

void DungeonShotController::Update() { UpdateDrag(); }

void DungeonShotController::OnPointerUp() {
  if (teamType == eTeamType::Mine)
    if (ParticleSystem* charge = particleCharge.Get()) charge->Stop();
  if (!isController || !shotController) return;
  // Both values are read before OnPointerUp, because the release ends the aim and may clear the
  // card, after which IsShot and the pull no longer describe this touch.
  bool wasShot = shotController->IsShot();
  Vector2 pulled = shotController->objectDirection();
  shotController->OnPointerUp();
  if (wasShot) {
    CardData = nullptr;
    Ref<DungeonShotController> self(this);
    bandTween_.Kill();
    // Snaps from the pulled point to the origin, not to the rest position; the next card's arrival
    // then moves the band from the origin to rest.
    bandTween_ = Engine::Get()
                     .Service<TweenSystem>()
                     .FromTo<Vector3>({pulled.x, pulled.y, 0}, {}, SnapBackSeconds,
                                      [self](Vector3 p) {
                                        if (DungeonShotController* s = self.Get()) s->UpdateRopePosition(p);
                                      })
                     .SetEase(Ease::OutElastic)
                     .SetTarget(*this)
                     .OnComplete([self] {
                       DungeonShotController* s = self.Get();
                       if (!s) return;
                       s->UpdateRopePosition({});
                       // Sent only after the band is back, so the refill it asks for can't start
                       // an arrival that fights this tween.
                       GameStateManager::Send("ShotControllerReady", s->teamType);
                     });
    SoundManager::Instance().OnPlay(ReleaseSound);
  } else {
    UIStateManager::Send("ShotControllCancel");
    Vector2 rest = ropeStartPosition();
    UpdateRopePosition({rest.x, rest.y, 0});
  }
  SoundManager::Instance().OnStopSFX();
}

void DungeonShotController::UpdateRopePosition(Vector3 position) {
  if (teamType == eTeamType::Enemy) UpdateEnemyRopePosition(position);
  else if (teamType == eTeamType::Mine) UpdateMineRopePosition(position);
}

// Only point 1 of each rope moves, to the band's edges half a width from its centre: with
// bandWidth 1 and p.x 0.2 the ends are at -0.3 and 0.7.
void DungeonShotController::UpdateMineRopePosition(Vector3 p) {
  LineRenderer* left = lineRopeLeft.Get();
  LineRenderer* right = lineRopeRight.Get();
  if (left) left->SetSortingOrder(200);
  if (right) right->SetSortingOrder(200);
  if (SpriteRenderer* band = spriteBand.Get()) band->transform().SetLocalPosition(p);
  if (left) left->SetPosition(1, {p.x - bandWidth * 0.5f, p.y, p.z});
  if (right) right->SetPosition(1, {p.x + bandWidth * 0.5f, p.y, p.z});
}

// The opponent's rope ends sit closer in, at 0.3 of the width: with bandWidth 1 and p.x 0 they are
// at -0.3 and 0.3. The ropes' sorting order is left as it is here.
void DungeonShotController::UpdateEnemyRopePosition(Vector3 p) {
  if (SpriteRenderer* band = spriteBand.Get()) band->transform().SetLocalPosition(p);
  if (LineRenderer* left = lineRopeLeft.Get()) left->SetPosition(1, {p.x - bandWidth * 0.3f, p.y, p.z});
  if (LineRenderer* right = lineRopeRight.Get()) right->SetPosition(1, {p.x + bandWidth * 0.3f, p.y, p.z});
}

}  // namespace qm
