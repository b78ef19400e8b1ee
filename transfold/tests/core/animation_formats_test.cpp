// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_formats.h"

#include <QImage>

#include <gtest/gtest.h>

#include "transfold/core/animation_export.h"

using namespace transfold;

namespace {

std::vector<Picture> TwoFrames()
{
    QImage a(6, 4, QImage::Format_RGB32);
    a.fill(qRgb(200, 10, 10));
    QImage b = a.copy();
    b.setPixel(3, 2, qRgb(0, 0, 255));
    return {Picture(a), Picture(b)};
}

} // namespace

// The texts the window's dialog and messages and the command line show are made of the rows.
TEST(AnimationFormats, DialogFilterAndMessagesListEveryRow)
{
    EXPECT_EQ(AnimationDialogFilter(QStringLiteral("Animations")),
              QStringLiteral("Animations (*.gif *.webp);;GIF (*.gif);;WebP (*.webp)"));
    EXPECT_EQ(AnimationEndingsText(), QStringLiteral(".gif or .webp"));
    EXPECT_EQ(AnimationNamesText(), QStringLiteral("GIF or WebP"));
    EXPECT_EQ(QualityFormatNamesText(true), QStringLiteral("WebP"));
    EXPECT_EQ(QualityFormatNamesText(false), QStringLiteral("GIF"));
    EXPECT_EQ(DefaultAnimationName(QStringLiteral("transfold")), QStringLiteral("transfold.gif"));
}

// Every row is found by its own endings in any letter case, and its encoder makes the file that
// EncodeAnimation makes in that format, with the format's signature.
TEST(AnimationFormats, EachRowsEncoderMakesItsOwnFormat)
{
    const std::vector<Picture> frames = TwoFrames();
    for (const AnimationFormatRow& row : AnimationFormats()) {
        SCOPED_TRACE(row.name.toStdString());
        for (const QString& ending : row.endings) {
            EXPECT_EQ(FindAnimationFormat(QStringLiteral("dir/name") + ending.toUpper()), &row);
            EXPECT_EQ(AnimationFormatFor(QStringLiteral("name") + ending), row.format);
        }
        EXPECT_EQ(&AnimationFormatOf(row.format), &row);
        const std::unique_ptr<AnimationEncoder> encoder = row.makeEncoder(2, {});
        for (const Picture& frame : frames) {
            ASSERT_TRUE(encoder->add(frame).ok());
        }
        const Result<QByteArray> made = encoder->finish();
        ASSERT_TRUE(made.ok()) << made.message().toStdString();
        const Result<QByteArray> expected = EncodeAnimation(frames, row.format, {});
        ASSERT_TRUE(expected.ok());
        EXPECT_EQ(made.value(), expected.value());
        const QByteArray& bytes = made.value();
        if (row.format == AnimationFormat::Gif) {
            EXPECT_TRUE(bytes.startsWith("GIF89a"));
        } else {
            EXPECT_TRUE(bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP");
        }
    }
    EXPECT_EQ(FindAnimationFormat(QStringLiteral("name.png")), nullptr);
    EXPECT_EQ(FindAnimationFormat(QString()), nullptr);
}

// An encoder that was given fewer pictures than it was made for, or an empty one, makes nothing.
TEST(AnimationFormats, AnEncoderRefusesAnEmptyOrMissingPicture)
{
    for (const AnimationFormatRow& row : AnimationFormats()) {
        SCOPED_TRACE(row.name.toStdString());
        const std::unique_ptr<AnimationEncoder> shortOne = row.makeEncoder(2, {});
        ASSERT_TRUE(shortOne->add(TwoFrames().front()).ok());
        EXPECT_EQ(shortOne->finish().code(), StatusCode::NothingToSave);
        const std::unique_ptr<AnimationEncoder> empty = row.makeEncoder(1, {});
        EXPECT_EQ(empty->add(Picture()).code(), StatusCode::NothingToSave);
        EXPECT_EQ(empty->finish().code(), StatusCode::NothingToSave);
    }
}
