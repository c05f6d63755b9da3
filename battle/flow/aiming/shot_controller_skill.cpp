#include "battle/flow/aiming/shot_controller_skill.h"

#include <algorithm>

#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/units/ability_data.h"
#include "battle/units/game_unit.h"
#include "app/reference.h"
#include "battle/units/actor_manager.h"
#include "battle/units/skill_view.h"
#include "foundation/util_scene.h"
#include "data/card_data.h"
#include "data/localize_names.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_2d.h"
#include "engine/tween/tween_system.h"
#include "ui/ui_state_manager.h"

namespace qm {

namespace {

const TableSkillData* SkillRow(const CardData* card) {
  const TableCardData* row = card ? card->TableCardData() : nullptr;
  return row ? TableData::GetTableSkillData(row->card_key) : nullptr;
}

}  // namespace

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
  isVerticalControl = model && model->Key().find("Skill_10008") != std::string::npos;
}

void ShotControllerSkill::SetActor(GameActor* actor) {
  skillActor = dynamic_cast<SkillActor*>(actor);
  BaseShotController::SetActor(actor);
}

GameActor* ShotControllerSkill::CreateActor(qm::CardData* cardData) {
  if (!cardData) return nullptr;
  SkillActor* skill = ActorManager::Instance().CloneSkill(*cardData, teamType);
  if (!skill) return nullptr;
  skill->SetLayer(Reference::LAYER_IGNORERAYCAST());
  Util::TransformIdentityLocal(&transform(), &skill->transform());
  skill->SetPosition(transform().position());
  if (GameActorView* view = skill->ActorView()) view->transform().SetLocalScale(Vector3::One() * 1.3f);
  return skill;
}

qm::Indicator* ShotControllerSkill::CreateIndicator() {
  return BaseShotController::CreateIndicator<IndicatorDestination>("IndicatorDestination");
}

void ShotControllerSkill::OnShot() {
  GameActor* actor = skillActor.Get();
  if (!actor) return;
  if (GameActorView* view = actor->ActorView()) Engine::Get().Service<TweenSystem>().Scale(view->transform(), 1.0f, 0.5f);
  SkillActorModel* model = static_cast<SkillActor*>(actor)->Model();
  PCStatus* status = model ? model->PCStatus() : nullptr;
  auto param = std::make_shared<const ShotParam>(CardData, actor, status, transform().position(), direction,
                                                 worldDestPosition);
  skillActor.Reset();
  GameStateManager::Send("SkillShot", ParamSet(param));
  UIStateManager::Send("SkillShot");
}

void ShotControllerSkill::OnLaunchEffect() {
  BaseShotController::OnLaunchEffect();
  UIGameLaunchPhaseEffect* banner = launchEffect.Get();
  if (!banner) return;
  if (const TableSkillData* row = SkillRow(CardData)) {
    banner->SetText(LocalizeManager::Localize(row->skill_effect_desc_localize_key));
    const TableCardData* card = CardData->TableCardData();
    banner->SetSlingTypeText(LocalizeNames::Localize(card ? card->card_type : eCardType::Skill));
  }
  if (skillActor) RaiseTargets();
}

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
    if (std::find(gameUnitList.begin(), gameUnitList.end(), Ref<GameUnit>(unit)) != gameUnitList.end()) continue;
    unit->SetAddSortOrder(int(RaiseSortOrder));
    gameUnitList.emplace_back(unit);
  }
}

void ShotControllerSkill::OnGrayScale(bool isGrayScale) {
  if (GameActor* actor = skillActor.Get())
    if (GameActorView* view = actor->ActorView()) view->OnGrayScale(isGrayScale);
}

void ShotControllerSkill::OnGlow(bool isGlow) {
  SkillActor* actor = skillActor.Get();
  SkillActorView* view = actor ? actor->View() : nullptr;
  if (GameObject* glow = view ? view->Glow() : nullptr) glow->SetActive(isGlow);
}

void ShotControllerSkill::OnFillAmount(float amount) {
  if (GameActor* actor = skillActor.Get())
    if (GameActorView* view = actor->ActorView()) view->OnFillAmount(amount);
}

void ShotControllerSkill::ShowActorMpEffect() {
  SkillActor* actor = skillActor.Get();
  if (SkillActorView* view = actor ? actor->View() : nullptr) view->OnHitEffect(0.2f);
}

void ShotControllerSkill::OnClear() {
  BaseShotController::OnClear();
  if (GameActor* actor = skillActor.Get()) actor->OnExit();  // leaves for the actor pool
  skillActor.Reset();
}

}  // namespace qm
