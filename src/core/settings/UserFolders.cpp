#include "UserFolders.h"

#include <QDir>
#include <QtGlobal>

namespace gorv {

namespace {

bool absolute(const char* variable) {
    const QString value = qEnvironmentVariable(variable);
    return !value.isEmpty() && QDir::isAbsolutePath(value);
}

} // namespace

bool settleUserFolders() {
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"})
        if (qEnvironmentVariableIsSet(variable) && !absolute(variable)) qunsetenv(variable);
    if (absolute("HOME")) return true;
    return absolute("XDG_CONFIG_HOME") && absolute("XDG_DATA_HOME");
}

} // namespace gorv
