#include "WholeFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>
#include <system_error>
#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace gorv {

namespace {

// The mark of a save's new file: "<path>.gorv-Ab12Cd.part".
const QLatin1StringView kMark(".gorv-");
const QLatin1StringView kPart(".part");

QString newName(const QString& path) {
    return path + kMark + randomLetters(6) + kPart;
}

std::filesystem::path fsPath(const QString& path) {
#ifdef Q_OS_WIN
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// The rename itself on disk, so that a crash after it cannot bring back the old file.
void syncFolder(const QString& path) {
#ifdef Q_OS_UNIX
    const int fd = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
#else
    Q_UNUSED(path);
#endif
}

} // namespace

QString randomLetters(int count) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString out;
    for (int i = 0; i < count; ++i)
        out += QLatin1Char(letters[QRandomGenerator::global()->bounded(62)]);
    return out;
}

bool ownOrAbsent(const QString& path) {
    const QFileInfo info(path);
    if (info.isSymLink()) return false; // dangling too: its target would be created
    return !info.exists() || info.isFile();
}

SaveResult saveWhole(const QString& path, QByteArrayView bytes, const QString& modeOf) {
    if (!ownOrAbsent(path)) return SaveResult::NotOurs;
    QFile out;
    for (int tries = 0; tries < 8 && !out.isOpen(); ++tries) {
        out.setFileName(newName(path));
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered) &&
            out.error() != QFileDevice::OpenError)
            return SaveResult::Failed;
    }
    if (!out.isOpen()) return SaveResult::Failed;
    const QString part = out.fileName();
    auto failed = [&out, &part] {
        out.close();
        QFile::remove(part);
        return SaveResult::Failed;
    };
    for (qsizetype at = 0; at < bytes.size();) {
        const qint64 n = out.write(bytes.data() + at, bytes.size() - at);
        if (n <= 0) return failed();
        at += n;
    }
#ifdef Q_OS_UNIX
    if (::fsync(out.handle()) != 0) return failed();
#endif
    out.close();
    if (out.error() != QFileDevice::NoError || QFileInfo(part).size() != bytes.size())
        return failed();
    const QString from = QFileInfo::exists(path) ? path : modeOf;
    if (!from.isEmpty() && QFileInfo::exists(from) &&
        !QFile::setPermissions(part, QFile::permissions(from)))
        return failed();
    std::error_code error;
    std::filesystem::rename(fsPath(part), fsPath(path), error);
    if (error) return failed();
    syncFolder(path);
    return SaveResult::Saved;
}

bool isRandomLetters(QStringView text, int count) {
    return text.size() == count && std::all_of(text.begin(), text.end(), [](QChar c) {
               return c.unicode() < 128 && c.isLetterOrNumber();
           });
}

QStringList namesBetween(const QString& folder, QStringView prefix, QStringView suffix,
                         QDir::Filters filters) {
    QStringList names;
    for (QString& name : QDir(folder).entryList(filters))
        if (name.size() >= prefix.size() + suffix.size() && name.startsWith(prefix) &&
            name.endsWith(suffix))
            names << std::move(name);
    return names;
}

void removeLeftoverSaves(const QString& path) {
    const QFileInfo info(path);
    const QString prefix = info.fileName() + u'.';
    const QString folder = info.absolutePath();
    const qsizetype mark = kMark.size() + 6 + kPart.size(); // ".gorv-Ab12Cd.part"
    for (const QString& name :
         namesBetween(folder, prefix, QString(kPart), QDir::Files | QDir::Hidden | QDir::System)) {
        // <path>.gorv-Ab12Cd.part, or a file named after it: <path>.<suffix>.gorv-Ab12Cd.part
        const qsizetype at = name.size() - mark;
        if (at + 1 >= prefix.size() && QStringView(name).sliced(at).startsWith(kMark) &&
            isRandomLetters(QStringView(name).sliced(at + kMark.size(), 6), 6) &&
            !QFileInfo(folder + u'/' + name).isSymLink())
            QFile::remove(folder + u'/' + name);
    }
}

QString corruptCopyName(const QString& path) {
    const QString base = path + QStringLiteral(".corrupt-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + u'-' + QString::number(n);
    return aside;
}

} // namespace gorv
