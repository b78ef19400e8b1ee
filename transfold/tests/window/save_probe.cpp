// SPDX-License-Identifier: GPL-3.0-or-later
// The window as a started program (under LD_PRELOAD) for what only a process shows: its signal
// handling set up as the program's main sets it up, the window opened on the program folder given
// as the one argument, Draw and SAVE clicked, and every message the window showed printed on
// standard output, one a line.
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTextStream>

#include "transfold/app/form_main.h"
#include "transfold/app/program_start.h"
#include "transfold/app/window_services.h"
#include "transfold/tests/window/window_fixture.h"

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc != 2) {
        return 2;
    }
    transfold::app::HandleSignalsForWindow();
    QApplication app(argc, argv);
    transfold::app::testing::RecordingMessages messages;
    transfold::app::testing::RecordingProcesses processes;
    transfold::app::testing::RecordingDocuments documents;
    transfold::app::testing::RecordingDialogs dialogs;
    transfold::app::WindowEnvironment env;
    env.programFolder = QString::fromLocal8Bit(argv[1]);
    env.executableFolder = env.programFolder;
    env.messages = &messages;
    env.processes = &processes;
    env.documents = &documents;
    env.dialogs = &dialogs;
    transfold::Studio studio;
    transfold::app::FormMain window(studio, env);
    window.showInPlace();
    for (const char* button : {"Command1", "Command2"}) {
        QTest::mouseClick(window.findChild<QPushButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    QTextStream out(stdout);
    for (const QString& message : messages.shown) {
        out << message.simplified() << Qt::endl;
    }
    return 0;
}
