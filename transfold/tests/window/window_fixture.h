// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A formMain opened headless in temporary program and executable folders, with recording services.
#include <functional>
#include <memory>

#include <QCheckBox>
#include <QList>
#include <QMimeData>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/app/export_dialog.h"
#include "transfold/app/form_main.h"
#include "transfold/app/form_main_widgets.h"
#include "transfold/app/window_services.h"
#include "transfold/core/color.h"

namespace transfold::app::testing {

class RecordingMessages : public MessageSink {
public:
    void showMessage(const QString& text) override { shown << text; }
    QStringList shown;
};

// Records each start; a test ends a run by calling its onFailure or its onSuccess.
class RecordingProcesses : public ProcessStarter {
public:
    struct Start {
        QString program;
        QStringList arguments;
        QString workingFolder;
        std::function<void(const ProcessFailure&)> onFailure;
        std::function<void(const QString& output)> onSuccess;
    };
    void start(const QString& program, const QStringList& arguments, const QString& workingFolder,
               std::function<void(const ProcessFailure&)> onFailure,
               std::function<void(const QString& output)> onSuccess = {}) override
    {
        starts.append({program, arguments, workingFolder, std::move(onFailure), std::move(onSuccess)});
    }
    QList<Start> starts;
};

// Answers every dialog with the next queued answer (empty: cancelled) and records what it was asked.
class RecordingDialogs : public FileDialogs {
public:
    struct Question {
        QString title;
        QString start;
        QString filter;
    };
    QString chooseFolder(const QString& title, const QString& startFolder) override
    {
        asked.append({title, startFolder, QString()});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString chooseSaveFile(const QString& title, const QString& startPath, const QString& filter) override
    {
        asked.append({title, startPath, filter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QString chooseOpenFile(const QString& title, const QString& startPath, const QString& filter) override
    {
        asked.append({title, startPath, filter});
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }
    QStringList answers;
    QList<Question> asked;
};

// Export Animation's real dialog, shown without a modal loop and used as a user does. `fill` is
// what the user does in it (returns false to cancel); without it the user clicks Browse… and
// takes OK when the file dialog answers with a name, else Cancel. Every start is recorded.
class DialogExports : public ExportDialogs {
public:
    explicit DialogExports(RecordingDialogs& files) : m_files(files) {}
    std::optional<ExportChoices> chooseExport(const ExportChoices& start, int maxstep) override;
    std::function<bool(ExportDialog&)> fill;
    QList<ExportChoices> started;

private:
    RecordingDialogs& m_files;
};

// Records each opening; a test reports a later failure of one by calling its onFailure.
class RecordingDocuments : public DocumentOpener {
public:
    bool open(const QString& path, std::function<void(const QString& why)> onFailure) override
    {
        opened << path;
        failures.append(std::move(onFailure));
        return opens;
    }
    QStringList opened;
    QList<std::function<void(const QString& why)>> failures;
    bool opens = true; // what open answers
};

// The window's elements, each found by its objectName as the window's layout names it.
FormMainWidgets FindElements(const FormMain& window);

// Where a widget lies among its siblings: a higher number lies above a lower one.
int StackIndex(const QWidget* widget);

// Writes a picture file of the given size (left half red, right half green) and returns its path.
QString WritePicture(const QString& folder, const QString& name, int width, int height,
                     const char* format = "PNG");

// The pixels of a surface or picture as RGB32 for comparisons.
QImage Pixels(const QImage& image);
// What a widget shows, as RGB32, and the colour it shows at one of its points.
QImage Shown(QWidget* widget);
Color ShownColor(QWidget* widget, QPoint at);
// A click on a check box's indicator, where a user clicks it however wide the box is laid out.
void ClickCheck(QCheckBox* box);
// One tick of a timer, as its interval running out gives it.
void Tick(QTimer* timer);

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Opens (again) a window; files put into executableFolder() before are seen by start-up.
    void Open();

    FormMain& win() { return *m_window; }
    const FormMainWidgets& w() const { return m_elements; }
    // The state the window works on, which the test gave it.
    Studio& studio() { return *m_studio; }
    QString programFolder() const { return m_programDir.path(); }
    QString executableFolder() const { return m_executableDir.path(); }
    QString scratch() const { return m_scratchDir.path(); }
    // Where the window keeps its choices; a folder of its own, empty at the start of each test.
    QString settingsFile() const
    {
        return m_settingsDir.path() + QStringLiteral("/Transfold/Transfold.conf");
    }

    // A drop of these local files at `at` inside `target`, delivered as Qt delivers a drag: to the
    // nearest widget from the one under the pointer upwards that accepts drops.
    void DropFiles(QWidget* target, const QStringList& paths, QPoint at = QPoint(5, 5));
    void DropMime(QWidget* target, QMimeData* data, QPoint at = QPoint(5, 5));
    // Pointer movement (no button) and a release of the left button over a widget.
    static void MoveOver(QWidget* widget, QPoint at, Qt::MouseButtons buttons = Qt::NoButton);
    static void ReleaseOver(QWidget* widget, QPoint at);
    void ClickDraw();

    RecordingMessages m_messages;
    RecordingProcesses m_processes;
    RecordingDocuments m_documents;
    RecordingDialogs m_dialogs;
    DialogExports m_exports{m_dialogs};
    QString m_exportFolder; // the environment's export folder at the next Open(); empty at first

private:
    QTemporaryDir m_programDir;
    QTemporaryDir m_executableDir;
    QTemporaryDir m_scratchDir;
    QTemporaryDir m_settingsDir;
    std::unique_ptr<Studio> m_studio;
    std::unique_ptr<FormMain> m_window;
    FormMainWidgets m_elements;
};

} // namespace transfold::app::testing
