// Files the program keeps (the store, its copies, the games waiting for the
// history) are replaced whole or not at all: QSaveFile reports success for a
// write whose buffer could not be flushed, and an empty file then replaces a
// full one on a full disk.
#pragma once

#include <QByteArrayView>
#include <QDir>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace gorv {

enum class SaveResult : std::uint8_t {
    Saved,
    NotOurs, // a link, folder, fifo or device stands at the name: nothing was written
    Failed,  // the old file (or none) stays as it was
};

// Writes `bytes` to a new file beside `path`, checks every write and the sync
// to disk, and only then renames it over `path`. The file keeps the mode of
// the one it replaces; a new one takes that of `modeOf` when that exists, else
// the umask's.
SaveResult saveWhole(const QString& path, QByteArrayView bytes, const QString& modeOf = {});

// Whether `path` may be written as the program's own: nothing there, or a
// regular file that is not a link.
bool ownOrAbsent(const QString& path);

// Letters and digits drawn at random, for a name of its own beside others.
QString randomLetters(int count);
// Whether `text` could be such a draw of `count`.
bool isRandomLetters(QStringView text, int count);

// The names in `folder` (of the kinds `filters` takes) that begin with `prefix`
// and end with `suffix`, case and all. By hand: QDir's name filters ignore case,
// and their regular-expression engine would cost every start.
QStringList namesBetween(const QString& folder, QStringView prefix, QStringView suffix,
                         QDir::Filters filters);

// Removes the new files that killed saves of `path` (or of files named after
// it, "<path>.<suffix>") left beside it; only names saveWhole makes.
void removeLeftoverSaves(const QString& path);

// A name beside `path` for a damaged file kept aside: <path>.corrupt-<date-time>,
// with -2, -3 ... when that is taken.
QString corruptCopyName(const QString& path);

} // namespace gorv
