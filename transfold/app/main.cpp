// SPDX-License-Identifier: GPL-3.0-or-later
#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTextStream>
#include <QTranslator>

#include "transfold/app/export_dialog.h"
#include "transfold/app/form_main.h"
#include "transfold/app/look.h"
#include "transfold/app/private_runtime_folder.h"
#include "transfold/app/program_paths.h"
#include "transfold/app/program_start.h"
#include "transfold/app/translation.h"
#include "transfold/app/window_services.h"
#include "transfold/cli/command_line.h"
#include "transfold/core/native_name.h"
#include "transfold/core/standard_output.h"

namespace {

// The command line works headless; it needs no display.
int RunHeadless(int argc, char* argv[])
{
    // Set before the application object is made, because Qt chooses its platform plugin while
    // constructing it. A platform already named in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // declared before the application, so it outlives it
    const transfold::app::PrivateRuntimeFolder runtimeFolder;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Transfold"));
    // the names as their own bytes, whatever the locale: Qt's decoding would change a name that is
    // not UTF-8
    const QStringList args = transfold::NativeArguments(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const transfold::ExitCode code = transfold::RunCommandLine(args, out, err);
    // the help, the version and a render's report must reach a redirection as the frames do
    if (const transfold::Status closed = transfold::CloseStandardOutput(out); !closed.ok()) {
        err << "transfold: " << closed.message() << Qt::endl;
        // A failed close outranks the command's own result: a run that returned success still ends
        // as Failed when its output could not be written out.
        return static_cast<int>(transfold::ExitCode::Failed);
    }
    return static_cast<int>(code);
}

// The window, with the given pictures dropped on its sides once start-up has run.
int RunWindow(int argc, char* argv[], const transfold::app::ProgramStart& start)
{
    // Extra pictures are only reported; start-up goes on with the ones in start.pictures.
    if (!start.unused.isEmpty()) {
        QTextStream(stderr) << "transfold: the window takes two pictures, one for each side; not opened: "
                            << transfold::ShownName(start.unused.join(QStringLiteral(", "))) << Qt::endl;
    }

    transfold::app::HandleSignalsForWindow();
    const transfold::app::PrivateRuntimeFolder runtimeFolder; // outlives the application
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Transfold"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    // Installing a translator does not hand over its ownership, so it is a local of this function
    // and stays alive until the event loop has ended.
    QTranslator translation;
    transfold::app::InstallTranslationForSystem(translation);
    transfold::app::ApplyWindowLook();

    // Qt knows this folder only once the application object exists, so the paths below cannot be
    // worked out earlier.
    const QString executableFolder = QCoreApplication::applicationDirPath();
    // The window is given the addresses of these service objects through the environment. They are
    // declared before it, so they are destroyed after it and stay valid for its whole life.
    transfold::app::MessageBoxSink messages;
    transfold::app::WatchedProcessStarter processes;
    transfold::app::QtFileDialogs dialogs;
    transfold::app::QtExportDialogs exportDialogs(dialogs);
    transfold::app::DesktopDocumentOpener documents;
    transfold::app::WindowEnvironment environment;
    environment.programFolder = transfold::app::ResolveProgramFolder(executableFolder);
    environment.executableFolder = executableFolder;
    // Needs the program folder resolved just above, since the start folder depends on whether that
    // is the executable's own folder.
    environment.exportFolder = transfold::app::ExportStartFolder(environment.programFolder, executableFolder);
    environment.helpPage = transfold::app::FindHelpPage(executableFolder);
    // ~/.config/Transfold/Transfold.conf, or where XDG_CONFIG_HOME says
    environment.settingsFile = QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
                                   .filePath(QStringLiteral("Transfold/Transfold.conf"));
    environment.messages = &messages;
    environment.processes = &processes;
    environment.documents = &documents;
    environment.dialogs = &dialogs;
    environment.exportDialogs = &exportDialogs;

    // Declared before the window, which works on it by reference, so that the window goes first
    // when the function returns.
    transfold::Studio studio;
    transfold::app::FormMain window(studio, environment);
    // The services had to exist before the window could be built, so they learn their owner only
    // now, before the start pictures are dropped.
    messages.setOwner(&window);
    dialogs.setOwner(&window);
    exportDialogs.setOwner(&window);
    // The pictures are dropped before the window is shown. A refused one is named on stderr and
    // the window opens all the same.
    for (const QString& refused : transfold::app::DropStartPictures(window, start.pictures)) {
        QTextStream(stderr) << "transfold: not opened: " << transfold::ShownName(refused) << Qt::endl;
    }
    window.showInPlace();
    return QApplication::exec();
}

} // namespace

// Decides between command line and window from the arguments alone, before any application object
// exists, because the two ways construct different application classes. Each way gets the
// untouched argc and argv to build its own.
int main(int argc, char* argv[])
{
    using StartKind = transfold::app::ProgramStart::StartKind;
    const transfold::app::ProgramStart start =
        transfold::app::ReadProgramStart(transfold::NativeArguments(argc, argv));
    switch (start.kind) {
    case StartKind::CommandLine: return RunHeadless(argc, argv);
    case StartKind::BadUsage:
        QTextStream(stderr) << "transfold: " << transfold::ShownName(start.message)
                            << "; try transfold --help" << Qt::endl;
        // Bad usage ends here with its own exit code, without an application object ever being
        // made.
        return static_cast<int>(transfold::ExitCode::BadArguments);
    case StartKind::Window: break;
    }
    return RunWindow(argc, argv, start);
}
