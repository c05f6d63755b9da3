/*
 * Keeps one slot per engine with the bound game data and an in-memory implementation, and chooses
 * between them at each Get(), so a new binding counts from the next call. The in-memory one logs
 * its actions in `calls`.
 */
#include "app/startup_data.h"

#include <algorithm>

#include "app/global_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

struct StartupDataSlot {
  IStartupData* bound = nullptr;
  MemoryStartupData memory;
};

StartupDataSlot& Slot() { return Engine::Get().Service<StartupDataSlot>(); }

}  // namespace

bool MemoryStartupData::InitializeTableData(std::string& error) {
  calls.push_back("InitializeTableData");
  error = tableError;
  return tableError.empty();
}

void MemoryStartupData::DestoryGameData() {
  calls.push_back("DestoryGameData");
  completedTutorials.clear();
  Engine::Get().prefs().DeleteAll();
}

bool MemoryStartupData::IsTutorialComplete(eTutorialType type) const {
  return !GlobalData::IsShowTutorial() || completedTutorials.count(type) > 0;
}

// The delay is logged in whole milliseconds: 0.25 gives "SaveData 250ms", and CountOf matches only
// that exact text.
void MemoryStartupData::SaveData(float delay) { calls.push_back("SaveData " + std::to_string(int(delay * 1000)) + "ms"); }

int MemoryStartupData::CountOf(const std::string& call) const {
  return int(std::count(calls.begin(), calls.end(), call));
}

void StartupData::Bind(IStartupData* data) { Slot().bound = data; }
IStartupData& StartupData::Get() {
  StartupDataSlot& slot = Slot();
  // A reference obtained before a Bind keeps pointing at the earlier object, so callers should
  // fetch it anew.
  return slot.bound ? *slot.bound : slot.memory;
}
MemoryStartupData& StartupData::Memory() { return Slot().memory; }

}  // namespace qm
