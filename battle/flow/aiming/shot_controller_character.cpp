/*
 * Connects a character card's unit to the slot and shot flow of the base controller. CreateActor
 * prepares a unit with navigation switched off, SetActor stores it, and the aiming queries read
 * its model. OnShot switches navigation back on, gives up the reference and launches. The
 * indicator and the banner texts come from the card's table row instead, so they do not depend on
 * a unit being present.
 */
#include "battle/flow/aiming/shot_controller_character.h"

#include "app/localize_manager.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/units/actor_manager.h"
#include "battle/units/battle_types.h"
#include "battle/units/nav_agent_2d.h"
#include "battle/units/unit_character.h"
#include "data/card_data.h"
#include "data/localize_names.h"
#include "data/table_action.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/transform.h"

namespace qm {

namespace {

// A missing card, card row or character row all come out as null, so callers need a single check.
const TableCharacterData* CharacterRow(const CardData* card) {
  const TableCardData* row = card ? card->TableCardData() : nullptr;
  return row ? TableData::GetTableCharacterData(row->card_key) : nullptr;
}

}  // namespace

GameActor* ShotControllerCharacter::ShotActor() const { return characterUnit.Get(); }

// Without a unit or its model the radius is 0, and WallRadius follows because it calls this.
float ShotControllerCharacter::Radius() const {
  UnitCharacter* unit = characterUnit.Get();
  GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
  return model ? model->Radius() : 0;
}

float ShotControllerCharacter::GetMaxDistance() const {
  UnitCharacter* unit = characterUnit.Get();
  GameUnitModel* model = unit ? unit->UnitModel() : nullptr;
  // Speed times duration is the distance of a full slide: 8 units a second for 0.5 seconds allows
  // a pull of 4.
  return model ? model->MaxSlingMoveSpeed() * model->MaxSlingMoveDuration() : 0;
}

void ShotControllerCharacter::SetActor(GameActor* actor) {
  // The cast gives null for a null actor or another kind of actor, so the typed reference is then
  // empty while the base still receives the actor as passed.
  characterUnit = dynamic_cast<UnitCharacter*>(actor);
  BaseShotController::SetActor(actor);
}

GameActor* ShotControllerCharacter::CreateActor(qm::CardData* cardData) {
  if (!cardData) return nullptr;
  UnitCharacter* unit = ActorManager::Instance().CloneCharacter(*cardData, teamType, cardData->level);
  if (!unit) return nullptr;
  PoseInSlot(*unit);
  if (UnitCharacterView* view = unit->View()) view->SetAnimation("Idle");
  // The unit must not navigate while it waits in the slot; OnShot enables the agent again.
  if (NavAgent2D* agent = unit->AIPath()) {
    agent->SetObstacleAvoidanceType(0);
    agent->SetEnabled(false);
  }
  if (UnitCharacterView* view = unit->View()) {
    // The appear animation reads the view's scale to place the feet, so this has to be set before
    // the actor is mounted. Teams other than these two keep the scale they came with.
    if (teamType == eTeamType::Mine) view->transform().SetLocalScale(Vector3::One() * 1.3f);
    else if (teamType == eTeamType::Enemy) view->transform().SetLocalScale(Vector3::One() * 1.2f);
  }
  return unit;
}

qm::Indicator* ShotControllerCharacter::CreateIndicator() {
  const TableCharacterData* row = CharacterRow(CardData);
  if (!row) return nullptr;
  const TableActionData* slingAction = TableData::GetTableActionData(row->sling_attack_action_key1);
  qm::Indicator* indicator = nullptr;
  switch (row->sling_type) {
    case eSlingType::Reflect: indicator = BaseShotController::CreateIndicator<IndicatorReflect>("IndicatorReflect"); break;
    case eSlingType::Stop: indicator = BaseShotController::CreateIndicator<IndicatorStop>("IndicatorStop"); break;
    case eSlingType::Penetrate: indicator = BaseShotController::CreateIndicator<IndicatorPenetrate>("IndicatorPenetrate"); break;
    case eSlingType::Kiting: indicator = BaseShotController::CreateIndicator<IndicatorKiting>("IndicatorKiting"); break;
    // A sling type without a kind gives no indicator, so callers must accept null.
    default: return nullptr;
  }
  // Indicators are reused between cards, so the mask is written each time; otherwise the markers
  // would follow the previous card's targets. IsNextTarget tests the hit layer against it.
  indicator->NextTargetMask = battle::SlingTargetMask(slingAction, teamType);
  return indicator;
}

void ShotControllerCharacter::OnShot() {
  UnitCharacter* unit = characterUnit.Get();
  if (!unit) return;
  if (NavAgent2D* agent = unit->AIPath()) agent->SetEnabled(true);
  UnitCharacterModel* model = unit->Model();
  // The reference is dropped before launching, so from here ShotActor returns null and the slot no
  // longer counts the flying unit as its own. The local pointer carries the unit into Launch.
  characterUnit.Reset();
  Launch(*unit, model ? model->PCStatus() : nullptr, "CharacterShot");
}

void ShotControllerCharacter::OnLaunchEffect() {
  BaseShotController::OnLaunchEffect();
  UIGameLaunchPhaseEffect* banner = launchEffect.Get();
  const TableCharacterData* row = CharacterRow(CardData);
  // Without a banner or a character row the base launch effect still runs, just without these
  // texts.
  if (!banner || !row) return;
  banner->SetText(LocalizeManager::Localize(row->sling_ability_desc_localize_key));
  banner->SetSlingTypeText(LocalizeNames::Localize(row->sling_type));
}

void ShotControllerCharacter::OnGlow(bool isGlow) {
  // An empty slot or a unit without a view ignores the glow, so callers need not check for a
  // mounted card.
  if (UnitCharacter* unit = characterUnit.Get())
    if (UnitCharacterView* view = unit->View()) view->OnGlow(isGlow);
}

void ShotControllerCharacter::ShowActorMpEffect() {
  if (UnitCharacter* unit = characterUnit.Get())
    if (UnitCharacterView* view = unit->View()) view->OnHitEffect(0.2f);
}

void ShotControllerCharacter::OnClear() {
  // The base clears while ShotActor still returns the unit; the typed reference goes afterwards.
  BaseShotController::OnClear();
  characterUnit.Reset();
}

}  // namespace qm
