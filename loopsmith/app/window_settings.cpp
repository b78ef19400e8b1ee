// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/window_settings.h"

#include <optional>

#include <QCheckBox>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/folder_browser.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/rounding.h"

namespace loopsmith {

namespace {

// Positions are kept in twips: 1/1440 inch, 15 per pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

// The last of the save dialog's entries (plain GIF, optimised GIF, WebP), counted from 0.
constexpr int kLastSaveEntry = 2;

// A missing key gives an empty text, so callers need no separate test for it.
QString ReadText(QSettings& settings, const QString& key)
{
    return settings.value(key).toString();
}

// A folder is kept as plain text when its name is UTF-8, else as its bytes, which a text would
// not keep.
QByteArray ReadFolder(QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() == QMetaType::QByteArray) {
        return value.toByteArray();
    }
    return QFile::encodeName(value.toString());
}

QVariant FolderValue(const QByteArray& folder)
{
    const QString text = QFile::decodeName(folder);
    if (QFile::encodeName(text) == folder) {
        return text;
    }
    return folder;
}

std::optional<int> PixelsFromTwips(const QString& text)
{
    // Undoes the scaling of save: "1500" gives 1500 / 15 = 100 pixels. When the rounding yields no
    // value, neither does this function.
    const auto pixels = RoundToInt16(LeadingNumberValue(ToStd(text)) / kTwipsPerPixel);
    if (!pixels) {
        return std::nullopt;
    }
    return *pixels;
}

// A place restored from the settings must leave the window's top-left corner on a screen, so
// that a saved place from a larger or vanished screen still gives a window one can reach.
bool OnSomeScreen(QPoint topLeft)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableVirtualGeometry().contains(topLeft)) {
            return true;
        }
    }
    return false;
}

} // namespace

WindowSettings::WindowSettings(QWidget* window, FolderBrowser& browser, CommonDialog& dialog,
                               QCheckBox* Check2, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_browser(browser),
      m_dialog(dialog),
      m_check2(Check2)
{}

void WindowSettings::load()
{
    QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
    settings.beginGroup(QStringLiteral("open"));
    m_browser.showFolder(ReadFolder(settings, QStringLiteral("dir")));
    if (const auto top = PixelsFromTwips(ReadText(settings, QStringLiteral("top")));
        top && OnSomeScreen(QPoint(m_window->x(), *top))) {
        m_window->move(m_window->x(), *top);
    }
    if (const auto left = PixelsFromTwips(ReadText(settings, QStringLiteral("left")));
        left && OnSomeScreen(QPoint(*left, m_window->y()))) {
        m_window->move(*left, m_window->y());
    }
    loadSize(settings);
    m_dialog.setInitialFolder(ReadText(settings, QStringLiteral("savedir")));
    const auto htm = RoundToInt16(LeadingNumberValue(ToStd(ReadText(settings, QStringLiteral("htm")))));
    if (htm && (*htm == 0 || *htm == 1)) {
        m_check2->setChecked(*htm == 1);
    }
    // the save dialog's entry chosen last: the plain join, an optimised GIF or a WebP
    const QString saveType = ReadText(settings, QStringLiteral("savetype"));
    if (const auto entry = RoundToInt16(LeadingNumberValue(ToStd(saveType)));
        !saveType.isEmpty() && entry && *entry >= 0 && *entry <= kLastSaveEntry) {
        m_dialog.setFilterIndex(*entry);
    }
}

// A size from a larger screen, or below the window's smallest, is brought within both.
void WindowSettings::loadSize(QSettings& settings)
{
    const auto width = PixelsFromTwips(ReadText(settings, QStringLiteral("width")));
    const auto height = PixelsFromTwips(ReadText(settings, QStringLiteral("height")));
    if (width && height) {
        QSize size = QSize(*width, *height).expandedTo(m_window->minimumSize());
        if (const QScreen* screen = m_window->screen(); screen != nullptr) {
            size = size.boundedTo(screen->availableSize().expandedTo(m_window->minimumSize()));
        }
        m_window->resize(size);
    }
    const auto maximized =
        RoundToInt16(LeadingNumberValue(ToStd(ReadText(settings, QStringLiteral("maximized")))));
    if (maximized && *maximized == 1) {
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    }
}

// A maximized window keeps the place and size it comes back to when restored.
void WindowSettings::save()
{
    const bool maximized = m_window->isMaximized();
    const QRect normal = maximized ? m_window->normalGeometry() : m_window->geometry();
    // the window's place counts its frame; its size is its client area
    const QPoint frameOffset = m_window->geometry().topLeft() - m_window->pos();
    const QPoint place = maximized ? normal.topLeft() - frameOffset : m_window->pos();
    QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
    settings.beginGroup(QStringLiteral("open"));
    settings.setValue(QStringLiteral("dir"), FolderValue(m_browser.folder()));
    settings.setValue(QStringLiteral("top"), QString::number(place.y() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("left"), QString::number(place.x() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("width"), QString::number(normal.width() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("height"), QString::number(normal.height() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("maximized"), maximized ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(QStringLiteral("savedir"), m_dialog.fileName());
    settings.setValue(QStringLiteral("htm"),
                      m_check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    settings.setValue(QStringLiteral("savetype"), QString::number(m_dialog.filterIndex()));
    settings.endGroup();
    settings.sync();
}

} // namespace loopsmith
