// Physics layers, tags, colours and paths the battle and the UI share. Each
// layer row has a name (NAME_X), a layer number (LAYER_X) looked up in the
// engine's layer table when first asked, and a mask (MASK_X, 1 shifted by the
// number's low five bits). A name missing from the table gives -1, so its
// mask is bit 31; that is logged once.
#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace qm {

class LayerTable;

namespace Reference {

inline constexpr std::string_view PATH_POPUP = "Prefab/Popup/";

inline constexpr std::string_view TAG_SLINGSHOT = "SlingShot";
inline constexpr std::string_view TAG_SLING = "Sling";
inline constexpr std::string_view TAG_DAMAGE_RECEIVER = "DamageReceiver";

inline constexpr std::string_view NAME_OBJECT = "Object";  // a name only

#define QM_REFERENCE_LAYERS(X)                     \
  X(IGNORERAYCAST, "Ignore Raycast")               \
  X(UI, "UI")                                      \
  X(MINE, "Mine")                                  \
  X(ENEMY, "Enemy")                                \
  X(MONSTER_AIR, "MonsterAir")                     \
  X(ENEMY_BOSS, "EnemyBoss")                       \
  X(MONSTER_GHOST, "MonsterGhost")                 \
  X(AFFECTCHARACTERHIT, "AffectCharacterHit")      \
  X(AFFECTMONSTERHIT, "AffectMonsterHit")          \
  X(WALLSIDE, "Wall")                              \
  X(WALLTOP, "WallTop")                            \
  X(WALLBOTTOM, "WallBottom")                      \
  X(READY, "Ready")                                \
  X(ENTITY, "Entity")                              \
  X(OBSTACLE, "Obstacle")                          \
  X(TERRET, "Terret")                              \
  X(DEADLINE, "DeadLine")                          \
  X(MINE_BOSS, "MineBoss")

#define QM_REFERENCE_DECLARE(X, NAME)             \
  inline constexpr std::string_view NAME_##X = NAME; \
  int LAYER_##X();                                \
  int MASK_##X();
QM_REFERENCE_LAYERS(QM_REFERENCE_DECLARE)
#undef QM_REFERENCE_DECLARE

// MASK_WALLSIDE | MASK_WALLTOP | MASK_WALLBOTTOM.
int MASK_WALL();

// Health bars: the player's side uses the Mine pair, the enemy the Enemy pair.
inline constexpr Color MineColorHP = Color::FromRgba8(111, 236, 50, 255);
inline constexpr Color MineColorHPBorder = Color::FromRgba8(42, 67, 20, 255);
inline constexpr Color EnemyColorHP = Color::FromRgba8(250, 80, 53, 255);
inline constexpr Color EnemyColorHPBorder = Color::FromRgba8(103, 36, 25, 255);

// Names the game's layers in the table (numbers 8 to 23, after the built-in
// ones), leaving slots that already carry a name alone. Boot calls it before
// any template or scene file names a layer; the first Reference lookup calls
// it too.
void InstallProjectLayers(LayerTable& table);

}  // namespace Reference
}  // namespace qm
