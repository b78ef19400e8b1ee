// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/tests/window/window_test_support.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSettings>
#include <QTest>
#include <QToolBar>
#include <QUrl>

#include "loopsmith/app/delay_list.h"
#include "loopsmith/app/drive_list.h"
#include "loopsmith/app/drop_list.h"
#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/frame_row_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/status_clock.h"

namespace loopsmith::test {

// Drives a real main window from tests and reads back what it shows. The fixture builds each
// window over two temporary folders and hands it fake dialogs, which record every request and take
// their answers from queues that the test fills beforehand. Shown looks up the window's elements
// by object name, and the free functions act on those elements with synthetic mouse events or read
// their models and painted pixels. Answers must be queued before the action that opens a dialog,
// or at the latest in whileShown for the file dialogs.
void WriteBytes(const QString& path, const Bytes& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A file that cannot be opened gives empty bytes, the same result as an empty file.
Bytes ReadBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray data = file.readAll();
    return Bytes(data.begin(), data.end());
}

std::optional<QStringList> FakeDialogs::openFiles(QWidget* parent, const FileDialogRequest& request)
{
    openRequests.push_back(request);
    // The hook runs after the request is recorded and before the queue is looked at, so it can
    // inspect the request or still add the answer.
    if (whileShown) {
        whileShown(parent);
    }
    if (openAnswers.empty()) {
        ADD_FAILURE() << "open dialog shown without an answer";
        return std::nullopt;
    }
    const QStringList answer = openAnswers.front();
    openAnswers.pop_front();
    // An empty list counts as Cancel too; the test for it comes first because first() must not be
    // called on an empty list.
    if (answer.isEmpty() || answer.first().isNull()) {
        return std::nullopt;
    }
    return answer;
}

std::optional<FileChoice> FakeDialogs::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    saveRequests.push_back(request);
    if (whileShown) {
        whileShown(parent);
    }
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "save dialog shown without an answer";
        return std::nullopt;
    }
    const QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    int filter = request.filterIndex;
    // The filter answer is taken even when the save answer turns out to be Cancel, so a test that
    // queues both must queue one for the cancelled dialog as well.
    if (!saveFilterAnswers.empty()) {
        filter = saveFilterAnswers.front();
        saveFilterAnswers.pop_front();
    }
    if (answer.isNull()) {
        return std::nullopt;
    }
    return FileChoice{answer, filter};
}

void FakeDialogs::message(QWidget*, const QString& text)
{
    messages << text;
}

