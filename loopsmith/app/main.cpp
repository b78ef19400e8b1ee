// With arguments Loopsmith works headless over the engine; without, it opens its window.
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/mainform.h"
#include "loopsmith/app/program_places.h"
#include "loopsmith/app/shell_services.h"

#include "loopsmith/cli/command_line.h"

#include <QApplication>
#include <QStyleFactory>

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    if (argc > 1) {
        const std::vector<std::string> args(argv + 1, argv + argc);
        return static_cast<int>(loopsmith::RunCommandLine(args, std::cout, std::cerr));
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Loopsmith"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));

    loopsmith::QtDialogHost dialogs;
    loopsmith::DesktopShell shell;
    loopsmith::mainform window(loopsmith::ResolveProgramPlaces(), dialogs, shell);
    window.show();
    return QApplication::exec();
}
