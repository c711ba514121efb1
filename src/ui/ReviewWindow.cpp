#include "ReviewWindow.h"

#include "Language.h"
#include "Version.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstring>

namespace gorv::ui {

QStringList reviewModuleCandidates(const QString& programFolder) {
    const QString name = QStringLiteral("/gorvgorv-review.so");
    return {QDir::cleanPath(programFolder + name),
            QDir::cleanPath(programFolder + QStringLiteral("/" GORV_MODULES_FROM_PROGRAM) + name)};
}

ReviewMaker loadReviewMaker(const QString& programFolder, QString& why) {
    why = ReviewText::tr("振り返りのモジュールが見つかりません。");
    for (const QString& path : reviewModuleCandidates(programFolder)) {
        if (!QFileInfo(path).isFile()) continue;
        // Left loaded: the review lives as long as the program.
        QLibrary module(path);
        if (!module.load()) {
            why = ReviewText::tr("振り返りのモジュールを読み込めません（%1）。")
                      .arg(module.errorString());
            continue;
        }
        using Version = const char* (*)();
        const auto version = reinterpret_cast<Version>(module.resolve("gorv_review_version"));
        const auto make = reinterpret_cast<ReviewMaker>(module.resolve("gorv_make_review"));
        if (!version || !make || std::strcmp(version(), kVersionText) != 0) {
            // Another version's module would not match this program's types.
            why = ReviewText::tr("振り返りのモジュールがこのプログラムのものではありません（%1）。")
                      .arg(path);
            module.unload();
            continue;
        }
        return make;
    }
    return nullptr;
}

} // namespace gorv::ui
