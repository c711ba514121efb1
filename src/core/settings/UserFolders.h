// The folders the player's files are kept in, as the XDG rules give them,
// settled before anything asks Qt for them: Qt takes a relative XDG_*_HOME
// relative to the working folder, and without HOME it would write at the root.
#pragma once

namespace gorv {

// Drops every XDG_*_HOME and XDG_RUNTIME_DIR that is not an absolute path (the
// rules say to ignore it). False when the settings' or the data's folder would
// then stand at the root: no HOME (or a relative one) and no XDG folder for it.
bool settleUserFolders();

} // namespace gorv
