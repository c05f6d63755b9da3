// The profile replaced by a cloud text that the caller has checked: this
// device's profile is saved and kept beside it ("<file>.beforecloud") first,
// the text is written atomically, and the live state is rebuilt from it.
#pragma once

#include <string>
#include <string_view>

namespace qm {

// False, with nothing changed, when any step before the write fails.
bool RestoreProfileFromCloudText(std::string_view checkedText);
// Copies a key's file beside itself as "<file>.<suffix>"; its path, "" when
// it could not be copied.
std::string CopyProfileFileAside(std::string_view key, std::string_view suffix);

}  // namespace qm
