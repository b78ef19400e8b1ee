// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include "transfold/app/look.h"

int main(int argc, char* argv[])
{
    // Also when the test list is read at build time, outside CTest's environment.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The window's own texts are the ones under test: an English-speaking user's locale would put
    // them through the English translation.
    for (const char* name : {"LC_ALL", "LANG", "LANGUAGE"}) {
        qputenv(name, "C");
    }
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Transfold"));
    transfold::app::ApplyWindowLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
