// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the preview window shows, read from its named elements as a person reads them, and its
// buttons pressed as a person presses them: for the tests and the preview benchmark.
#include <array>

#include <QColor>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include "loopsmith/app/preview_window.h"

namespace loopsmith::test {

// The preview page's six backgrounds, row by row, left cell first: white, black, grey, red,
// green, blue.
inline const std::array<QColor, 6> kPreviewBackgrounds = {QColor(0xFF, 0xFF, 0xFF), QColor(0x00, 0x00, 0x00),
                                                          QColor(0x80, 0x80, 0x80), QColor(0xFF, 0x00, 0x00),
                                                          QColor(0x00, 0xFF, 0x00), QColor(0x00, 0x00, 0xFF)};

// Where cell `index` (0 ... 5) of the preview's cells lies in `cells`: the cells split the
// widget two across and three down, row by row, left cell first.
inline QRect PreviewCellRect(const QWidget& cells, int index)
{
    const int width = cells.width() / 2;
    const int height = cells.height() / 3;
    return {(index % 2) * width, (index / 2) * height, width, height};
}

inline QLabel* PreviewLabel(const PreviewWindow& preview, const char* name)
{
    return preview.findChild<QLabel*>(QLatin1String(name));
}

inline QPushButton* PreviewButton(const PreviewWindow& preview, const char* name)
{
    return preview.findChild<QPushButton*>(QLatin1String(name));
}

// The numbers of "Frame 3 of 12, 0.50 s": `which` 1 the frame shown, 2 the count; 0 without one.
inline int PreviewPositionNumber(const PreviewWindow& preview, int which)
{
    static const QRegularExpression kPosition(QStringLiteral("^Frame (\\d+) of (\\d+)"));
    const QRegularExpressionMatch match = kPosition.match(PreviewLabel(preview, "PreviewPosition")->text());
    return match.hasMatch() ? match.captured(which).toInt() : 0;
}

// How many frames the animation shown has; 0 when there is none.
inline int PreviewFrameCount(const PreviewWindow& preview)
{
    return PreviewPositionNumber(preview, 2);
}

// The frame shown (or being made ready), counted from 0; -1 when there is none.
inline int PreviewCurrentFrame(const PreviewWindow& preview)
{
    return PreviewPositionNumber(preview, 1) - 1;
}

// The play button offers to pause while the animation plays.
inline bool PreviewPlaying(const PreviewWindow& preview)
{
    return PreviewButton(preview, "PreviewPlay")->text() == QStringLiteral("Pause");
}

// What the window says instead of, or beside, the animation.
inline QString PreviewMessage(const PreviewWindow& preview)
{
    return PreviewLabel(preview, "PreviewMessage")->text();
}

inline void PressPreview(PreviewWindow& preview, const char* button)
{
    QTest::mouseClick(PreviewButton(preview, button), Qt::LeftButton);
}

inline void PreviewPause(PreviewWindow& preview)
{
    if (PreviewPlaying(preview)) {
        PressPreview(preview, "PreviewPlay");
    }
}

inline void PreviewPlay(PreviewWindow& preview)
{
    if (!PreviewPlaying(preview)) {
        PressPreview(preview, "PreviewPlay");
    }
}

inline void PreviewStepForward(PreviewWindow& preview)
{
    PressPreview(preview, "PreviewForward");
}

inline void PreviewStepBack(PreviewWindow& preview)
{
    PressPreview(preview, "PreviewBack");
}

} // namespace loopsmith::test
