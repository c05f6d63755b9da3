// Battle actions (every attack and skill effect), the status effects they
// apply (Abnormal) and the opponent castle AI's behaviour sets (PvPAction).
// The battle's action system, the actor registry and the castle AI read them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/table_record.h"

namespace qm {

// A forward declaration is enough, since the constructors below take TableData only by reference.
class TableData;

// The physics layer masks a team-relative target mask maps to.
struct TargetLayerMasks {
  // Each value is a ready bit mask, not a layer number, because GetTargetMask combines them with
  // OR: layer 8 has to be given as 1 << 8, which is 256. A field left at 0 adds no layer.
  int mine = 0;
  int mineBoss = 0;
  int enemy = 0;
  int enemyBoss = 0;
};

// The row as text, before any enum is parsed. A new column needs a member here and a line in
// Fields; if it names an enum value, it also needs an enum member and a parse in TableActionData.
struct ActionRecord : TableRecord {
  static constexpr std::string_view kSchema = "Action";
  // Bits: 1 own units, 2 own boss, 4 opposing units, 8 opposing boss.
  int target_mask = 0, sling_target_mask = 0, target_condition_mask = 0;
  float knockback_power = 0, camera_shake_power = 0;
  // These texts hold enum names and keys as read. Where TableActionData declares an enum of the
  // same name, the text can be reached there only as ActionRecord::name.
  std::string action_type, target_detail_type, target_apply_type, hit_type, area_type, radius_stat_type;
  std::string width_stat_type, height_stat_type, invoke_type, duration_type, duration_root_type;
  std::string duration_stat_type_value, interval_stat_type, count_limit_stat_type, angle_radius_stat_type;
  std::string projectile_name, projectile_action_key, projectile_action_key2, action_event_key;
  std::string abnormal_key_1, abnormal_key_2, animation_clip_name, start_effect_name, start_effect_root_type;
  std::string start_effect_point_type, effect_name, mine_effect_name, enemy_effect_name, effect_root_type;
  std::string effect_point_type, hit_effect_name, hit_effect_point_type, sound_play_type, sound_effect_key;

  ActionRecord() = default;
  // Runs after the member initializers, so a column that ReadColumns leaves alone keeps its 0 or
  // empty text.
  explicit ActionRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    // Looked up once and shared, because several columns below take their names from the same
    // enum.
    const EnumTable* stat = &EnumTableOf<eStatType>();
    const EnumTable* root = &EnumTableOf<eActionRootType>();
    const EnumTable* point = &EnumTableOf<eActorPointType>();
    // Pairs each column name with its member. The commas are comma operators, so the calls run
    // from left to right and the columns are visited in the written order.
    f("target_mask", target_mask), f("sling_target_mask", sling_target_mask);
    f("target_condition_mask", target_condition_mask), f("knockback_power", knockback_power);
    f("camera_shake_power", camera_shake_power), f("action_type", action_type, &EnumTableOf<eActionType>());
    f("target_detail_type", target_detail_type, &EnumTableOf<eTargetDetailType>());
    f("target_apply_type", target_apply_type, &EnumTableOf<eTargetApplyType>());
    f("hit_type", hit_type, &EnumTableOf<eHitType>()), f("area_type", area_type, &EnumTableOf<eAreaType>());
    f("radius_stat_type", radius_stat_type, stat), f("width_stat_type", width_stat_type, stat);
    f("height_stat_type", height_stat_type, stat), f("invoke_type", invoke_type, &EnumTableOf<eInvokeType>());
    f("duration_type", duration_type, &EnumTableOf<eActionDurationType>());
    f("duration_root_type", duration_root_type, root);
    f("duration_stat_type_value", duration_stat_type_value, stat);
    f("interval_stat_type", interval_stat_type, stat), f("count_limit_stat_type", count_limit_stat_type, stat);
    f("angle_radius_stat_type", angle_radius_stat_type, stat), f("projectile_name", projectile_name);
    f("projectile_action_key", projectile_action_key), f("projectile_action_key2", projectile_action_key2);
    f("action_event_key", action_event_key), f("abnormal_key_1", abnormal_key_1);
    f("abnormal_key_2", abnormal_key_2), f("animation_clip_name", animation_clip_name);
    f("start_effect_name", start_effect_name), f("start_effect_root_type", start_effect_root_type, root);
    f("start_effect_point_type", start_effect_point_type, point), f("effect_name", effect_name);
    f("mine_effect_name", mine_effect_name), f("enemy_effect_name", enemy_effect_name);
    f("effect_root_type", effect_root_type, root), f("effect_point_type", effect_point_type, point);
    f("hit_effect_name", hit_effect_name), f("hit_effect_point_type", hit_effect_point_type, point);
    f("sound_play_type", sound_play_type, &EnumTableOf<eActionPlayType>());
    f("sound_effect_key", sound_effect_key);
  }
};

