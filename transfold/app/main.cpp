#include "transfold/cli/command_line.h"
#include "transfold/app/form_main.h"
#include "transfold/app/look.h"
#include "transfold/app/private_runtime_folder.h"
#include "transfold/app/program_paths.h"
#include "transfold/app/window_services.h"

#include <QApplication>
#include <QGuiApplication>
#include <QTextStream>

namespace {

// With arguments Transfold works headless; it needs no display then.
int RunHeadless(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // declared before the application, so it outlives it
    const transfold::app::PrivateRuntimeFolder runtimeFolder;
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Transfold"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return static_cast<int>(transfold::RunCommandLine(args, out, err));
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc > 1) {
        return RunHeadless(argc, argv);
    }

    const transfold::app::PrivateRuntimeFolder runtimeFolder; // outlives the application
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Transfold"));
    QApplication::setApplicationVersion(QStringLiteral("1.0"));
    transfold::app::ApplyWindowLook();

    const QString executableFolder = QCoreApplication::applicationDirPath();
    transfold::app::MessageBoxSink messages;
    transfold::app::DetachedProcessStarter processes;
    transfold::app::DesktopDocumentOpener documents;
    transfold::app::WindowEnvironment environment;
    environment.programFolder = transfold::app::ResolveProgramFolder(executableFolder);
    environment.executableFolder = executableFolder;
    environment.helpPage = transfold::app::FindHelpPage(executableFolder);
    environment.messages = &messages;
    environment.processes = &processes;
    environment.documents = &documents;

    transfold::app::FormMain window(environment);
    messages.setOwner(&window);
    window.showInPlace();
    return QApplication::exec();
}
