/*
 * Works out the player's castle health and turret attack for an arena battle from the user level,
 * then applies artifact and buff bonuses. Cards, deck and skins are pointers into the live
 * profile, so they follow its changes and must not outlive it.
 */
#include "battle/flow/arena_user_data.h"

#include "data/game_data.h"
#include "data/saturate.h"
#include "data/table_data.h"
#include "engine/core/log.h"
#include "foundation/util_level.h"

namespace qm {

namespace {

float Tuned(const char* key) { return TableData::GetDefineValue(key); }

// The level value of a tuned growth, truncated toward zero.
int LevelValue(int level, const char* value, const char* increase, const char* rate) {
  return TruncToInt(Util::CalcValueToIncreaseToRate(level, Tuned(value), Tuned(increase), Tuned(rate)));
}

// near((1 + bonus) x value): a half goes to the even neighbour.
int Boosted(float bonus, int value) { return TruncToInt(Util::RoundHalfEven((1 + bonus) * float(value))); }

}  // namespace

// Build is called here because virtual calls made during the base constructor would not reach
// these overrides; emptyDeck_ exists by now as well.
ArenaUserData::ArenaUserData(GameData& game) : PlayerUserData(game) { Build(); }

void ArenaUserData::UpdateUser() {
  teamType = eTeamType::Mine;
  level = game_.User().level;
  const int baseHP =
      LevelValue(level, "DefineValue_USER_HP", "DefineValue_USER_HP_INCREACE", "DefineValue_USER_HP_INCREACE_RATE");
  // The two bonuses are rounded one after the other, so their order and separation matter: 105
  // with a rune of 0.1 gives 115.5, so 116, and a buff of 0.1 then gives 127.6, so 128, where a
  // single factor of 1.21 would give 127.
  const int hp = Boosted(game_.GetArtifactValue("Rune_UserHP"), baseHP);
  castleHP = Boosted(game_.GetBuffValue("Buff_101006"), hp);
  const int baseAtk = LevelValue(level, "DefineValue_TURRET_ATK", "DefineValue_TURRET_ATK_INCRACE",
                                 "DefineValue_TURRET_ATK_INCRACE_RATE");
  turretAtk = Boosted(game_.GetArtifactValue("Rune_TurretAtk"), baseAtk);
}

void ArenaUserData::UpdateCard() { cardDataList = &game_.User().cardDataList; }

void ArenaUserData::UpdateDeck() {
  deckData = game_.GetDeckData();
  if (!deckData) {
    Log::WarnOnce("ArenaUserData.deck", "ArenaUserData: the profile's deck index " +
                                            std::to_string(game_.User().deckCardIndex) +
                                            " names no deck; the arena side plays an empty deck");
    // Keeps deckData non-null for its readers.
    deckData = &emptyDeck_;
  }
}

void ArenaUserData::UpdateSkin() { skinDataList = &game_.User().skinDataList; }

}  // namespace qm