bool FakeDialogs::confirm(QWidget*, const QString& text)
{
    confirmations << text;
    if (confirmAnswers.empty()) {
        ADD_FAILURE() << "question shown without an answer: " << text.toStdString();
        return false;
    }
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

void FakeDialogs::report(QWidget*, const MessageReport& report)
{
    reports.push_back(report);
    messages << (report.details.isEmpty() ? report.text
                                          : report.text + QStringLiteral("\n\n") + report.details);
}

CloseChoice FakeDialogs::askBeforeClosing(QWidget*, const QString& text)
{
    closeQuestions << text;
    if (closeAnswers.empty()) {
        ADD_FAILURE() << "asked before closing without an answer: " << text.toStdString();
        return CloseChoice::Cancel;
    }
    const CloseChoice answer = closeAnswers.front();
    closeAnswers.pop_front();
    return answer;
}

namespace {

template <class Element>
Element* Named(const mainform& window, const char* name)
{
    // findChild matches the class as well as the name, so an element of another type counts as
    // missing. The failure does not stop the test, and the null pointer is passed on.
    auto* element = window.findChild<Element*>(QString::fromLatin1(name));
    EXPECT_NE(element, nullptr) << name;
    return element;
}

} // namespace

// The lookups happen once, here. The pointers own nothing and are valid only while the fixture
// keeps the window, which is until TearDown.
Shown::Shown(mainform& form)
    : window(&form),
      Toolbar1(Named<QToolBar>(form, "Toolbar1")),
      Drive1(Named<DriveList>(form, "Drive1")),
      Dir1(Named<FolderList>(form, "Dir1")),
      File1(Named<GifFileList>(form, "File1")),
      ListTime(Named<DelayList>(form, "ListTime")),
      List2(Named<DropList>(form, "List2")),
      List1(Named<FrameRowList>(form, "List1")),
      Frame1(Named<QGroupBox>(form, "Frame1")),
      Frame2(Named<QGroupBox>(form, "Frame2")),
      Frame3(Named<QGroupBox>(form, "Frame3")),
      Check1(Named<QCheckBox>(form, "Check1")),
      Check2(Named<QCheckBox>(form, "Check2")),
      Option1(Named<QRadioButton>(form, "Option1")),
      Option2(Named<QRadioButton>(form, "Option2")),
      Text2(Named<QLineEdit>(form, "Text2")),
      Text3(Named<QLineEdit>(form, "Text3")),
      Label1(Named<QLabel>(form, "Label1")),
      StatusBar1(Named<StatusClock>(form, "StatusBar1")),
      Command1(Named<QPushButton>(form, "Command1")),
      Dialog1(Named<CommonDialog>(form, "Dialog1"))
{}

void WindowTest::SetUp()
{
    ASSERT_TRUE(m_program.isValid());
    ASSERT_TRUE(m_work.isValid());
    // Stored settings outlive the process, so they are cleared to keep the values of an earlier
    // test out of this one.
    QSettings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith")).clear();
    m_currentBefore = QDir::currentPath();
    QDir::setCurrent(m_work.path());
}

void WindowTest::TearDown()
{
    // The windows go first, while their folders still exist and the work folder is still current.
    // The current folder is then moved back before the fixture's destruction removes the temporary
    // ones.
    m_windows.clear();
    QDir::setCurrent(m_currentBefore);
}

Shown WindowTest::openWindow(const QStringList& startFiles)
{
    QList<QByteArray> names;
    for (const QString& file : startFiles) {
        names << QFile::encodeName(file);
    }
    return openWindowWith(names);
}

Shown WindowTest::openWindowWith(const QList<QByteArray>& startFiles)
{
    ProgramPlaces places{m_program.path(), QString()};
    // All windows of one test share the same fake dialogs and shell, so their requests and answers
    // run through the same queues. The newest window is at the back, where window() finds it.
    m_windows.push_back(std::make_unique<mainform>(places, m_dialogs, m_shell, startFiles));
    mainform& form = *m_windows.back();
    form.show();
    form.activateWindow();
    // Keyboard focus works only in an active window, so key presses sent before this point could
    // miss their element.
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    return Shown(form);
}

// Gives the window opened last, and opens one without start files if there is none yet.
Shown WindowTest::window()
{
    if (m_windows.empty()) {
        return openWindow();
    }
    return Shown(*m_windows.back());
}

QString WindowTest::programFile(const QString& name) const
{
    return QDir(m_program.path()).filePath(name);
}

QString WindowTest::workFile(const QString& name, const Bytes& bytes)
{
    const QString path = QDir(m_work.path()).filePath(name);
    WriteBytes(path, bytes);
    return path;
}

void WindowTest::addFromFileList(const QString& name)
{
    GifFileList* files = window().File1;
    // Setting the folder it already shows makes the list pick up files written since it was last
    // read.
    files->setFolder(files->folder());
    const int row = RowOf(files, name);
    ASSERT_GE(row, 0) << name.toStdString();
    DoubleClickRow(files, row);
}

void WindowTest::dropFiles(const QStringList& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << (path.contains(QLatin1String("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    }
    data.setUrls(urls);
    dropData(data);
}

void WindowTest::dropNative(const QList<QByteArray>& paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QByteArray& path : paths) {
        // Slashes stay as they are and other special bytes are escaped, so a name with the byte
        // 0xFF travels as %FF. Going through QString instead would lose bytes that are not valid
        // text.
        urls << QUrl::fromEncoded("file://" + path.toPercentEncoding("/"));
    }
    data.setUrls(urls);
    dropData(data);
}

// Both events go to the viewport, which is where an item view receives drags, and the enter comes
// before the drop as in a real drag. sendEvent returns only after handling, so the caller's local
// data lives long enough.
void WindowTest::dropData(const QMimeData& data)
{
    QWidget* target = window().List2->viewport();
    const QPointF place(10, 10);
    QDragEnterEvent enter(place.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &enter);
    QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &drop);
}

QLabel* Panel(const Shown& form, const char* name)
{
    auto* panel = form.StatusBar1->findChild<QLabel*>(QString::fromLatin1(name));
    EXPECT_NE(panel, nullptr) << name;
    return panel;
}

QAction* Action(const mainform& window, const char* name)
{
    auto* action = window.findChild<QAction*>(QString::fromLatin1(name));
    EXPECT_NE(action, nullptr) << name;
    return action;
}

void Trigger(const mainform& window, const char* name)
{
    // Action has already recorded the failure for a missing name; this test only avoids a null
    // call.
    if (QAction* action = Action(window, name)) {
        action->trigger();
    }
}

void ClickRow(QAbstractItemView* list, int row, Qt::KeyboardModifiers modifiers)
{
    const QRect place = RowRect(list, row);
    // A row past the end has no valid index and so an empty rectangle, which stops the click here.
    // The list is not scrolled, so the row must already be in view.
    ASSERT_TRUE(place.isValid()) << "row " << row;
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, place.center());
}

void DoubleClickRow(QAbstractItemView* list, int row)
{
    const QRect place = RowRect(list, row);
    ASSERT_TRUE(place.isValid()) << "row " << row;
    // the platform delivers the first click of a double-click as a click of its own
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, place.center());
}

