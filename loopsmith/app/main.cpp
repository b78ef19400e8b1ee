// SPDX-License-Identifier: GPL-3.0-or-later
// The window of Loopsmith. Every argument is a file, added to the frame list in order as a
// drop of those files adds them.
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/mainform.h"
#include "loopsmith/app/program_places.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/app/translation.h"

#include <QApplication>
#include <QGuiApplication>
#include <QStringList>
#include <QStyleFactory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Loopsmith"));
    // the window belongs to the desktop entry loopsmith.desktop, whatever this executable's name
    QGuiApplication::setDesktopFileName(QStringLiteral("loopsmith"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    loopsmith::InstallTranslation(app);

    // Qt has taken its own options (such as -style) out of the arguments already
    const QStringList files = QApplication::arguments().mid(1);
    loopsmith::QtDialogHost dialogs;
    loopsmith::DesktopShell shell;
    loopsmith::mainform window(loopsmith::ResolveProgramPlaces(), dialogs, shell, files);
    window.show();
    return QApplication::exec();
}
