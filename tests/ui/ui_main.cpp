// The UI tests run the real windows on the offscreen platform unless told otherwise.
#include "ui/Language.h"
#include "ui/Toolkit.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    gorv::ui::applyGameLook();
    // GORV_TEST_LANGUAGE=en runs the same tests in English.
    gorv::ui::installLanguage(
        qEnvironmentVariable("GORV_TEST_LANGUAGE", gorv::ui::kSourceLanguage));
    return RUN_ALL_TESTS();
}
