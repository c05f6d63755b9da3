/*
 * Readies the effect pool on top of the battle fixture, adds the table rows the unit-view tests
 * refer to by key, and reads back what a view shows. ExtraRows only writes data: a card row points
 * to a character row and a stat row by key, and some of those stat rows come from the base tables.
 * The remaining helpers work on live objects: one puts a status effect on a unit's model, the
 * others read child objects and the sprite's property block.
 */
#include "view_fixture.h"

#include "app/pool_manager.h"
#include "battle/units/abnormal_data.h"
#include "engine/render/sprite_renderer.h"

namespace qm::testing {

// The base set-up comes first. A fatal failure inside it returns only from that function, so the
// lines here still run, and the manager may be null. The last assertion keeps the test body from
// running without an effect pool.
void ViewTest::SetUp() {
  BattleTest::SetUp();
  if (PoolManager* manager = PoolManager::Instance()) manager->InitializePool("EffectPool");
  ASSERT_NE(PoolManager::EffectPool(), nullptr);
}

void ViewTest::ExtraRows(TableAsset& asset) {
  // Builds a card row from its number and the keys of its character and stat rows. Both keys must
  // match existing rows; Stat_70001 is not added here.
  auto card = [&](const std::string& n, const std::string& character, const std::string& stat) {
    asset.Row("Card_" + n, "Card",
              R"("card_type": "Character", "grade_type": "Normal", "cost": 3, "name": "Knight", "card_key": ")" +
                  character + R"(", "stat_key": ")" + stat + R"(", "sprite_name": "Img_Knight")");
  };
  // Shared character fields, without a trailing comma: each fragment appended to them has to begin
  // with one, or the JSON breaks.
  const std::string unit =
      R"("sling_type": "Stop", "attack_motion_type": "Melee", "attack_action_key": "Action_Knight_Attack",)"
      R"( "hud_point_y": 1.6, "shot_point": {"x": 0.3, "y": 0.6}, "floor_point": {"x": 0, "y": 0})";
  // Head point off the centre, so the facing shows in the number's place.
  card("71001", "Character_71001", "Stat_70001");
  asset.Row("Character_71001", "Character", unit + R"(, "head_point": {"x": 0.4, "y": 1.2}, "resource_key": "Unit_10001")");
  // Radius 1.
  card("71002", "Character_71002", "Stat_71002");
  asset.Row("Character_71002", "Character", unit + R"(, "head_point": {"x": 0, "y": 1.2})");
  asset.Row("Stat_71002", "Stat", R"("Hp": 200, "Atk": 20, "AtkRange": 1, "Radius": 1, "Sight": 10)");
  // The count-down unit, living 10 s.
  card("71003", "Character_110002", "Stat_71003");
  // The character key does not follow the card number here: Card_71003 leads to Character_110002.
  asset.Row("Character_110002", "Character", unit + R"(, "head_point": {"x": 0, "y": 1.2})");
  // 200 Hp over a BattleTime of 10 comes to a drain of about 20 a second.
  asset.Row("Stat_71003", "Stat", R"("Hp": 200, "Atk": 20, "Radius": 0.5, "Sight": 10, "BattleTime": 10)");
  // Dust trails.
  card("71004", "Character_10024", "Stat_70001");
  asset.Row("Character_10024", "Character", unit + R"(, "is_sling_dust_effect": true)");
  // Same fields and stats as Card_71004, so the two differ only in their keys.
  card("71005", "Character_71005", "Stat_70001");
  asset.Row("Character_71005", "Character", unit + R"(, "is_sling_dust_effect": true)");

  asset.Row("Monster_81001", "Monster",
            R"("name_key": "Grunt", "sling_type": "Stop", "attack_motion_type": "Melee", "monster_type": "Melee",)"
            R"( "stat_key": "Stat_80001", "hud_point_y": 1.5, "head_point": {"x": 0, "y": 1.1},)"
            R"( "resource_key": "Monster_10001")");

