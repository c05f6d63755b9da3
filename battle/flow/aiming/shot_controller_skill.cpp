/*
 * Runs the aiming of a skill card from the waiting actor to the launch. CreateActor clones the
 * skill actor and SetActor stores it in skillActor, whose ability stats then give the size of the
 * area. OnShot hands that actor to Launch and lets go of it. While the banner is up,
 * OnLaunchEffect fills in its texts and lifts the units under the destination, with gameUnitList
 * remembering which ones to lower again.
 */
#include "battle/flow/aiming/shot_controller_skill.h"

#include <algorithm>

#include "app/localize_manager.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/units/ability_data.h"
#include "battle/units/game_unit.h"
#include "battle/units/actor_manager.h"
#include "battle/units/skill_view.h"
#include "data/card_data.h"
#include "data/localize_names.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"

namespace qm {

namespace {

// The skill row is found through the card row's card_key, not through the card's own key; a null
// card or a card without a table row gives null.
const TableSkillData* SkillRow(const CardData* card) {
  const TableCardData* row = card ? card->TableCardData() : nullptr;
  return row ? TableData::GetTableSkillData(row->card_key) : nullptr;
}

}  // namespace

// Walks from actor to model to ability and gives 0 as soon as one is absent, so Radius and
// Rectangle report an empty area while no actor waits.
float ShotControllerSkill::Stat(eStatType type) const {
  GameActor* actor = skillActor.Get();
  GameActorModel* model = actor ? actor->ActorModel() : nullptr;
  AbilityData* ability = model ? model->Ability() : nullptr;
  return ability ? ability->GetStat(type) : 0;
}

float ShotControllerSkill::Radius() const { return Stat(eStatType::SplashEffectRange); }

Vector2 ShotControllerSkill::Rectangle() const {
  return {Stat(eStatType::SplashEffectWidth), Stat(eStatType::SplashEffectHeight)};
}

void ShotControllerSkill::CheckVirticalControl() {
  GameActor* actor = skillActor.Get();
  GameActorModel* model = actor ? actor->ActorModel() : nullptr;
  // The text may stand anywhere in the key, so a longer key such as "Skill_10008_2" matches too.
  isVerticalControl = model && model->Key().find("Skill_10008") != std::string::npos;
}

void ShotControllerSkill::SetActor(GameActor* actor) {
  // An actor that is not a SkillActor leaves skillActor empty, while the base class still receives
  // it.
  skillActor = dynamic_cast<SkillActor*>(actor);
  BaseShotController::SetActor(actor);
}

GameActor* ShotControllerSkill::CreateActor(qm::CardData* cardData) {
  if (!cardData) return nullptr;
  SkillActor* skill = ActorManager::Instance().CloneSkill(*cardData, teamType);
  if (!skill) return nullptr;
  PoseInSlot(*skill);
  if (GameActorView* view = skill->ActorView()) view->transform().SetLocalScale(Vector3::One() * 1.3f);
  return skill;
}

qm::Indicator* ShotControllerSkill::CreateIndicator() {
  return BaseShotController::CreateIndicator<IndicatorDestination>("IndicatorDestination");
}

void ShotControllerSkill::OnShot() {
  SkillActor* actor = skillActor.Get();
  if (!actor) return;
  SkillActorModel* model = actor->Model();
  // The controller drops its reference before launching; the local pointer still carries the actor
  // into Launch.
  skillActor.Reset();
  Launch(*actor, model ? model->PCStatus() : nullptr, "SkillShot");
}

void ShotControllerSkill::OnLaunchEffect() {
  BaseShotController::OnLaunchEffect();
  UIGameLaunchPhaseEffect* banner = launchEffect.Get();
  if (!banner) return;
  // A row is found only for a non-null CardData, which is why the block can use CardData
  // unchecked.
  if (const TableSkillData* row = SkillRow(CardData)) {
    banner->SetText(LocalizeManager::Localize(row->skill_effect_desc_localize_key));
    const TableCardData* card = CardData->TableCardData();
    banner->SetSlingTypeText(LocalizeNames::Localize(card ? card->card_type : eCardType::Skill));
  }
  if (skillActor) RaiseTargets();
}

// Works as a replacement: the units of the previous call go back to sort order 0 before the new
// ones are raised, so a unit that has left the area does not stay in front.
void ShotControllerSkill::RaiseTargets() {
  SkillActor* actor = skillActor.Get();
  if (!actor) return;
  std::vector<Collider2D*> targets = actor->GetTargets({worldDestPosition.x, worldDestPosition.y, 0});
  for (Ref<GameUnit>& unit : gameUnitList)
    if (GameUnit* u = unit.Get()) u->SetAddSortOrder(0);
  gameUnitList.clear();
  for (Collider2D* collider : targets) {
    GameUnit* unit = collider->gameObject().GetComponent<GameUnit>();
    if (!unit) continue;
    // A unit with several colliders in the area turns up once per collider but is listed once.
    if (std::find(gameUnitList.begin(), gameUnitList.end(), Ref<GameUnit>(unit)) != gameUnitList.end()) continue;
    unit->SetAddSortOrder(int(RaiseSortOrder));
    gameUnitList.emplace_back(unit);
  }
}

void ShotControllerSkill::OnGlow(bool isGlow) {
  SkillActor* actor = skillActor.Get();
  SkillActorView* view = actor ? actor->View() : nullptr;
  if (GameObject* glow = view ? view->Glow() : nullptr) glow->SetActive(isGlow);
}

void ShotControllerSkill::ShowActorMpEffect() {
  SkillActor* actor = skillActor.Get();
  if (SkillActorView* view = actor ? actor->View() : nullptr) view->OnHitEffect(0.2f);
}

void ShotControllerSkill::OnClear() {
  BaseShotController::OnClear();
  skillActor.Reset();
}

}  // namespace qm