// The action as the battle reads it. It keeps the numbers, names and keys of the record and adds
// enums that hide the texts of the same name, so code holding a TableActionData gets the enum
// while code holding an ActionRecord reference gets the text.
struct TableActionData : ActionRecord {
  using Record = ActionRecord;
  // The constructor assigns each of the enums down to sound_play_type, so these initial values do
  // not outlast loading. A new enum added here without a parse there would keep its initial value
  // for every row.
  eActionType action_type = eActionType::None;
  eTargetDetailType target_detail_type = eTargetDetailType::None;
  eTargetApplyType target_apply_type = eTargetApplyType::All;  // an empty text means All
  eAreaType area_type = eAreaType::None;
  eInvokeType invoke_type = eInvokeType::None;
  eHitType hit_type = eHitType::None;
  eStatType radius_stat_type = eStatType::None, width_stat_type = eStatType::None, height_stat_type = eStatType::None;
  eActionDurationType duration_type = eActionDurationType::None;
  eStatType duration_stat_type_value = eStatType::None, interval_stat_type = eStatType::None;
  eStatType count_limit_stat_type = eStatType::None, angle_radius_stat_type = eStatType::None;
  eActionRootType duration_root_type = eActionRootType::None, effect_root_type = eActionRootType::None;
  eActorPointType effect_point_type = eActorPointType::Center;
  eActionRootType start_effect_root_type = eActionRootType::None;
  eActorPointType start_effect_point_type = eActorPointType::Center, hit_effect_point_type = eActorPointType::Center;
  eActionPlayType sound_play_type = eActionPlayType::Hit;

  // Declaring this removes the default constructor, so an action is built from a row or copied
  // from another one.
  TableActionData(const TableRow& row, TableData&);

  // Applies the row's own target_mask through the static overload. With target_mask 4, team Mine
  // gets layers.enemy and team Enemy gets layers.mine.
  int GetTargetMask(eTeamType team, const TargetLayerMasks& layers) const {
    return GetTargetMask(team, target_mask, layers);
  }
  // The same translation for sling_target_mask, which is a separate column: a row can aim at other
  // sides here than through target_mask, and a 0 yields no layers at all.
  int GetSlingTargetMask(eTeamType team, const TargetLayerMasks& layers) const {
    return GetTargetMask(team, sling_target_mask, layers);
  }
  // The layer mask of a team-relative bit mask; 0 for a team other than Mine or Enemy.
  static int GetTargetMask(eTeamType team, int targetMask, const TargetLayerMasks& layers);
  // All applies both; Attack or Abnormal only itself; None nothing.
  bool IsTargetApplyType(eTargetApplyType type) const;
};

// The status effect row as text, built on the same pattern as ActionRecord: the members, the list
// in Fields and the parsing in TableAbnormalData have to be kept in step.
struct AbnormalRecord : TableRecord {
  static constexpr std::string_view kSchema = "Abnormal";
  bool is_effect_color_pingpong = false, is_accumulated = false;
  float probability_rate = 0, effect_color_phase = 0;
  std::string abnormal_type, crowd_control_type, sour_stat_type, dest_stat_type, actuation_type, duration_stat_type;
  std::string stat_key, effect_name, effect_point_type, icon_name;
  // Starts as black, which stays if reading the row does not set the color.
  Color effect_color = Color::Black();

  AbnormalRecord() = default;
  explicit AbnormalRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    const EnumTable* stat = &EnumTableOf<eStatType>();
    f("is_effect_color_pingpong", is_effect_color_pingpong), f("is_accumulated", is_accumulated);
    f("probability_rate", probability_rate), f("effect_color_phase", effect_color_phase);
    f("abnormal_type", abnormal_type, &EnumTableOf<eAbnormalType>());
    f("crowd_control_type", crowd_control_type, &EnumTableOf<eCrowdControlType>());
    f("sour_stat_type", sour_stat_type, stat), f("dest_stat_type", dest_stat_type, stat);
    f("actuation_type", actuation_type, &EnumTableOf<eAbnormalActuationType>());
    f("duration_stat_type", duration_stat_type, stat), f("stat_key", stat_key), f("effect_name", effect_name);
    f("effect_point_type", effect_point_type, &EnumTableOf<eActorPointType>()), f("icon_name", icon_name);
    f("effect_color", effect_color);
  }
};

