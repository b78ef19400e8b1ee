// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/tests/window/window_fixture.h"

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace transfold::app::testing {

int StackIndex(const QWidget* widget)
{
    return static_cast<int>(widget->parentWidget()->children().indexOf(const_cast<QWidget*>(widget)));
}

QString WritePicture(const QString& folder, const QString& name, int width, int height, const char* format)
{
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, width / 2, height, QColor(255, 0, 0));
    painter.fillRect(width / 2, 0, width - width / 2, height, QColor(0, 255, 0));
    painter.end();
    const QString path = QDir(folder).filePath(name);
    EXPECT_TRUE(image.save(path, format)) << path.toStdString();
    return path;
}

QImage Pixels(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(m_programDir.isValid() && m_executableDir.isValid() && m_scratchDir.isValid());
    Open();
}

void WindowTest::TearDown()
{
    m_window.reset();
}

void WindowTest::Open()
{
    m_window.reset();
    WindowEnvironment env;
    env.programFolder = m_programDir.path();
    env.executableFolder = m_executableDir.path();
    env.helpPage = QDir(m_executableDir.path()).filePath(QStringLiteral("transfoldHelp.htm"));
    env.messages = &m_messages;
    env.processes = &m_processes;
    env.documents = &m_documents;
    m_window = std::make_unique<FormMain>(env);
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
    const QPointF pos = target->mapTo(receiver, QPointF(at));
    QDragEnterEvent enter(pos.toPoint(), Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &enter);
    if (!enter.isAccepted()) {
        return;
    }
    QDropEvent drop(pos, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(receiver, &drop);
}

void WindowTest::DropFiles(QWidget* target, const QStringList& paths, QPoint at)
{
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
    QMouseEvent move(QEvent::MouseMove, QPointF(at), widget->mapToGlobal(QPointF(at)), Qt::NoButton, buttons,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void WindowTest::ReleaseOver(QWidget* widget, QPoint at)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), widget->mapToGlobal(QPointF(at)),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void WindowTest::ClickDraw()
{
    QTest::mouseClick(w().Command1, Qt::LeftButton);
}

} // namespace transfold::app::testing
