// SPDX-License-Identifier: GPL-3.0-or-later
// Runs the window tests on a headless platform, in the C locale, with the settings store in a
// temporary folder and a runtime folder of their own.
#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // the texts the tests look for are the untranslated ones, whatever language the user reads
    for (const char* name : {"LC_ALL", "LANG"}) {
        qputenv(name, "C.UTF-8");
    }
    qputenv("LANGUAGE", "C");
    QTemporaryDir settingsHome;
    if (!settingsHome.isValid()) {
        return 2;
    }
    qputenv("XDG_CONFIG_HOME", settingsHome.path().toLocal8Bit());
    // a runtime folder of the tests' own (made 0700), so that Qt has no cause to warn of none
    QTemporaryDir runtime;
    if (!runtime.isValid()) {
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Loopsmith"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsHome.path());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
