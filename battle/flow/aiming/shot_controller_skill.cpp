#include "battle/flow/aiming/shot_controller_skill.h"

#include <algorithm>

#include "app/game_state_manager.h"
#include "app/localize_manager.h"
#include "battle/flow/aiming/shot_param.h"
#include "battle/flow/aiming/ui_game_launch_phase_effect.h"
#include "battle/units/ability_data.h"
#include "battle/units/battle_types.h"
#include "battle/units/game_unit.h"
#include "battle/units/player_data.h"
#include "data/card_data.h"
#include "data/localize_names.h"
#include "data/table_action.h"
#include "data/table_card.h"
#include "data/table_data.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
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
  skillActor = actor;
  BaseShotController::SetActor(actor);
}

GameActor* ShotControllerSkill::CreateActor(qm::CardData* cardData) {
  if (!cardData) return nullptr;
  // The battle's skill actors are made by the actor registry once it clones
  // skills; until then a skill card waits without an actor and takes no aim.
  Log::WarnOnce("ShotControllerSkill.NoActor", "ShotControllerSkill: no skill actor can be made yet for " + cardData->Key);
  return nullptr;
}

qm::Indicator* ShotControllerSkill::CreateIndicator() {
  return BaseShotController::CreateIndicator<IndicatorDestination>("IndicatorDestination");
}

void ShotControllerSkill::OnShot() {
  GameActor* actor = skillActor.Get();
  if (!actor) return;
  if (GameActorView* view = actor->ActorView()) Engine::Get().Service<TweenSystem>().Scale(view->transform(), 1.0f, 0.5f);
  PCStatus* status = nullptr;
  if (GameActorModel* model = actor->ActorModel())
    if (auto* record = dynamic_cast<PlayerData*>(model->GetActorData())) status = record->PCStatus.get();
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
  GameActor* actor = skillActor.Get();
  const TableSkillData* row = SkillRow(CardData);
  const TableActionData* action = row ? TableData::GetTableActionData(row->action_key) : nullptr;
  if (!actor || !action) return;
  GameActorModel* model = actor->ActorModel();
  float reach = Stat(eStatType::SplashEffectRange);
  if (reach <= 0 && model) reach = model->AttackRange();
  reach += Stat(eStatType::Radius);
  std::vector<Collider2D*> targets =
      Physics2D::Get().OverlapCircleAll(worldDestPosition, reach, battle::TargetMask(action, teamType));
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
  GameActor* actor = skillActor.Get();
  GameActorView* view = actor ? actor->ActorView() : nullptr;
  if (!view) return;
  if (Transform* glow = view->transform().Find("GoGlow")) glow->gameObject().SetActive(isGlow);
}

void ShotControllerSkill::OnFillAmount(float amount) {
  if (GameActor* actor = skillActor.Get())
    if (GameActorView* view = actor->ActorView()) view->OnFillAmount(amount);
}

void ShotControllerSkill::ShowActorMpEffect() {
  // The hit flash arrives with the skill actor's view; the glow already marks the card ready.
}

void ShotControllerSkill::OnClear() {
  BaseShotController::OnClear();
  if (GameActor* actor = skillActor.Get()) actor->OnExit();  // leaves for the actor pool
  skillActor.Reset();
}

}  // namespace qm
