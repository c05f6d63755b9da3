/*
 * Decides which kind of target a card should be aimed at by testing battlefield situations against
 * the current state of both sides. The constructor builds one small condition object per situation
 * for one team. GetActionType hands the card's row to the conditions the row lists, draws one that
 * holds and then draws one of its target choices. The unit conditions share counting helpers that
 * read this row, so it must be set before a condition is evaluated. Units, health and time are
 * read afresh at each evaluation.
 */
#include "battle/flow/ai/castle_ai_condition_data.h"

#include <cmath>

#include "battle/flow/ai/castle_ai_units.h"
#include "battle/units/actor_manager.h"
#include "battle/units/player_data.h"
#include "battle/units/sling_data.h"
#include "battle/units/unit_character.h"
#include "data/data.h"
#include "data/dungeon_data.h"
#include "data/game_data.h"
#include "data/table_action.h"
#include "foundation/collection_extensions.h"

namespace qm {

namespace {

using Condition = CastleAIConditionData::ConditionData;
using Units = std::vector<UnitCharacter*>;

constexpr std::initializer_list<eCardDeckType> kDefMel = {eCardDeckType::Defence, eCardDeckType::Melee};
constexpr std::initializer_list<eCardDeckType> kDefMelLong = {eCardDeckType::Defence, eCardDeckType::Melee,
                                                              eCardDeckType::Long};
// Share of health a unit needs to count as healthy for conditions 11 and 12.
constexpr float kHealthyShare = 0.7f;
// Own castle at or below this share is in danger (conditions 6 and 7).
constexpr float kCastleDangerShare = 0.3f;
constexpr float kOpeningRemainSeconds = 140.f;
constexpr float kClosingRemainSeconds = 30.f;
constexpr float kCloseCastleShare = 0.1f;

// The list must hold no null, as each unit is dereferenced without a check.
int CountDeck(const Units& units, std::initializer_list<eCardDeckType> types) {
  int n = 0;
  for (UnitCharacter* unit : units)
    if (CastleAIUnits::IsDeck(*unit, types)) ++n;
  return n;
}

// One and the same unit must be of the groups and have the health. A unit without a model is
// passed over, and a share of exactly 0.7 is enough.
bool AnyHealthyDeck(const Units& units, std::initializer_list<eCardDeckType> types) {
  for (UnitCharacter* unit : units)
    if (CastleAIUnits::IsDeck(*unit, types) && unit->ActorModel() &&
        CastleAIUnits::HealthShare(*unit->ActorModel()) >= kHealthyShare)
      return true;
  return false;
}

// Battles without a record have no play time left.
float PlayRemainTime() {
  DungeonData* battle = Data::Game().GetDungeonData();
  return battle ? battle->PlayRemainTime : 0.f;
}

// The castle actor's health share; false without the castle or its model.
bool CastleShare(GameActor* castle, float& share) {
  GameActorModel* model = castle ? castle->ActorModel() : nullptr;
  if (!model) return false;
  // Written only on success, so a caller must check the result before it reads the share.
  share = CastleAIUnits::HealthShare(*model);
  return true;
}

class Condition_None final : public Condition {
 public:
  // Holds at all times, so a row that lists it always has a condition to draw. It has no lower
  // rank than the others: next to two further conditions that hold, it is drawn one time in three.
  bool IsCondition() const override { return true; }
};

class Condition_EnemyUnit_Exist final : public Condition {
 public:
  bool IsCondition() const override { return !CountingOpposing().empty(); }
};

class Condition_EnemyUnit_None final : public Condition {
 public:
  // Units that do not count are as good as absent: with only ghosts on the field this holds, and
  // with only sliding units too, unless the row counts those.
  bool IsCondition() const override { return CountingOpposing().empty(); }
};

class Condition_MineUnit_Exist final : public Condition {
 public:
  bool IsCondition() const override { return !CountingOwn().empty(); }
};

class Condition_MineUnit_Deck_DEF_MEL_Exist final : public Condition {
 public:
  bool IsCondition() const override { return CountDeck(CountingOwn(), kDefMel) > 0; }
};

class Condition_EnemyCastle_HPFull_And_Timer final : public Condition {
 public:
  bool IsCondition() const override {
    GameActor* castle = ActorManager::Instance().GetEnemyBossActor(teamType);
    GameActorModel* model = castle ? castle->ActorModel() : nullptr;
    // Any lost health fails the test: 999 of 1000 is not full.
    if (!model || model->HP() < model->HPMAX()) return false;
    // At least 140 seconds must be left: 150 passes, 139 does not. Without a battle record the
    // time is 0 and the test fails.
    return PlayRemainTime() >= kOpeningRemainSeconds;
  }
};

// Both danger conditions read the same test for now.
class Condition_MineCastle_HP30 : public Condition {
 public:
  bool IsCondition() const override {
    float share = 0;
    // The order matters, as the share is read only after CastleShare has filled it. Exactly 0.3
    // passes, and so does a castle at 0.
    return CastleShare(ActorManager::Instance().GetMineBossActor(teamType), share) && share <= kCastleDangerShare;
  }
};
// The two types stay separate although they test alike: each is stored under its own
// conditionType, so a row can list different target choices for them.
class Condition_MineCastle_HP30_And_MineCastleHP_Greater final : public Condition_MineCastle_HP30 {};
class Condition_MineCastle_HP30_And_MineCastleHP_Less final : public Condition_MineCastle_HP30 {};

class Condition_EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist final : public Condition {
 public:
  bool IsCondition() const override {
    if (CountingOpposing().empty()) return false;
    // Any own unit of the deck groups, counting or not.
    return CountDeck(CastleAIUnits::Own(teamType), kDefMelLong) > 0;
  }
};

class Condition_EnemyUnit_Count_3 final : public Condition {
 public:
  bool IsCondition() const override { return CountingOpposing().size() >= 3; }
};

class Condition_MineUnit_Count_3_DEF_MEL_LONG final : public Condition {
 public:
  bool IsCondition() const override { return CountDeck(CountingOwn(), kDefMelLong) >= 3; }
};

class Condition_MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater final : public Condition {
 public:
  bool IsCondition() const override {
    Units own = CountingOwn();
    // The healthy unit must itself be of the groups: three such units with shares 0.2, 0.3 and 0.8
    // pass, while a healthy unit outside the groups does not help.
    return CountDeck(own, kDefMelLong) >= 3 && AnyHealthyDeck(own, kDefMelLong);
  }
};

class Condition_MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist final : public Condition {
 public:
  bool IsCondition() const override {
    // A single healthy unit is enough here; no count of three is asked for.
    return AnyHealthyDeck(CountingOwn(), kDefMelLong) && !CountingOpposing().empty();
  }
};

class Condition_MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent final : public Condition {
 public:
  bool IsCondition() const override {
    // Exactly 30 seconds left still passes. Without a battle record the time reads 0 and also gets
    // past this line, so the record is checked on its own below.
    if (PlayRemainTime() > kClosingRemainSeconds) return false;
    DungeonData* battle = Data::Game().GetDungeonData();
    if (!battle) return false;
    float a = battle->GetCastleHP(eTeamType::Mine);
    float b = battle->GetCastleHP(eTeamType::Enemy);
    float larger = std::max(a, b);
    // Two castles without health are not "close", and the share needs a divisor.
    if (larger <= 0) return false;
    // The gap is measured against the larger health: 950 to 1000 gives 0.05 and holds, while 900
    // to 1000 gives 0.1 and does not, as the limit itself is excluded.
    return std::fabs(a - b) / larger < kCloseCastleShare;
  }
};

// GetActionType uses conditionType to find the chosen condition's entry in the row, so the type
// given here must equal the key the object is stored under.
template <class T>
std::unique_ptr<Condition> Make(eAIPvPConditionType type, eTeamType team) {
  auto condition = std::make_unique<T>();
  condition->conditionType = type;
  condition->SetTeamType(team);
  return condition;
}

}  // namespace

bool Condition::IsConditionTargetUnit(const UnitCharacter& unit) {
  GameActorModel* model = unit.ActorModel();
  // Without a model neither state can be read, so such a unit does not count.
  return model && !model->IsGhost() && !model->IsInvincible();
}

// The row's flag lifts the slide test altogether. Otherwise only a unit whose sling data says
// IsShot is turned away; one without a model or sling data passes.
bool Condition::IsConditionSlingUnit(const UnitCharacter& unit) const {
  if (tablePvPActionData && tablePvPActionData->is_sling_unit_check) return true;
  GameUnitModel* model = unit.UnitModel();
  return !(model && model->slingData && model->slingData->IsShot);
}

// Without a row no unit counts, so both sides would look empty and EnemyUnit_None would hold on a
// full field. GetActionType therefore sets the row first.
bool Condition::IsConditionUnit(const UnitCharacter& unit) const {
  return IsConditionTargetUnit(unit) && IsConditionSlingUnit(unit) && tablePvPActionData;
}

// Built anew at each call, in the order CastleAIUnits gives, so a condition that needs the list
// twice keeps its own copy.
std::vector<UnitCharacter*> Condition::CountingOwn() const {
  Units out;
  for (UnitCharacter* unit : CastleAIUnits::Own(teamType))
    if (IsConditionUnit(*unit)) out.push_back(unit);
  return out;
}

std::vector<UnitCharacter*> Condition::CountingOpposing() const {
  Units out;
  for (UnitCharacter* unit : CastleAIUnits::Opposing(teamType))
    if (IsConditionUnit(*unit)) out.push_back(unit);
  return out;
}

// Each type needs its own entry here: GetActionType silently skips a listed type that has none,
// and Condition, which looks it up with at, throws. All objects get the same team, so own and
// opposing mean the same side in each of them.
CastleAIConditionData::CastleAIConditionData(eTeamType team) : teamType(team) {
  using T = eAIPvPConditionType;
  auto& d = cachedConditionDict;
  d[T::None] = Make<Condition_None>(T::None, team);
  d[T::EnemyUnit_Exist] = Make<Condition_EnemyUnit_Exist>(T::EnemyUnit_Exist, team);
  d[T::EnemyUnit_None] = Make<Condition_EnemyUnit_None>(T::EnemyUnit_None, team);
  d[T::MineUnit_Exist] = Make<Condition_MineUnit_Exist>(T::MineUnit_Exist, team);
  d[T::MineUnit_Deck_DEF_MEL_Exist] = Make<Condition_MineUnit_Deck_DEF_MEL_Exist>(T::MineUnit_Deck_DEF_MEL_Exist, team);
  d[T::EnemyCastle_HPFull_And_Timer] =
      Make<Condition_EnemyCastle_HPFull_And_Timer>(T::EnemyCastle_HPFull_And_Timer, team);
  d[T::MineCastle_HP30_And_MineCastleHP_Greater] = Make<Condition_MineCastle_HP30_And_MineCastleHP_Greater>(
      T::MineCastle_HP30_And_MineCastleHP_Greater, team);
  d[T::MineCastle_HP30_And_MineCastleHP_Less] =
      Make<Condition_MineCastle_HP30_And_MineCastleHP_Less>(T::MineCastle_HP30_And_MineCastleHP_Less, team);
  d[T::EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist] =
      Make<Condition_EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist>(
          T::EnemyUnit_Exist_And_MineUnit_DEF_MEL_LONG_Exist, team);
  d[T::EnemyUnit_Count_3] = Make<Condition_EnemyUnit_Count_3>(T::EnemyUnit_Count_3, team);
  d[T::MineUnit_Count_3_DEF_MEL_LONG] =
      Make<Condition_MineUnit_Count_3_DEF_MEL_LONG>(T::MineUnit_Count_3_DEF_MEL_LONG, team);
  d[T::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater] =
      Make<Condition_MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater>(
          T::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater, team);
  d[T::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist] =
      Make<Condition_MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist>(
          T::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist, team);
  d[T::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent] =
      Make<Condition_MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent>(
          T::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent, team);
}

CastleAIConditionData::~CastleAIConditionData() = default;

// Each call draws again, so asking twice about the same card in the same situation can give
// different answers.
eAIPvPActionType CastleAIConditionData::GetActionType(const GameActor* actor) {
  // Cleared before the early returns, so that candidates of an earlier card do not remain.
  conditionDataList.clear();
  if (!actor || !actor->ActorModel()) return eAIPvPActionType::None;
  const PlayerData* record = CastleAIUnits::PlayerRecord(*actor);
  const TablePvPActionData* row = record ? record->TablePvPActionData() : nullptr;
  if (!row) return eAIPvPActionType::None;

  // The row's map is ordered by condition value, the order its columns load in.
  for (const auto& [type, actions] : row->action_dict) {
    auto it = cachedConditionDict.find(type);
    if (it == cachedConditionDict.end()) continue;
    // The objects are reused from card to card, so the row of the previous question must be
    // replaced before IsCondition runs.
    it->second->SetPvPActionData(row);
    conditionDataList.push_back(it->second.get());
  }
  // Drawn order, first that holds: every holding condition is equally likely.
  ConditionData* chosen = ListExtensions::Random(RandomStream::Battle, conditionDataList,
                                                 [](ConditionData* c) { return c->IsCondition(); });
  if (!chosen) return eAIPvPActionType::None;
  // The choice comes from the chosen condition alone; if its list yields none, no other condition
  // is tried.
  auto actions = row->action_dict.find(chosen->conditionType);
  if (actions == row->action_dict.end()) return eAIPvPActionType::None;
  return ListExtensions::Random(RandomStream::Battle, actions->second);
}

}  // namespace qm
