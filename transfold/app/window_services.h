// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of the desktop, behind interfaces so that tests can answer and observe.
#include <functional>
#include <optional>

#include <QList>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "transfold/core/studio_export.h"

class QWidget;

namespace transfold::app {

// Message boxes with an OK button and "Transfold" as title.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void showMessage(const QString& text) = 0;
};

// How a watched outside program ended when it did not end well.
struct ProcessFailure {
    bool started = true;  // false: it could not be started at all
    bool crashed = false; // ended by a signal
    int exitCode = 0;     // its exit status when it ended by itself
    QString errorOutput;  // its standard error, or why it could not start
};

// Starting an outside program with an argument list, never through a shell. The caller never
// waits: the program runs beside the window, and later, on the window's thread, `onFailure` is
// called when it could not start, crashed or ended with a non-zero status, and `onSuccess` (when
// set) with its standard output (its first kMaxOutput bytes) when it ended with status 0.
class ProcessStarter {
public:
    static constexpr qsizetype kMaxOutput = 1 << 20;
    virtual ~ProcessStarter() = default;
    virtual void start(const QString& program, const QStringList& arguments, const QString& workingFolder,
                       std::function<void(const ProcessFailure&)> onFailure,
                       std::function<void(const QString& output)> onSuccess = {}) = 0;
};

// Handing a document to the user's viewer for its kind, or a folder to the file manager.
class DocumentOpener {
public:
    virtual ~DocumentOpener() = default;
    // False when the desktop has nothing to open it with. Otherwise the opening goes on beside the
    // window, and `onFailure` (when set) is called later, on the window's thread, with the
    // desktop's own words when it then finds no program to open it with or that program fails.
    virtual bool open(const QString& path, std::function<void(const QString& why)> onFailure) = 0;
};

// The file dialogs the window asks the user through; an empty answer means the user cancelled.
class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // An existing folder chosen, starting in `startFolder`.
    virtual QString chooseFolder(const QString& title, const QString& startFolder) = 0;
    // A file name to write, starting at `startPath`; `filter` as QFileDialog takes it. Asking
    // whether to replace an existing file is the dialog's.
    virtual QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) = 0;
    // An existing file to read, starting at `startPath`; `filter` as QFileDialog takes it.
    virtual QString chooseOpenFile(const QString& title, const QString& startPath, const QString& filter) = 0;
};

// Export Animation's dialog: the user's choices for one export, starting from `start`, or nothing
// when the user cancels. `maxstep` is the selected effect's last step, from which the dialog counts
// the frames and the playing time it shows.
class ExportDialogs {
public:
    virtual ~ExportDialogs() = default;
    virtual std::optional<ExportChoices> chooseExport(const ExportChoices& start, int maxstep) = 0;
};

class MessageBoxSink : public MessageSink {
public:
    explicit MessageBoxSink(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    void showMessage(const QString& text) override;

private:
    QWidget* m_owner;
};

// Each run a QProcess of its own, deleted once it has ended. Runs still going when the starter is
// destroyed get `finishMs` to end by themselves, are then asked to stop (SIGTERM, on which the
// converter removes its temporary files) and are killed only when they have not within two more
// seconds; nothing they report then reaches the window.
class WatchedProcessStarter : public ProcessStarter {
public:
    explicit WatchedProcessStarter(int finishMs = 10000) : m_finishMs(finishMs) {}
    ~WatchedProcessStarter() override;
    WatchedProcessStarter(const WatchedProcessStarter&) = delete;
    WatchedProcessStarter& operator=(const WatchedProcessStarter&) = delete;
    void start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               std::function<void(const ProcessFailure&)> onFailure,
               std::function<void(const QString& output)> onSuccess = {}) override;

private:
    int m_finishMs;
    QList<QPointer<QProcess>> m_runs;
};

// Through xdg-open, watched, where the system has it; else through Qt's desktop services, which
// tell only whether they could start anything. What xdg-open prints goes to its report, not to the
// program's standard error; a program it starts and leaves running outlives the window.
class DesktopDocumentOpener : public DocumentOpener {
public:
    bool open(const QString& path, std::function<void(const QString& why)> onFailure) override;
};

class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    QString chooseFolder(const QString& title, const QString& startFolder) override;
    QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) override;
    QString chooseOpenFile(const QString& title, const QString& startPath, const QString& filter) override;

private:
    QWidget* m_owner;
};

// Where the window lives and the services it asks the desktop for; the services must outlive the
// window.
struct WindowEnvironment {
    QString programFolder;    // the program's folder, which holds AniBase
    QString executableFolder; // where the converter is looked for
    QString exportFolder;     // where Export Animation's dialog starts at first; empty: programFolder
    QString helpPage;         // transfoldHelp.htm to open
    QString settingsFile;     // where the window's choices are kept between runs; empty: nowhere
    MessageSink* messages = nullptr;
    ProcessStarter* processes = nullptr;
    DocumentOpener* documents = nullptr;
    FileDialogs* dialogs = nullptr;
    ExportDialogs* exportDialogs = nullptr;
};

} // namespace transfold::app
