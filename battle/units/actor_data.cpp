/*
 * Builds an actor's record, drawing its id from the Battle random stream and so advancing that
 * stream.
 */
#include "battle/units/actor_data.h"

#include "engine/core/random.h"
#include "foundation/util_chance.h"

namespace qm {

ActorData::ActorData(std::string key, eTeamType teamType)
    : IGameData(std::move(key)), Guid(Util::Rng(RandomStream::Battle).NewGuid()), TeamType(teamType) {}

}  // namespace qm