int Count(const QAbstractItemView* list)
{
    return list->model()->rowCount();
}

QString RowText(const QAbstractItemView* list, int row)
{
    int role = Qt::DisplayRole;
    // The role is chosen by object name, so a list renamed in the layout would fall back to its
    // display text.
    if (list->objectName() == QLatin1String("List1")) {
        role = FrameModel::FullPathRole;
    } else if (list->objectName() == QLatin1String("ListTime")) {
        role = FrameModel::DelayRole;
    }
    return list->model()->index(row, 0).data(role).toString();
}

QStringList RowTexts(const QAbstractItemView* list)
{
    QStringList texts;
    for (int row = 0; row < Count(list); ++row) {
        texts << RowText(list, row);
    }
    return texts;
}

int RowOf(const QAbstractItemView* list, const QString& text)
{
    // The match is exact and case-sensitive, and with duplicate texts the first row wins.
    const int row = static_cast<int>(RowTexts(list).indexOf(text));
    EXPECT_GE(row, 0) << text.toStdString();
    return row;
}

QRect RowRect(const QAbstractItemView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

int CurrentRow(const QAbstractItemView* list)
{
    return list->currentIndex().isValid() ? list->currentIndex().row() : -1;
}

QList<int> SelectedRows(const QAbstractItemView* list)
{
    QList<int> rows;
    for (int row = 0; row < Count(list); ++row) {
        const bool single = list->selectionMode() == QAbstractItemView::SingleSelection;
        // With rows 0 and 2 marked in the selection model and row 2 current, a single-selection
        // list gives only 2, while other lists give both.
        if (list->selectionModel()->isSelected(list->model()->index(row, 0)) &&
            (!single || row == CurrentRow(list))) {
            rows << row;
        }
    }
    return rows;
}

void SetDelayText(const Shown& form, int row, const QString& text)
{
    auto* frames = qobject_cast<FrameModel*>(form.ListTime->model());
    ASSERT_NE(frames, nullptr);
    // Writes to the model behind ListTime, passing by the window's own entry field.
    frames->setDelays({row}, text);
}

} // namespace loopsmith::test

namespace loopsmith::test {

namespace {

// The rows of `list` whose place in `image` (the list's viewport at `origin`) is mostly the
// highlight colour.
QList<int> HighlightedRowsIn(const QAbstractItemView* list, const QImage& image, QPoint origin)
{
    const QRgb highlight = list->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    QList<int> rows;
    for (int row = 0; row < Count(list); ++row) {
        // Clipping to the viewport leaves out rows scrolled away and judges a partly visible row
        // by its visible part alone.
        const QRect place = RowRect(list, row).intersected(list->viewport()->rect());
        if (place.isEmpty()) {
            continue;
        }
        int lit = 0;
        for (int y = place.top(); y <= place.bottom(); ++y) {
            for (int x = place.left(); x <= place.right(); ++x) {
                lit += image.pixel(origin + QPoint(x, y)) == highlight ? 1 : 0;
            }
        }
        // Text and focus marks cover some of the highlight, so more than half is enough: a 100 x
        // 20 row needs at least 1001 of its 2000 pixels.
        if (2 * lit > place.width() * place.height()) {
            rows << row;
        }
    }
    return rows;
}

} // namespace

QList<int> ShownHighlightedRows(const QAbstractItemView* list)
{
    // the repaints that changes asked for, and their showing, are posted events
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
    }
    QWidget* window = list->window();
    const QImage shown = window->screen()->grabWindow(window->winId()).toImage();
    // The picture covers the whole window, so the viewport's origin is taken relative to the
    // window.
    return HighlightedRowsIn(list, shown, list->viewport()->mapTo(window, QPoint(0, 0)));
}

QList<int> GrabbedHighlightedRows(QAbstractItemView* list)
{
    // grab() paints the list anew, frame included, so the origin here is relative to the list.
    // Comparing this with ShownHighlightedRows can reveal a repaint that was never asked for.
    const QImage painted = list->grab().toImage();
    return HighlightedRowsIn(list, painted, list->viewport()->mapTo(list, QPoint(0, 0)));
}

} // namespace loopsmith::test
