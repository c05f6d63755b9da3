/*
 * Finds sound rows by key; the map's transparent comparison searches without building a string
 * from the view.
 */
#include "app/sound_table.h"

#include "engine/core/engine.h"

namespace qm {

SoundTable& SoundTable::Get() { return Engine::Get().Service<SoundTable>(); }

const SoundEntry* SoundTable::Find(std::string_view key) const {
  auto it = rows.find(key);
  return it == rows.end() ? nullptr : &it->second;
}

}  // namespace qm
