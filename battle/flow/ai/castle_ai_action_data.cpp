/*
 * Picks the actor that a castle AI's action aims at. The constructor fills a dictionary with one
 * small chooser object per action type; OnEnter selects one, and GetTarget asks it for an actor,
 * falling back to wider choices when it finds none. The unit choosers take their candidates from
 * one side, pass them through Aimable, and then apply a random draw, a best score or a distance
 * along y. They keep no result between calls, so each call judges the units as they are then.
 */
#include "battle/flow/ai/castle_ai_action_data.h"

#include <limits>
#include <vector>

#include "battle/flow/ai/castle_ai_units.h"
#include "battle/units/actor_manager.h"
#include "battle/units/player_data.h"
#include "battle/units/unit_character.h"
#include "data/table_action.h"
#include "data/table_card.h"
#include "foundation/collection_extensions.h"
#include "foundation/util_geometry.h"

namespace qm {

namespace {

using Chooser = CastleAIActionData::ActionData;
using Units = std::vector<UnitCharacter*>;

enum class Side { Own, Opposing };

// The side is relative to the given team, so the same chooser class serves both sides, and the
// list is fetched again on each call.
Units SideUnits(Side side, eTeamType team) {
  return side == Side::Own ? CastleAIUnits::Own(team) : CastleAIUnits::Opposing(team);
}

template <class Match>
GameActor* RandomOf(const Units& units, Match match) {
  // Matches are gathered first and one is drawn from them, so a unit that fails the test takes no
  // part in the draw. The list must hold no null pointers, because the test receives a reference.
  Units matching;
  for (UnitCharacter* unit : units)
    if (match(*unit)) matching.push_back(unit);
  return ListExtensions::Random(RandomStream::Battle, matching);
}

// Takes a pointer and accepts null, which lets it serve directly as the filter of the distance
// searches as well as in BestOf.
bool Eligible(UnitCharacter* unit) { return unit && Chooser::IsTargetUnit(*unit); }

// The eligible unit with the best score: `better` says whether a score beats
// the running best, which starts at `start`; the first of equals stays.
template <class Score, class Better>
GameActor* BestOf(const Units& units, float start, Score score, Better better) {
  GameActor* best = nullptr;
  float bestScore = start;
  for (UnitCharacter* unit : units) {
    if (!Eligible(unit)) continue;
    float s = score(*unit);
    // Both comparisons passed in are strict, so a unit that only equals the starting score is
    // never picked. With a start of 0 and scores 3, 5, 5 the first 5 wins; with scores 0, 0
    // nothing does and the result is null.
    if (better(s, bestScore)) {
      best = unit;
      bestScore = s;
    }
  }
  return best;
}

// BestOf drops units without a model before scoring, so the 0 here only guards other uses.
float Share(const UnitCharacter& unit) {
  return unit.ActorModel() ? CastleAIUnits::HealthShare(*unit.ActorModel()) : 0.f;
}

// A unit without a player record or card row costs 0, which places it below every unit with a
// positive cost.
float Cost(const UnitCharacter& unit) {
  const PlayerData* record = CastleAIUnits::PlayerRecord(unit);
  const TableCardData* card = record ? record->TableCardData() : nullptr;
  return card ? float(card->cost) : 0.f;
}

// Aims at one of the castle's hit areas, not at the castle actor itself. Being ghost or invincible
// is not tested here, unlike in the unit choosers.
class Action_EnemyCastle final : public Chooser {
 public:
  GameActor* GetTarget() const override {
    std::vector<GameActor*> areas =
        Aimable(CastleAIUnits::CastleHitAreas(ActorManager::Instance().GetEnemyBossActor(teamType)));
    return ListExtensions::Random(RandomStream::Battle, areas);
  }
};

// Nearest to or farthest from the AI castle's line, by y only.
class Action_ByCastleY final : public Chooser {
 public:
  Action_ByCastleY(Side side, bool farthest) : side_(side), farthest_(farthest) {}
  GameActor* GetTarget() const override {
    // Distances are measured from the AI's own castle for both sides, so "near" among opposing
    // units means the ones closest to the castle being defended. Without that castle there is no
    // line to measure from, and the caller's fallback takes over.
    GameActor* castle = ActorManager::Instance().GetMineBossActor(teamType);
    if (!castle) return nullptr;
    Units units = Aimable(SideUnits(side_, teamType));
    const Transform* from = &castle->transform();
    // The far search never picks a unit level with the castle.
    return farthest_ ? Util::GetFarY<UnitCharacter>(from, units, Eligible)
                     : Util::GetNearY<UnitCharacter>(from, units, Eligible);
  }

 private:
  Side side_;
  bool farthest_;
};

class Action_Random final : public Chooser {
 public:
  explicit Action_Random(Side side) : side_(side) {}
  GameActor* GetTarget() const override {
    return RandomOf(Aimable(SideUnits(side_, teamType)), [](UnitCharacter& u) { return Chooser::IsTargetUnit(u); });
  }

 private:
  Side side_;
};

// A unit of the deck type, or any eligible unit: the deck type lets an
// invincible unit of that type be picked as well.
class Action_DeckOrEligible final : public Chooser {
 public:
  explicit Action_DeckOrEligible(eCardDeckType deck) : deck_(deck) {}
  GameActor* GetTarget() const override {
    return RandomOf(Aimable(CastleAIUnits::Opposing(teamType)), [this](UnitCharacter& u) {
      // Either test is enough. For Long, an invincible Long unit and an ordinary Melee unit both
      // enter the draw, while a ghost of the Support type does not.
      return CastleAIUnits::DeckType(u) == deck_ || Chooser::IsTargetUnit(u);
    });
  }

