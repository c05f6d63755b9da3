/*
 * Turns the text columns of the battle tables into enums once, when a row is loaded, so that later
 * readers compare values instead of strings. Each constructor first lets its record base read the
 * row, then parses the texts the base now holds. The action part also translates team-relative
 * target bits into physics layers, and the PvP part gathers its condition columns into one map of
 * action lists.
 */
#include "data/table_action.h"

namespace qm {

TableActionData::TableActionData(const TableRow& row, TableData&) : ActionRecord(row) {
  // The ActionRecord:: prefix is essential: the enum member has the same name and hides the text,
  // so the bare name on the right would be the enum itself.
  action_type = ParseEnum<eActionType>(ActionRecord::action_type);
  target_detail_type = ParseEnum<eTargetDetailType>(ActionRecord::target_detail_type);
  // Empty text is settled before parsing, because an action that names no apply type has to pass
  // IsTargetApplyType for attacks and abnormals alike.
  target_apply_type = ActionRecord::target_apply_type.empty()
                          ? eTargetApplyType::All
                          : ParseEnum<eTargetApplyType>(ActionRecord::target_apply_type);
  area_type = ParseEnum<eAreaType>(ActionRecord::area_type);
  invoke_type = ParseEnum<eInvokeType>(ActionRecord::invoke_type);
  hit_type = ParseEnum<eHitType>(ActionRecord::hit_type);
  radius_stat_type = ParseEnum<eStatType>(ActionRecord::radius_stat_type);
  width_stat_type = ParseEnum<eStatType>(ActionRecord::width_stat_type);
  height_stat_type = ParseEnum<eStatType>(ActionRecord::height_stat_type);
  duration_type = ParseEnum<eActionDurationType>(ActionRecord::duration_type);
  duration_stat_type_value = ParseEnum<eStatType>(ActionRecord::duration_stat_type_value);
  interval_stat_type = ParseEnum<eStatType>(ActionRecord::interval_stat_type);
  count_limit_stat_type = ParseEnum<eStatType>(ActionRecord::count_limit_stat_type);
  angle_radius_stat_type = ParseEnum<eStatType>(ActionRecord::angle_radius_stat_type);
  duration_root_type = ParseEnum<eActionRootType>(ActionRecord::duration_root_type);
  effect_root_type = ParseEnum<eActionRootType>(ActionRecord::effect_root_type);
  effect_point_type = ParseEnum<eActorPointType>(ActionRecord::effect_point_type);
  start_effect_root_type = ParseEnum<eActionRootType>(ActionRecord::start_effect_root_type);
  start_effect_point_type = ParseEnum<eActorPointType>(ActionRecord::start_effect_point_type);
  hit_effect_point_type = ParseEnum<eActorPointType>(ActionRecord::hit_effect_point_type);
  sound_play_type = ParseEnum<eActionPlayType>(ActionRecord::sound_play_type);
}

int TableActionData::GetTargetMask(eTeamType team, int targetMask, const TargetLayerMasks& layers) {
  const bool mine = team == eTeamType::Mine;
  // After this test, not mine means Enemy, which the choices below rely on.
  if (!mine && team != eTeamType::Enemy) return 0;
  int mask = 0;
  // The bits are relative to the acting team. For Enemy, a targetMask of 5 (1 + 4) gives
  // layers.enemy | layers.mine; for Mine, 12 (4 + 8) gives layers.enemy | layers.enemyBoss.
  if (targetMask & 1) mask |= mine ? layers.mine : layers.enemy;
  if (targetMask & 2) mask |= mine ? layers.mineBoss : layers.enemyBoss;
  if (targetMask & 4) mask |= mine ? layers.enemy : layers.mine;
  if (targetMask & 8) mask |= mine ? layers.enemyBoss : layers.mineBoss;
  return mask;
}

bool TableActionData::IsTargetApplyType(eTargetApplyType type) const {
  switch (target_apply_type) {
    case eTargetApplyType::All: return true;
    case eTargetApplyType::Attack:
    // Exact match only: an Attack action answers false when asked about Abnormal, and also when
    // asked about All.
    case eTargetApplyType::Abnormal: return type == target_apply_type;
    default: return false;
  }
}

// The record base is built before the members, so its texts are already read when the initializers
// parse them.
TableAbnormalData::TableAbnormalData(const TableRow& row, TableData&)
    : AbnormalRecord(row),
      abnormal_type(ParseEnum<eAbnormalType>(AbnormalRecord::abnormal_type)),
      crowd_control_type(ParseEnum<eCrowdControlType>(AbnormalRecord::crowd_control_type)),
      sour_stat_type(ParseEnum<eStatType>(AbnormalRecord::sour_stat_type)),
      dest_stat_type(ParseEnum<eStatType>(AbnormalRecord::dest_stat_type)),
      actuation_type(ParseEnum<eAbnormalActuationType>(AbnormalRecord::actuation_type)),
      duration_stat_type(AbnormalRecord::duration_stat_type.empty()
                             ? eStatType::None
                             : ParseEnum<eStatType>(AbnormalRecord::duration_stat_type)),
      effect_point_type(ParseEnum<eActorPointType>(AbnormalRecord::effect_point_type)) {}

TablePvPActionData::TablePvPActionData(const TableRow& row, TableData&) : PvPActionRecord(row) {
  // A row without the list reads as an empty one.
  if (PvPActionRecord::EnemyUnit_Exist) AddAction(eAIPvPConditionType::EnemyUnit_Exist, *EnemyUnit_Exist);
  // The result is ignored on purpose of independence: an empty or refused column leaves the other
  // conditions to be added as usual.
  AddAction(eAIPvPConditionType::EnemyUnit_None, EnemyUnit_None);
  AddAction(eAIPvPConditionType::MineUnit_Exist, MineUnit_Exist);
  AddAction(eAIPvPConditionType::MineUnit_Deck_DEF_MEL_Exist, MineUnit_Deck_DEF_MEL_Exist);
  AddAction(eAIPvPConditionType::EnemyCastle_HPFull_And_Timer, EnemyCastle_HPFull_And_Timer);
  AddAction(eAIPvPConditionType::MineCastle_HP30_And_MineCastleHP_Greater, MineCastle_HP30_And_MineCastleHP_Greater);
  AddAction(eAIPvPConditionType::MineCastle_HP30_And_MineCastleHP_Less, MineCastle_HP30_And_MineCastleHP_Less);
  AddAction(eAIPvPConditionType::EnemyUnit_Count_3, EnemyUnit_Count_3);
  AddAction(eAIPvPConditionType::MineUnit_Count_3_DEF_MEL_LONG, MineUnit_Count_3_DEF_MEL_LONG);
  AddAction(eAIPvPConditionType::MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater,
            MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater);
  AddAction(eAIPvPConditionType::MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist,
            MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist);
  AddAction(eAIPvPConditionType::MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent,
            MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent);
}

bool TablePvPActionData::AddAction(eAIPvPConditionType condition, const std::vector<std::string>& actionNames) {
  for (const std::string& name : actionNames) {
    // Names added before the refused one stay in the list and those after it are not read, so
    // false does not mean that nothing was added.
    if (!AddAction(condition, name)) return false;
  }
  return true;
}

bool TablePvPActionData::AddAction(eAIPvPConditionType condition, const std::string& actionName) {
  // Returning before the map is touched keeps an empty column out of action_dict.
  if (actionName.empty()) return false;
  // This lookup creates the list if it is missing, so a name refused just below still leaves the
  // condition present with an empty list. Readers have to cope with both an absent condition and
  // an empty one.
  std::vector<eAIPvPActionType>& actions = action_dict[condition];
  eAIPvPActionType action = ParseEnum<eAIPvPActionType>(actionName);
  if (action == eAIPvPActionType::None) return false;
  actions.push_back(action);
  return true;
}

}  // namespace qm
