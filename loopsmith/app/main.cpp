// SPDX-License-Identifier: GPL-3.0-or-later
// The window of Loopsmith. Every argument is a file, added to the frame list in order as a
// drop of those files adds them, or a frame list (".lsl"), opened. While a window of the same user runs, the
// files go to that window instead, which comes to the front, and this start ends with status 0.
#include <cstdio>

#include <QApplication>
#include <QByteArray>
#include <QGuiApplication>
#include <QList>
#include <QStyleFactory>
#include <QToolTip>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/mainform.h"
#include "loopsmith/app/mainform_layout.h"
#include "loopsmith/app/program_places.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/app/single_instance.h"
#include "loopsmith/app/translation.h"

namespace {

void Warn(const QString& text)
{
    std::fprintf(stderr, "loopsmith: %s; this window takes no files from later starts\n", qPrintable(text));
}

} // namespace

int main(int argc, char* argv[])
{
    // before the application object, which looks for its runtime folder as it starts
    const loopsmith::InstanceFolder folder = loopsmith::PrepareInstanceFolder();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Loopsmith"));
    // the window belongs to the desktop entry loopsmith.desktop, whatever this executable's name
    QGuiApplication::setDesktopFileName(QStringLiteral("loopsmith"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    loopsmith::InstallTranslation(app);
    // the message boxes, dialogs, menus, tooltips and the preview window in the window's face
    QApplication::setFont(loopsmith::WindowFont());
    QToolTip::setFont(loopsmith::WindowFont());

    // Qt has taken its own options (such as -style) out of argv already; the names keep their
    // own bytes (QApplication::arguments would replace those that are not UTF-8) and are made
    // absolute here, as a running window knows nothing of this working folder
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QByteArray(argv[i]);
    }
    const QList<QByteArray> files = loopsmith::AbsoluteFiles(arguments);
    loopsmith::SingleInstance instance(folder.path);
    if (!folder.notice.isEmpty()) {
        std::fprintf(stderr, "loopsmith: %s\n", qPrintable(folder.notice));
    }
    if (!folder.ok()) {
        Warn(folder.message);
    } else if (!instance.claim(files)) {
        return 0;
    } else if (!instance.errorString().isEmpty()) {
        Warn(instance.errorString());
    }
    loopsmith::QtDialogHost dialogs;
    loopsmith::DesktopShell shell;
    loopsmith::mainform window(loopsmith::ResolveProgramPlaces(), dialogs, shell, files);
    window.takeLaterStarts(instance);
    window.show();
    return QApplication::exec();
}
