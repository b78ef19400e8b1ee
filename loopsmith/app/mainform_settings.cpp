// SPDX-License-Identifier: GPL-3.0-or-later
// The five settings kept between runs: application "Loopsmith", section "open".
#include "loopsmith/app/mainform.h"

#include "loopsmith/app/folder_list.h"
#include "loopsmith/app/gif_file_list.h"
#include "loopsmith/app/std_text.h"

#include "loopsmith/core/leading_number.h"
#include "loopsmith/core/rounding.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QScreen>
#include <QSettings>

#include <optional>

namespace loopsmith {

namespace {

// Positions are kept in twips: 1/1440 inch, 15 per pixel at 96 dots per inch.
constexpr int kTwipsPerPixel = 15;

QString ReadText(QSettings& settings, const QString& key)
{
    return settings.value(key).toString();
}

std::optional<int> PixelsFromTwips(const QString& text)
{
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

void mainform::iniload()
{
    QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
    settings.beginGroup(QStringLiteral("open"));
    const QString dir = ReadText(settings, QStringLiteral("dir"));
    Dir1->setPath(dir);
    File1->setFolder(dir);
    if (const auto top = PixelsFromTwips(ReadText(settings, QStringLiteral("top")));
        top && OnSomeScreen(QPoint(x(), *top))) {
        move(x(), *top);
    }
    if (const auto left = PixelsFromTwips(ReadText(settings, QStringLiteral("left")));
        left && OnSomeScreen(QPoint(*left, y()))) {
        move(*left, y());
    }
    Dialog1.setInitialFolder(ReadText(settings, QStringLiteral("savedir")));
    const auto htm = RoundToInt16(LeadingNumberValue(ToStd(ReadText(settings, QStringLiteral("htm")))));
    if (htm && (*htm == 0 || *htm == 1)) {
        Check2->setChecked(*htm == 1);
    }
}

void mainform::inisave()
{
    QSettings settings(QStringLiteral("Loopsmith"), QStringLiteral("Loopsmith"));
    settings.beginGroup(QStringLiteral("open"));
    settings.setValue(QStringLiteral("dir"), File1->folder());
    settings.setValue(QStringLiteral("top"), QString::number(y() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("left"), QString::number(x() * kTwipsPerPixel));
    settings.setValue(QStringLiteral("savedir"), Dialog1.fileName());
    settings.setValue(QStringLiteral("htm"), Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    settings.endGroup();
    settings.sync();
}

} // namespace loopsmith