  // The special action is found by key, so this name and the action row's key must change
  // together.
  asset.Row("Monster_81002", "Monster",
            R"("name_key": "Grunt", "sling_type": "Stop", "attack_motion_type": "Jump", "monster_type": "Melee",)"
            R"( "stat_key": "Stat_80001", "special_action_key": "Action_ViewSpecial")");
  asset.Row("Action_ViewSpecial", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "target_mask": 4,)"
            R"( "target_apply_type": "All", "animation_clip_name": "Attack")");

  // The colour goes in as raw JSON and the flag as a bare word, so neither may be quoted. Effect,
  // bone and stat are the same for each row, leaving colour, phase and pulse as the differences.
  auto abnormal = [&](const std::string& key, const std::string& color, float phase, bool pulse) {
    asset.Row(key, "Abnormal",
              R"("abnormal_type": "StatChange", "sour_stat_type": "AtkRate", "dest_stat_type": "Atk",)"
              R"( "actuation_type": "Duration", "effect_name": "Effect_Frozen", "effect_point_type": "Head",)"
              R"( "effect_color": )" + color + R"(, "effect_color_phase": )" + std::to_string(phase) +
                  R"(, "is_effect_color_pingpong": )" + (pulse ? "true" : "false"));
  };
  // Each row has its own pure colour and phase, so a value read from a sprite tells which effect
  // set it.
  abnormal("Abnormal_Blue", R"({"r": 0, "g": 0, "b": 1, "a": 1})", 0.5f, false);
  abnormal("Abnormal_RedPulse", R"({"r": 1, "g": 0, "b": 0, "a": 1})", 0.3f, true);
  abnormal("Abnormal_GreenPulse", R"({"r": 0, "g": 1, "b": 0, "a": 1})", 0.6f, true);

  // With an increase of 0 the value stays 1 at each level: 1 + 0 * 3 is still 1.
  auto rune = [&](const std::string& key, const std::string& effect, bool overlap) {
    asset.Row(key, "Rune",
              R"("default_value": 1, "incrace_value": 0, "unlock_artifact_level": 1, "sort_index": 90,)"
              R"( "effect_bone": "Head", "effect_name": ")" + effect + R"(", "effect_overlap": )" +
                  (overlap ? "true" : "false"));
  };
  rune("Rune_ViewLasting", "Effect_Rune_CharacterEvasion", false);
  rune("Rune_ViewOverlap", "Effect_Rune_CharacterVampir", true);
  rune("Rune_ViewMissing", "Effect_NoSuchRuneEffect", false);

  asset.Row("Action_ViewHit", "Action",
            R"("action_type": "Melee", "invoke_type": "Instant", "hit_type": "Target", "target_mask": 4,)"
            R"( "target_apply_type": "All", "hit_effect_name": "Effect_HitSlash")");
}

// Looks at a child's own active flag, not its parents', so a copy switched off but still attached
// is left out: two active copies and one inactive give 2.
int ViewTest::CountChildren(const Transform& parent, std::string_view name) {
  int n = 0;
  for (int i = 0; i < parent.childCount(); ++i) {
    const GameObject& child = parent.GetChild(i).gameObject();
    if (child.activeSelf() && child.name() == name) ++n;
  }
  return n;
}

// Appends straight to the model's list without looking for an entry of the same key, so two calls
// leave two entries. The unit must already have a model.
AbnormalData& ViewTest::AddAbnormal(GameUnit& unit, const std::string& key, float duration) {
  auto entry = std::make_unique<AbnormalData>(key, nullptr);
  entry->duration = duration;
  // Taken before the move, which empties the pointer. The object itself stays where it is, so the
  // reference holds until the model drops the entry.
  AbnormalData& held = *entry;
  unit.UnitModel()->AbnormalDic.push_back(std::move(entry));
  return held;
}

// The fallback serves both a view without a sprite and the property block's own lookup, so pass a
// value the property cannot take.
float ViewTest::SpriteFloat(const GameUnitView& view, int id, float fallback) {
  SpriteRenderer* sprite = view.Sprite();
  return sprite ? sprite->propertyBlock().GetFloat(id, fallback) : fallback;
}

// Clear is returned here only when there is no sprite.
Color ViewTest::SpriteColor(const GameUnitView& view, int id) {
  SpriteRenderer* sprite = view.Sprite();
  return sprite ? sprite->propertyBlock().GetColor(id) : Color::Clear();
}

}  // namespace qm::testing
