/*
 * Works out what a hit costs a base and shows the result. ResolveBaseHit filters the affect and
 * picks the damage formula, and the other functions draw the number, tie the hit zones to their
 * base and pass messages to the UI. They keep no state of their own.
 */
#include "battle/units/base_hit.h"

#include <vector>

#include "app/base_effect.h"
#include "app/effect_manager.h"
#include "battle/units/affect_data.h"
#include "battle/units/effect_animation_damage.h"
#include "battle/units/game_actor.h"
#include "battle/units/skill_data.h"
#include "battle/units/unit_character.h"
#include "data/table_action.h"
#include "data/table_data.h"
#include "foundation/ui_hub_link.h"

namespace qm::battle {
namespace {

// The bomb unit hits bases as hard as a skill does.
constexpr std::string_view kSkillLikeUnitKey = "Character_110002";

bool IsSkillLike(const GameActor& master) {
  GameActorModel* model = master.ActorModel();
  if (!model) return false;
  if (dynamic_cast<const SkillData*>(model->GetActorData())) return true;
  return model->Key() == kSkillLikeUnitKey;
}

}  // namespace

std::optional<BaseHit> ResolveBaseHit(const GameActor& base, AffectData& affect, std::string_view slingRateKey,
                                      std::string_view skillRateKey) {
  const TableActionData* row = affect.TableActionData();
  if (!row || !row->IsTargetApplyType(eTargetApplyType::Attack)) return std::nullopt;
  GameActor* master = affect.master.Get();
  if (!master) return std::nullopt;
  float stat = affect.GetStat(affect.atkType);
  // A positive stat goes through even between actors of the same tag; only a zero or negative one
  // is dropped here.
  if (stat <= 0 && master->gameObject().tag() == base.gameObject().tag()) return std::nullopt;
  if (affect.atkType == eStatType::SlingAtk) return BaseHit{stat * TableData::GetDefineValue(slingRateKey), true};
  // A special attack's stat is a rate of the attacker's Atk, not an amount.
  float damage = affect.atkType == eStatType::SpecialAtkDamageRate ? stat * affect.GetStat(eStatType::Atk) : stat;
  // With a special rate of 1.5, an Atk of 200 and a skill rate of 0.5, the damage is 300 and then
  // 150. For a master that is not skill-like it stays 300.
  if (IsSkillLike(*master)) damage *= TableData::GetDefineValue(skillRateKey);
  return BaseHit{damage, false};
}

bool IsSlingInfoMaster(const GameActor* master) { return dynamic_cast<const UnitCharacter*>(master) != nullptr; }

void ShowDamageNumber(float atk, Vector3 position) {
  if (!PoolManager::EffectPool()) return;
  auto* number = EffectManager::Instance().ShowEffect<EffectAnimationDamage>(EffectName::Effect_Damage, position);
  if (!number) return;
  number->SetDamage(atk).SetComplete([] {});
  number->Play();
}

void AdoptBody(GameActor& base, int layer) {
  base.SetLayer(layer);
  std::vector<GameActorDamageReceiver*> zones;
  base.gameObject().GetComponentsInChildren(zones, true);
  for (GameActorDamageReceiver* zone : zones) {
    // The search can return the base itself, which must not become its own Owner; its layer is
    // already set above.
    if (zone == &base) continue;
    zone->Owner = &base;
    zone->SetLayer(layer);
  }
}

void SendUI(std::string_view msg, ParamSet params) {
  // Without a registered UI receiver the message is dropped, and no message object is made.
  if (IEventReceiver* ui = UIHubLink::Get()) ui->OnEvent(EventMessageManager::CreateMessage(msg, std::move(params)), true);
}

}  // namespace qm::battle
