/*
 * Resolves the shared layer names to numbers and masks once per Engine and keeps them as an engine
 * service that the generated LAYER_ and MASK_ functions read. Later changes to the layer table are
 * therefore not seen by these functions.
 */
#include "app/reference.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace qm::Reference {
namespace {

// Rows and kNames expand from the same list, so a row's value is also the index of its name; a
// layer added to the list reaches both.
enum LayerRow {
#define QM_REFERENCE_ROW(X, NAME) Row_##X,
  QM_REFERENCE_LAYERS(QM_REFERENCE_ROW)
#undef QM_REFERENCE_ROW
      RowCount
};

constexpr std::string_view kNames[] = {
#define QM_REFERENCE_NAME(X, NAME) NAME,
    QM_REFERENCE_LAYERS(QM_REFERENCE_NAME)
#undef QM_REFERENCE_NAME
};

// The game's own layers and their numbers in the project's table.
struct ProjectLayer {
  int layer;
  std::string_view name;
};
constexpr ProjectLayer kProjectLayers[] = {
    {8, "Mine"},         {9, "Enemy"},         {10, "MonsterAir"}, {11, "EnemyBoss"},
    {12, "MonsterGhost"}, {13, "AffectCharacterHit"}, {14, "AffectMonsterHit"}, {15, "Wall"},
    {16, "WallTop"},     {17, "WallBottom"},   {18, "Ready"},      {19, "Entity"},
    {20, "Obstacle"},    {21, "Terret"},       {22, "DeadLine"},   {23, "MineBoss"},
};

// Resolved once per engine, at the first lookup.
struct Resolved {
  int layer[RowCount];
  int mask[RowCount];
  int wall;
};

const Resolved& Get() {
  Engine& engine = Engine::Get();
  if (Resolved* r = engine.FindService<Resolved>()) return *r;
  // Must come before the name lookups below, or the game's layers could resolve to -1 and stay so.
  InstallProjectLayers(engine.layers());
  auto resolved = std::make_unique<Resolved>();
  for (int i = 0; i < RowCount; ++i) {
    int layer = engine.layers().NameToLayer(kNames[i]);
    if (layer < 0) Log::WarnOnce(kNames[i], "Reference: no layer named \"" + std::string(kNames[i]) + "\"; its mask is bit 31");
    resolved->layer[i] = layer;
    // Layer 8 gives 1 << 8 = 256. For -1 the low five bits are 31, which keeps the shift within
    // the 32-bit range.
    resolved->mask[i] = int(1u << (uint32_t(layer) & 31u));
  }
  // With the project's numbers 15, 16 and 17 this is 32768 + 65536 + 131072 = 229376.
  resolved->wall = resolved->mask[Row_WALLSIDE] | resolved->mask[Row_WALLTOP] | resolved->mask[Row_WALLBOTTOM];
  return engine.AddService(std::move(resolved));
}

}  // namespace

#define QM_REFERENCE_DEFINE(X, NAME)              \
  int LAYER_##X() { return Get().layer[Row_##X]; } \
  int MASK_##X() { return Get().mask[Row_##X]; }
QM_REFERENCE_LAYERS(QM_REFERENCE_DEFINE)
#undef QM_REFERENCE_DEFINE

int MASK_WALL() { return Get().wall; }

void InstallProjectLayers(LayerTable& table) {
  for (const ProjectLayer& p : kProjectLayers)
    if (table.LayerToName(p.layer).empty() && table.NameToLayer(p.name) < 0) table.SetName(p.layer, std::string(p.name));
}

}  // namespace qm::Reference
