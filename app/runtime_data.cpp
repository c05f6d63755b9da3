#include "app/runtime_data.h"

#include <memory>

#include "app/memory_runtime_data.h"
#include "engine/core/engine.h"

namespace qm {
namespace {

class NullAnalytics : public IRuntimeAnalytics {
 public:
  void SendEvent(std::string_view, int) override {}
};

// The bindings of one engine, with the stand-ins made on first need.
struct RuntimeDataSlot {
  const IRuntimeTables* tables = nullptr;
  IRuntimeProfile* profile = nullptr;
  IRuntimeAnalytics* analytics = nullptr;
  std::unique_ptr<MemoryRuntimeTables> emptyTables;
  std::unique_ptr<MemoryRuntimeProfile> freshProfile;
  NullAnalytics silent;
};

RuntimeDataSlot& Slot() { return Engine::Get().Service<RuntimeDataSlot>(); }

}  // namespace

void RuntimeData::BindTables(const IRuntimeTables* tables) { Slot().tables = tables; }
void RuntimeData::BindProfile(IRuntimeProfile* profile) { Slot().profile = profile; }
void RuntimeData::BindAnalytics(IRuntimeAnalytics* analytics) { Slot().analytics = analytics; }

const IRuntimeTables& RuntimeData::Tables() {
  RuntimeDataSlot& slot = Slot();
  if (slot.tables) return *slot.tables;
  if (!slot.emptyTables) slot.emptyTables = std::make_unique<MemoryRuntimeTables>();
  return *slot.emptyTables;
}

IRuntimeProfile& RuntimeData::Profile() {
  RuntimeDataSlot& slot = Slot();
  if (slot.profile) return *slot.profile;
  if (!slot.freshProfile) slot.freshProfile = std::make_unique<MemoryRuntimeProfile>();
  return *slot.freshProfile;
}

IRuntimeAnalytics& RuntimeData::Analytics() {
  RuntimeDataSlot& slot = Slot();
  return slot.analytics ? *slot.analytics : slot.silent;
}

}  // namespace qm
