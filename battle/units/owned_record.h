// Entering an actor with a record it keeps: the castles, turrets and
// obstacles are made by the battle flow with a fresh record each, which
// their model holds for as long as it shows that record.
#pragma once

#include <memory>

#include "battle/units/actor_data.h"

namespace qm {

// TActor has Model() with a std::unique_ptr<ActorData> ownedRecord.
template <class TActor, class TData>
void EnterWithRecord(TActor& actor, std::unique_ptr<TData> data) {
  if (!data) return;
  TData& record = *data;
  if (auto* model = actor.Model()) model->ownedRecord = std::move(data);
  actor.OnEnter(static_cast<ActorData&>(record));
}

// Drops a kept record once the model enters with another one.
inline void ReleaseOtherRecord(std::unique_ptr<ActorData>& owned, const ActorData* entered) {
  if (owned && owned.get() != entered) owned.reset();
}

}  // namespace qm