 private:
  eCardDeckType deck_;
};

// The score starts at 0, so units that cost nothing or have no card are never chosen; if there are
// no others the result is null.
class Action_MineUnit_MaxMP final : public Chooser {
 public:
  GameActor* GetTarget() const override {
    return BestOf(Aimable(CastleAIUnits::Own(teamType)), 0.f, Cost, [](float s, float best) { return s > best; });
  }
};

class Action_MinHP final : public Chooser {
 public:
  GameActor* GetTarget() const override {
    // Starting from the largest float lets any real health share win, even a full one. Shares of
    // 0.8, 0.3 and 0.3 give the second unit.
    return BestOf(Aimable(CastleAIUnits::Own(teamType)), std::numeric_limits<float>::max(), Share,
                  [](float s, float best) { return s < best; });
  }
};

// The strict comparison from 0 leaves out units whose health share is 0, so a side with only such
// units gives null.
class Action_MaxHP final : public Chooser {
 public:
  explicit Action_MaxHP(Side side) : side_(side) {}
  GameActor* GetTarget() const override {
    return BestOf(Aimable(SideUnits(side_, teamType)), 0.f, Share, [](float s, float best) { return s > best; });
  }

 private:
  Side side_;
};

class Action_MineUnit_DeckMelLongDef final : public Chooser {
 public:
  GameActor* GetTarget() const override {
    return RandomOf(Aimable(CastleAIUnits::Own(teamType)), [](UnitCharacter& u) {
      // Here both tests must hold, so an invincible unit is left out even when its deck type is in
      // the list.
      return Chooser::IsTargetUnit(u) &&
             CastleAIUnits::IsDeck(u, {eCardDeckType::Melee, eCardDeckType::Long, eCardDeckType::Defence});
    });
  }
};

}  // namespace

// The shared test for a unit worth aiming at. A unit without a model fails, so code that runs
// after this test can rely on the model being there.
bool Chooser::IsTargetUnit(const UnitCharacter& unit) {
  GameActorModel* model = unit.ActorModel();
  return model && !model->IsGhost() && !model->IsInvincible();
}

CastleAIActionData::CastleAIActionData(eTeamType team) : teamType(team) {
  using T = eAIPvPActionType;
  // A type left out of this table is not an error: its lookup gives null and GetTarget goes
  // straight to its fallbacks.
  auto& d = actionDict;
  d[T::EnemyCastle] = std::make_unique<Action_EnemyCastle>();
  d[T::EnemyUnit_CastleNear] = std::make_unique<Action_ByCastleY>(Side::Opposing, false);
  d[T::EnemyUnit_CastleFar] = std::make_unique<Action_ByCastleY>(Side::Opposing, true);
  d[T::EnemyUnit_Random] = std::make_unique<Action_Random>(Side::Opposing);
  d[T::EnemyUnit_DeckLong] = std::make_unique<Action_DeckOrEligible>(eCardDeckType::Long);
  d[T::EnemyUnit_DeckSupport] = std::make_unique<Action_DeckOrEligible>(eCardDeckType::Support);
  d[T::MineUnit_CastleNear] = std::make_unique<Action_ByCastleY>(Side::Own, false);
  d[T::MineUnit_CastleFar] = std::make_unique<Action_ByCastleY>(Side::Own, true);
  d[T::MineUnit_Random] = std::make_unique<Action_Random>(Side::Own);
  d[T::MineUnit_MaxMP] = std::make_unique<Action_MineUnit_MaxMP>();
  d[T::MineUnit_MinHP] = std::make_unique<Action_MinHP>();
  d[T::MineUnit_MaxHP] = std::make_unique<Action_MaxHP>(Side::Own);
  d[T::EnemyUnit_MaxHP] = std::make_unique<Action_MaxHP>(Side::Opposing);
  d[T::MineUnit_DeckMelLongDef] = std::make_unique<Action_MineUnit_DeckMelLongDef>();
  for (auto& [type, chooser] : d) {
    chooser->SetTeamType(team);
    // The choosers share a pointer to this object's field, so a change to it later reaches all of
    // them without registering again. This object must therefore stay in place as long as they are
    // used.
    chooser->aimable = &aimable;
  }
}

CastleAIActionData::~CastleAIActionData() = default;

const Chooser* CastleAIActionData::GetChooser(eAIPvPActionType type) const {
  auto it = actionDict.find(type);
  return it == actionDict.end() ? nullptr : it->second.get();
}

// Only selects the chooser. An unregistered type stores null, which also drops the choice of the
// action before.
void CastleAIActionData::OnEnter(eAIPvPActionType actionType) { actionData = GetChooser(actionType); }

// Tries the selected chooser, then a random unit, then the opposing castle. For example, a
// lowest-health action on own units with none eligible also finds nobody in the random draw when
// the table row says own target, and ends at the castle. The result can still be null, so callers
// must check it.
GameActor* CastleAIActionData::GetTarget() const {
  GameActor* target = actionData ? actionData->GetTarget() : nullptr;
  if (!target) {
    // Without a table row the fallback goes to the opposing side.
    bool forOwn = tablePvPActionData && tablePvPActionData->is_mine_target;
    const ActionData* fallback = GetChooser(forOwn ? eAIPvPActionType::MineUnit_Random : eAIPvPActionType::EnemyUnit_Random);
    target = fallback ? fallback->GetTarget() : nullptr;
  }
  if (!target) {
    const ActionData* castle = GetChooser(eAIPvPActionType::EnemyCastle);
    target = castle ? castle->GetTarget() : nullptr;
  }
  return target;
}

}  // namespace qm
