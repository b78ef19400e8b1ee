// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the window in the one-window tests: it starts as the window does (the socket's
// folder first, then the claim) and, when it is the first, prints what later starts hand it.
// Its arguments are the files; it prints "listening" once it listens.
#include <cstdio>

#include <QCoreApplication>

#include "loopsmith/app/single_instance.h"

int main(int argc, char* argv[])
{
    const loopsmith::InstanceFolder folder = loopsmith::PrepareInstanceFolder();
    QCoreApplication app(argc, argv);
    if (!folder.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(folder.message));
        return 3;
    }
    if (!folder.notice.isEmpty()) {
        std::fprintf(stderr, "notice %s\n", qPrintable(folder.notice));
    }
    loopsmith::SingleInstance instance(folder.path);
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments << QByteArray(argv[i]);
    }
    if (!instance.claim(loopsmith::AbsoluteFiles(arguments))) {
        return 0;
    }
    if (!instance.errorString().isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(instance.errorString()));
        return 4;
    }
    QObject::connect(&instance, &loopsmith::SingleInstance::addFilesRequested,
                     [](const QList<QByteArray>& files) {
                         std::printf("files %s\n", files.join('|').constData());
                         std::fflush(stdout);
                     });
    QObject::connect(&instance, &loopsmith::SingleInstance::raiseRequested, [] {
        std::printf("raise\n");
        std::fflush(stdout);
    });
    std::printf("listening %s\n", qPrintable(instance.socketPath()));
    std::fflush(stdout);
    return QCoreApplication::exec();
}
