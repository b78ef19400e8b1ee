// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window tests share: one-pixel GIF fixtures, dialogs and a desktop the tests answer,
// and a fixture that opens the real window over temporary folders.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/mainform.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/tests/core/gif_builder.h"

class QCheckBox;
class QMimeData;
class QGroupBox;
class QLabel;
class QLineEdit;
class QAbstractItemView;
class QAction;
class QPushButton;
class QRadioButton;
class QToolBar;

inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace loopsmith {
class DelayList;
class DriveList;
class DropList;
class FolderList;
class FrameRowList;
class GifFileList;
class StatusClock;
} // namespace loopsmith

namespace loopsmith::test {

// The two colours, black and white, of every window-test GIF.
inline const std::vector<Rgb> kTwoColors = {{0, 0, 0}, {255, 255, 255}};

// A 1 x 1 GIF of colour 0 over kTwoColors, with a graphic control extension carrying
// `transparentIndex` when one is given.
inline Bytes OnePixelGif(std::optional<std::uint8_t> transparentIndex = std::nullopt)
{
    return PlainGif(kTwoColors, transparentIndex, {0}, 1, 1);
}

void WriteBytes(const QString& path, const Bytes& bytes);
Bytes ReadBytes(const QString& path);

class FakeDialogs final : public DialogHost {
public:
    std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void message(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    // Kept in `reports`, and its text (then a blank line and its details) in `messages`.
    void report(QWidget* parent, const MessageReport& report) override;
    CloseChoice askBeforeClosing(QWidget* parent, const QString& text) override;

    // Answers, taken in order; a null text (first) is Cancel. A dialog shown with no answer left
    // is a test failure, answered with Cancel.
    std::deque<QStringList> openAnswers;
    std::deque<QString> saveAnswers;
    // The filter entries chosen with the save answers, in order; without one, the entry shown.
    std::deque<int> saveFilterAnswers;
    std::deque<bool> confirmAnswers;
    std::deque<CloseChoice> closeAnswers;
    // Runs while the open or the save dialog is shown, before it answers; `parent` is the
    // window that the dialog belongs to.
    std::function<void(QWidget* parent)> whileShown;

    std::vector<FileDialogRequest> openRequests;
    std::vector<FileDialogRequest> saveRequests;
    QStringList messages;
    QStringList confirmations;
    std::vector<MessageReport> reports;
    QStringList closeQuestions;
};

class FakeShell final : public ShellServices {
public:
    void openDocument(const QString& path) override { opened << path; }
    void beep() override { ++beeps; }

    QStringList opened;
    int beeps = 0;
};

// A window under test and its elements, found by their object names as the window's layout
// names them; `->` reaches the window's own operations.
struct Shown {
    explicit Shown(mainform& window);

    mainform* operator->() const { return window; }
    mainform& operator*() const { return *window; }
    operator mainform&() const { return *window; }

    mainform* window;
    QToolBar* Toolbar1;
    DriveList* Drive1;
    FolderList* Dir1;
    GifFileList* File1;
    DelayList* ListTime;
    DropList* List2;
    FrameRowList* List1;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLabel* Label1;
    StatusClock* StatusBar1;
    QPushButton* Command1;
    CommonDialog* Dialog1;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens a new window (closing none), shown and active, as the program's start does with
    // `startFiles` as its arguments.
    Shown openWindow(const QStringList& startFiles = {});
    // The same with names given as their bytes, as a command line gives them.
    Shown openWindowWith(const QList<QByteArray>& startFiles);
    Shown window();

    QString programFolder() const { return m_program.path(); }
    QString workFolder() const { return m_work.path(); }
    QString programFile(const QString& name) const;
    // Writes a file into the work folder (the folder current at start) and returns its path.
    QString workFile(const QString& name, const Bytes& bytes);

    // Selects `name` in File1 (re-read first) and double-clicks it.
    void addFromFileList(const QString& name);
    // Drops the given local files onto List2; a text with "://" is dropped as that URL.
    void dropFiles(const QStringList& paths);
    // Drops local files named by their bytes, as a file manager's URLs carry them.
    void dropNative(const QList<QByteArray>& paths);

    FakeDialogs m_dialogs;
    FakeShell m_shell;

private:
    void dropData(const QMimeData& data);

    QTemporaryDir m_program;
    QTemporaryDir m_work;
    QString m_currentBefore;
    std::vector<std::unique_ptr<mainform>> m_windows;
};

// The panel of StatusBar1 named `name` ("StatusBar1Date", "StatusBar1Time", "StatusBar1Note").
QLabel* Panel(const Shown& form, const char* name);

// The window's action named `name` ("actionMake", …); null (a test failure) when there is none.
QAction* Action(const mainform& window, const char* name);
// Runs the window's command named `name`, as its button, menu entry or key does.
void Trigger(const mainform& window, const char* name);

// Mouse clicks on the rows of a list, as the user gives them.
void ClickRow(QAbstractItemView* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
void DoubleClickRow(QAbstractItemView* list, int row);
// The number of rows a list shows.
int Count(const QAbstractItemView* list);
// The text that row `row` of a list shows: List1 the full path, ListTime the delay text, any
// other list its display text.
QString RowText(const QAbstractItemView* list, int row);
QStringList RowTexts(const QAbstractItemView* list);
// The row of `list` that shows `text`; -1 (a test failure) when none does.
int RowOf(const QAbstractItemView* list, const QString& text);
// The place of row `row` in the list's viewport.
QRect RowRect(const QAbstractItemView* list, int row);
// The row holding the list's focus mark; -1 for none.
int CurrentRow(const QAbstractItemView* list);
// The rows a list shows selected: for a list of single selection (List1, List2), the current
// row when it is selected.
QList<int> SelectedRows(const QAbstractItemView* list);
// Puts `text` into the delay of frame row `row` directly, as the window itself never does.
void SetDelayText(const Shown& form, int row, const QString& text);
// The rows of `list` that the screen shows highlighted: read from what the window last painted
// and showed (its backing store), after the pending repaints have run, not from a fresh paint.
QList<int> ShownHighlightedRows(const QAbstractItemView* list);
// The rows that a fresh paint of `list` (its grab()) shows highlighted.
QList<int> GrabbedHighlightedRows(QAbstractItemView* list);

} // namespace loopsmith::test
