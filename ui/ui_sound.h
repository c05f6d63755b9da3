// Plays a UI sound by its sound-table key through the sound manager; an
// empty key plays nothing.
#pragma once

#include <string_view>

namespace qm {

void PlayUISound(std::string_view soundKey);

}  // namespace qm
