// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/run.h"
#include "transfold/bmp2png/safe_write.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    bmp2png::RemoveTemporaryFilesOnSignals();
    QCoreApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return static_cast<int>(bmp2png::RunBmp2Png(args, out, err));
}
