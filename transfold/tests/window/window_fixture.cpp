// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/window/window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include "transfold/app/form_main_layout.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"

namespace transfold::app::testing {

namespace {

// Opens the window on temporary folders with recording services and acts on it as a user would,
// through synthetic clicks, pointer events and drops. Open() builds a Studio and a window that
// works on it, then FindElements fills the pointers that tests reach through w(). Those pointers
// belong to the current window and are replaced at each Open(). The folders and the recorded
// messages, starts and answers last for the whole test, so a second window sees what the first one
// left.
template <typename T>
void Find(const FormMain& window, T*& element, const QString& name)
{
    element = window.findChild<T*>(name);
    EXPECT_NE(element, nullptr) << name.toStdString();
}

// Fills an array of elements, asking ElementName for the object name of each index. The array's
// size in FormMainWidgets sets how many must exist, and each missing one is reported by its own
// name.
template <typename T, std::size_t N>
void Find(const FormMain& window, std::array<T*, N>& elements, const char* name)
{
    for (std::size_t k = 0; k < N; ++k) {
        Find(window, elements[k], ElementName(name, static_cast<int>(k)));
    }
}

template <typename T>
void Find(const FormMain& window, T*& element, const char* name)
{
    // The conversion to QString selects the first overload, so this does not call itself.
    Find(window, element, QString::fromLatin1(name));
}

} // namespace

FormMainWidgets FindElements(const FormMain& window)
{
    // A missing element is a non-fatal failure that leaves its pointer null, and the search goes
    // on, so one run names all that are missing. A member added to FormMainWidgets needs a line
    // here, or tests find it unset.
    FormMainWidgets w;
    Find(window, w.inner, "inner");
    Find(window, w.ColorBar, "ColorBar");
    Find(window, w.Command5, "Command5");
    Find(window, w.Frame4, "Frame4");
    Find(window, w.PreView, "PreView");
    Find(window, w.Timer1, "Timer1");
    Find(window, w.Command4, "Command4");
    Find(window, w.Command3, "Command3");
    Find(window, w.Command2, "Command2");
    Find(window, w.Combo1, "Combo1");
    Find(window, w.Command1, "Command1");
    Find(window, w.DropPic, "DropPic");
    Find(window, w.picMode, "picMode");
    Find(window, w.Frame2, "Frame2");
    Find(window, w.Text1, "Text1");
    Find(window, w.Check2, "Check2");
    Find(window, w.Check1, "Check1");
    Find(window, w.FontLabel, "FontLabel");
    Find(window, w.Bcolor, "Bcolor");
    Find(window, w.ColorText, "ColorText");
    Find(window, w.HScroll1, "HScroll1");
    Find(window, w.Frame1, "Frame1");
    Find(window, w.Framepic, "Framepic");
    Find(window, w.AniImage, "AniImage");
    Find(window, w.Label4, "Label4");
    Find(window, w.FontList, "FontList");
    Find(window, w.Picture1, "Picture1");
    Find(window, w.PicV, "PicV");
    Find(window, w.Master, "Master");
    Find(window, w.Label5, "Label5");
    Find(window, w.Line3, "Line3");
    Find(window, w.Label3, "Label3");
    Find(window, w.Label2, "Label2");
    Find(window, w.Label1, "Label1");
    Find(window, w.Line2, "Line2");
    Find(window, w.Line1, "Line1");
    Find(window, w.Wlabel, "Wlabel");
    Find(window, w.actionDraw, "actionDraw");
    Find(window, w.actionPreview, "actionPreview");
    Find(window, w.actionSave, "actionSave");
    Find(window, w.actionConvert, "actionConvert");
    Find(window, w.mnfile, "mnfile");
    Find(window, w.mnopen, "mnopen");
    Find(window, w.mnsaveto, "mnsaveto");
    Find(window, w.mnframesfolder, "mnframesfolder");
    Find(window, w.mnexport, "mnexport");
    Find(window, w.mnafresh, "mnafresh");
    Find(window, w.mnend, "mnend");
    Find(window, w.mnpicture, "mnpicture");
    Find(window, w.mnfit, "mnfit");
    Find(window, w.mnh, "mnh");
    Find(window, w.mnhelp, "mnhelp");
    Find(window, w.mnabout, "mnabout");
    return w;
}

std::optional<ExportChoices> DialogExports::chooseExport(const ExportChoices& start, int maxstep)
{
    started.append(start);
    ExportDialog dialog(start, maxstep, m_files);
    dialog.show();
    bool accept = false;
    if (fill) {
        accept = fill(dialog);
    } else {
        // The answer is looked at before the click on Browse, because the click makes the file
        // dialog take it off the queue. With one queued name, accept becomes true and the queue is
        // then empty; read afterwards, it would be false. An empty answer is used up as well, but
        // leads to Cancel.
        accept = !m_files.answers.isEmpty() && !m_files.answers.first().isEmpty();
        QTest::mouseClick(dialog.findChild<QPushButton*>("exportNameBrowse"), Qt::LeftButton);
    }
    auto* buttons = dialog.findChild<QDialogButtonBox*>("exportButtons");
    QTest::mouseClick(buttons->button(accept ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel),
                      Qt::LeftButton);
    // Clicking OK is not enough. If the dialog does not accept its contents, the result is not
    // Accepted and the caller gets nothing, as after Cancel.
    if (dialog.result() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.choices();
}

int StackIndex(const QWidget* widget)
{
    // Qt keeps children in stacking order, the topmost last. The list also holds children that are
    // not widgets, so the numbers serve only to compare siblings. The widget must have a parent.
    return static_cast<int>(widget->parentWidget()->children().indexOf(const_cast<QWidget*>(widget)));
}

QString WritePicture(const QString& folder, const QString& name, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    // The right part takes what the division leaves over, so an odd width is still covered: 5
    // gives 2 red columns and 3 green ones. A new QImage is not cleared, so no pixel may be left
    // out.
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 255, 0));
    painter.end();
    const QString path = QDir(folder).filePath(name);
    // The format passed in decides the encoding, whatever the extension says, and tests use this
    // to write files whose name and content differ. A failed save is reported, but the path is
    // still returned.
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QImage Pixels(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

QImage Shown(QWidget* widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

Color ShownColor(QWidget* widget, QPoint at)
{
    const QRgb c = Shown(widget).pixel(at);
    // Color holds red in the lowest byte and blue in the third, the reverse of QRgb. Pure red
    // gives 255 and pure blue gives 255 * 65536 = 16711680.
    return static_cast<Color>(qRed(c)) | (static_cast<Color>(qGreen(c)) << 8) |
           (static_cast<Color>(qBlue(c)) << 16);
}

void ClickCheck(QCheckBox* box)
{
    // The point lies half the height in from the left edge, (10, 10) for a box 20 high. The
    // default click at the centre could fall to the right of the text in a wide box and do
    // nothing.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->height() / 2, box->height() / 2));
}

void Tick(QTimer* timer)
{
    // The signal is invoked by name, since QTimer lets no one else emit it. The direct connection
    // runs the slots before Tick returns, and this happens even if the timer is not running.
    ASSERT_TRUE(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(m_programDir.isValid() && m_executableDir.isValid() && m_scratchDir.isValid() &&
                m_settingsDir.isValid());
    Open();
}

void WindowTest::TearDown()
{
    // The window works on the studio by reference, so it has to go first.
    m_window.reset();
    m_studio.reset();
}

void WindowTest::Open()
{
    m_elements = {};
    // The old window goes before the assignment below destroys the studio it refers to. The
    // element pointers were cleared before that, so none is left pointing into it.
    m_window.reset();
    m_studio = std::make_unique<Studio>();
    WindowEnvironment env;
    env.programFolder = m_programDir.path();
    env.executableFolder = m_executableDir.path();
    // Read only here, so a test that sets m_exportFolder must call Open() afterwards for it to
    // take effect.
    env.exportFolder = m_exportFolder;
    env.helpPage = QDir(m_executableDir.path()).filePath(QStringLiteral("transfoldHelp.htm"));
    env.settingsFile = settingsFile();
    env.messages = &m_messages;
    env.processes = &m_processes;
    env.documents = &m_documents;
    env.dialogs = &m_dialogs;
    env.exportDialogs = &m_exports;
    m_window = std::make_unique<FormMain>(*m_studio, env);
    m_elements = FindElements(*m_window);
    m_window->showInPlace();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
}

void WindowTest::DropMime(QWidget* target, QMimeData* data, QPoint at)
{
    QWidget* receiver = target;
    while (receiver != nullptr && !receiver->acceptDrops()) {
        receiver = receiver->parentWidget();
    }
    ASSERT_NE(receiver, nullptr);
    // The event's position is in the receiver's coordinates, which differ from the target's when
    // an ancestor takes the drop.
    const QPointF pos = target->mapTo(receiver, QPointF(at));
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    // Qt sends no drop to a widget that refused the drag, so none is sent here. This is not a test
    // failure: a test for a refused drop checks that nothing changed.
    if (!enter.isAccepted()) {
        return;
    }
    QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
}

void WindowTest::DropFiles(QWidget* target, const QStringList& paths, QPoint at)
{
    // The data can live on the stack because sendEvent returns only after the event has been
    // handled.
    QMimeData data;
    QList<QUrl> urls;
    for (const QString& path : paths) {
        urls << QUrl::fromLocalFile(path);
    }
    data.setUrls(urls);
    DropMime(target, &data, at);
}

void WindowTest::MoveOver(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
{
    // The event goes straight to the widget, whatever lies above it. A move is caused by no
    // button, so any held ones are given in buttons alone.
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void WindowTest::ReleaseOver(QWidget* widget, QPoint at)
{
    // The left button is the one that changed, and none remains held. No press is sent before it.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void WindowTest::ClickDraw()
{
    QTest::mouseClick(w().Command1, Qt::LeftButton);
}

} // namespace transfold::app::testing
