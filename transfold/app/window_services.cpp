// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/window_services.h"

#include <algorithm>
#include <memory>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>

namespace transfold::app {

// Carries the window's requests to the desktop: message boxes, file dialogs, watched programs and
// the opening of documents. Outside programs share one path: a QProcess is made as a child of the
// application, handlers holding the caller's callbacks are connected, the process is started last,
// and the handler that sees its end reports and schedules its deletion. The process starter also
// lists its runs, so that its destructor can wait for them, then stop them. Boxes and dialogs
// instead hold their caller until the user answers.
void MessageBoxSink::showMessage(const QString& text)
{
    QString shown = text;
    // Callers join lines with CR LF; the box is given plain line feeds.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Transfold"), shown, QMessageBox::Ok, m_owner);
    // Plain text keeps Qt from reading markup into file names or program output within the
    // message.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

WatchedProcessStarter::~WatchedProcessStarter()
{
    QList<QProcess*> going;
    for (const QPointer<QProcess>& run : m_runs) {
        // The QPointer is null once a finished run has been deleted, so it is tested before the
        // state.
        if (run && run->state() != QProcess::NotRunning) {
            // This cuts off the handlers and with them their deleteLater, which is why the loop
            // below deletes each run itself.
            run->disconnect();
            going << run.data();
        }
    }
    // one deadline for all of them, whatever their number
    const QDeadlineTimer finish(m_finishMs);
    for (QProcess* run : going) {
        // If the first run takes 4000 of 10000 ms, the second has about 6000 left.
        run->waitForFinished(static_cast<int>(finish.remainingTime()));
    }
    for (QProcess* run : going) {
        run->terminate();
    }
    const QDeadlineTimer stop(2000);
    for (QProcess* run : going) {
        // This is also false for a run that ended during the first wait; kill then finds no
        // process and the last wait returns at once.
        if (!run->waitForFinished(static_cast<int>(stop.remainingTime()))) {
            run->kill();
            run->waitForFinished(2000);
        }
        delete run;
    }
}

// The runs are children of the application object, so that closing the window does not end them;
// they end with the program.
void WatchedProcessStarter::start(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder,
                                  std::function<void(const ProcessFailure&)> onFailure,
                                  std::function<void(const QString& output)> onSuccess)
{
    auto* run = new QProcess(QCoreApplication::instance());
    // Drops the entries of runs already deleted, so that the list does not grow with each start.
    m_runs.removeAll(QPointer<QProcess>());
    m_runs << run;
    run->setProgram(program);
    run->setArguments(arguments);
    run->setWorkingDirectory(workingFolder);
    // Shared ownership lets the error and finish handlers hold the same callback.
    auto report = std::make_shared<std::function<void(const ProcessFailure&)>>(std::move(onFailure));
    auto success = std::make_shared<std::function<void(const QString&)>>(std::move(onSuccess));
    // what it prints is kept up to a limit and the rest read and dropped, so that a chatty program
    // neither blocks on a full pipe nor fills the memory
    auto output = std::make_shared<QByteArray>();
    QObject::connect(run, &QProcess::readyReadStandardOutput, run, [run, output] {
        const QByteArray more = run->readAllStandardOutput();
        // The pipe is emptied by the read above even when the limit is reached: with 1048000 bytes
        // kept, 576 more fit, and after that left(0) adds nothing.
        output->append(more.left(std::max<qsizetype>(0, kMaxOutput - output->size())));
    });
    QObject::connect(run, &QProcess::errorOccurred, run, [run, report](QProcess::ProcessError error) {
        // A crash raises this signal and then finished, so it is left to the other handler and
        // reported once. A failed start brings no finished signal and must be reported here.
        if (error != QProcess::FailedToStart) {
            return;
        }
        ProcessFailure failure;
        failure.started = false;
        failure.errorOutput = run->errorString();
        if (*report) {
            (*report)(failure);
        }
        // Deletion waits for the event loop, because the process is still emitting the signal
        // being handled.
        run->deleteLater();
    });
    QObject::connect(run, &QProcess::finished, run,
                     [run, report, success, output](int exitCode, QProcess::ExitStatus status) {
                         if (status == QProcess::CrashExit || exitCode != 0) {
                             ProcessFailure failure;
                             failure.crashed = status == QProcess::CrashExit;
                             failure.exitCode = exitCode;
                             failure.errorOutput = QString::fromLocal8Bit(run->readAllStandardError());
                             if (*report) {
                                 (*report)(failure);
                             }
                         } else if (*success) {
                             // Takes what is still unread at the end, under the same limit, before
                             // the output is handed over.
                             const QByteArray rest = run->readAllStandardOutput();
                             output->append(rest.left(std::max<qsizetype>(0, kMaxOutput - output->size())));
                             (*success)(QString::fromLocal8Bit(*output));
                         }
                         run->deleteLater();
                     });
    // Started only after the connections, so that an early failure still finds its handler.
    run->start();
}

// xdg-open's standard error goes to a file rather than a pipe: a program it starts in the
// foreground inherits it, and must not meet a closed pipe once the window has gone.
bool DesktopDocumentOpener::open(const QString& path, std::function<void(const QString& why)> onFailure)
{
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (xdgOpen.isEmpty()) {
        // On this path onFailure is not called; the returned value is the whole answer.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    auto* run = new QProcess(QCoreApplication::instance());
    // As a child of the process, the temporary file is removed when the process object is deleted,
    // on the early return below too.
    auto* said = new QTemporaryFile(run);
    if (!said->open()) {
        delete run;
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    }
    run->setProgram(xdgOpen);
    run->setArguments({path});
    run->setStandardOutputFile(QProcess::nullDevice());
    run->setStandardErrorFile(said->fileName());
    auto report = std::make_shared<std::function<void(const QString&)>>(std::move(onFailure));
    QObject::connect(run, &QProcess::errorOccurred, run, [run, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart) {
            return;
        }
        if (*report) {
            (*report)(run->errorString());
        }
        run->deleteLater();
    });
    QObject::connect(
        run, &QProcess::finished, run, [run, said, report](int exitCode, QProcess::ExitStatus status) {
            // A status of 0 reports nothing; the process is then just deleted.
            if ((status == QProcess::CrashExit || exitCode != 0) && *report) {
                // xdg-open tells its verdict last, after what each program it tried said
                said->seek(0);
                const QStringList lines =
                    QString::fromLocal8Bit(said->readAll()).trimmed().split(QLatin1Char('\n'));
                // Splitting an empty text still gives one empty entry, so last() is valid. With
                // nothing said and status 3, the reason becomes "xdg-open ended with status 3".
                const QString why = lines.last().trimmed();
                (*report)(why.isEmpty() ? QStringLiteral("xdg-open ended with status %1").arg(exitCode)
                                        : why);
            }
            run->deleteLater();
        });
    run->start();
    // True means only that the attempt is under way; a failed start or a bad status reaches the
    // caller through onFailure.
    return true;
}

QString QtFileDialogs::chooseFolder(const QString& title, const QString& startFolder)
{
    return QFileDialog::getExistingDirectory(m_owner, title, startFolder);
}

QString QtFileDialogs::chooseSaveFile(const QString& title, const QString& startPath, const QString& filter)
{
    return QFileDialog::getSaveFileName(m_owner, title, startPath, filter);
}

QString QtFileDialogs::chooseOpenFile(const QString& title, const QString& startPath, const QString& filter)
{
    return QFileDialog::getOpenFileName(m_owner, title, startPath, filter);
}

} // namespace transfold::app
