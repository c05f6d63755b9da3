// What the field's bases (the castles and the portal) share when a hit
// reaches them: which affects they take and how much they lose, the damage
// number where the hit landed, and their messages for the battle display.
#pragma once

#include <optional>
#include <string_view>

#include "battle/units/battle_types.h"
#include "battle/units/game_actor.h"
#include "engine/core/math.h"
#include "foundation/event_param.h"

namespace qm {

class AffectData;

namespace battle {

struct BaseHit {
  float damage = 0;
  bool sling = false;  // a slide hit, scaled by the base's sling rate
};

// None when the base ignores the affect: its row does not attack, its master
// is gone, or a master of the base's own tag brings no positive stat. A
// slide hit is the master's SlingAtk x `slingRateKey`; any other hit is the
// master's stat under the attack key (a special-attack rate counted against
// Atk, as the unit formula does), x `skillRateKey` for a skill or the bomb
// unit. The rates are read at each hit; an absent one reads 0.
std::optional<BaseHit> ResolveBaseHit(const GameActor& base, AffectData& affect, std::string_view slingRateKey,
                                      std::string_view skillRateKey);

// Whether the slide info goes up for this master: a character unit's slide.
bool IsSlingInfoMaster(const GameActor* master);

// The damage number "Effect_Damage" at `position`, showing `atk`.
void ShowDamageNumber(float atk, Vector3 position);

// The hit zones under the base become its body: they forward to it and
// take its `layer` with it. Done at each entry, since a pooled base's
// references from before its spawn read as gone.
void AdoptBody(GameActor& base, int layer);

// A message for the UI states only.
void SendUI(std::string_view msg, ParamSet params = nullptr);

}  // namespace battle
}  // namespace qm