// Hides the enum texts of AbnormalRecord in the same way as TableActionData does for actions;
// stat_key, the names, the flags and the numbers are used straight from the record.
struct TableAbnormalData : AbnormalRecord {
  using Record = AbnormalRecord;
  eAbnormalType abnormal_type = eAbnormalType::None;
  eCrowdControlType crowd_control_type = eCrowdControlType::None;
  eStatType sour_stat_type = eStatType::None, dest_stat_type = eStatType::None;
  eAbnormalActuationType actuation_type = eAbnormalActuationType::None;
  // Empty text gives None without going through the parser, so a row may leave this column blank.
  eStatType duration_stat_type = eStatType::None;
  eActorPointType effect_point_type = eActorPointType::Center;

  TableAbnormalData(const TableRow& row, TableData&);
};

// The behavior set as text, one column per condition. Adding a condition takes a member, a line in
// Fields and an AddAction call in the TablePvPActionData constructor; without that call the column
// is read but does not reach action_dict.
struct PvPActionRecord : TableRecord {
  static constexpr std::string_view kSchema = "PvPAction";
  bool is_mine_target = false, is_cushion = false, is_prediction_shot = false, is_sling_unit_check = false;
  float pvp_shot_addforce_rate = 0;
  // Each of these columns holds a single action name, so its condition ends up with one action at
  // most.
  std::string EnemyUnit_None, MineUnit_Exist, EnemyUnit_Count_3, MineUnit_Deck_DEF_MEL_Exist;
  std::string EnemyCastle_HPFull_And_Timer, MineCastle_HP30_And_MineCastleHP_Greater;
  std::string MineCastle_HP30_And_MineCastleHP_Less, MineUnit_Count_3_DEF_MEL_LONG;
  std::string MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater;
  std::string MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist;
  std::string MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent;
  // The one condition that can list several actions. It is tested for presence before being
  // dereferenced, since a row may lack it.
  TableList<std::string> EnemyUnit_Exist;

  PvPActionRecord() = default;
  explicit PvPActionRecord(const TableRow& row) { ReadColumns(row, *this); }
  template <class F>
  void Fields(F& f) {
    // One enum table serves all the condition columns, because each of them names actions; the
    // condition itself is given by the column's name.
    const EnumTable* action = &EnumTableOf<eAIPvPActionType>();
    f("is_mine_target", is_mine_target), f("is_cushion", is_cushion), f("is_prediction_shot", is_prediction_shot);
    f("is_sling_unit_check", is_sling_unit_check), f("pvp_shot_addforce_rate", pvp_shot_addforce_rate);
    f("EnemyUnit_None", EnemyUnit_None, action), f("MineUnit_Exist", MineUnit_Exist, action);
    f("EnemyUnit_Count_3", EnemyUnit_Count_3, action);
    f("MineUnit_Deck_DEF_MEL_Exist", MineUnit_Deck_DEF_MEL_Exist, action);
    f("EnemyCastle_HPFull_And_Timer", EnemyCastle_HPFull_And_Timer, action);
    f("MineCastle_HP30_And_MineCastleHP_Greater", MineCastle_HP30_And_MineCastleHP_Greater, action);
    f("MineCastle_HP30_And_MineCastleHP_Less", MineCastle_HP30_And_MineCastleHP_Less, action);
    f("MineUnit_Count_3_DEF_MEL_LONG", MineUnit_Count_3_DEF_MEL_LONG, action);
    f("MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater", MineUnit_Count_3_DEF_MEL_LONG_And_One_HP70_Greater, action);
    f("MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist",
      MineUnit_DEF_MEL_LONG_And_One_HP70_Greater_And_EnemyUnit_Exist, action);
    f("MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent",
      MineUnit_PlayTime30Sec_Less_AND_CastleHP_Compare_10Percent, action);
    f("EnemyUnit_Exist", EnemyUnit_Exist, action);
  }
};

// Unlike the other two parsed types, it hides no text: the condition columns stay readable as
// strings beside the map built from them.
struct TablePvPActionData : PvPActionRecord {
  using Record = PvPActionRecord;
  // The AI's actions per condition, by condition value. A condition whose
  // column names no member maps to an empty list; an empty column is absent.
  std::map<eAIPvPConditionType, std::vector<eAIPvPActionType>> action_dict;

  // Fills action_dict once from the columns. Rows are not linked to each other here, so the
  // TableData argument goes unused.
  TablePvPActionData(const TableRow& row, TableData&);

  // Appends names in order until one is refused; false when one was.
  bool AddAction(eAIPvPConditionType condition, const std::vector<std::string>& actionNames);
  // False for an empty name (adds nothing) and for a name that is no action.
  bool AddAction(eAIPvPConditionType condition, const std::string& actionName);
};

}  // namespace qm
