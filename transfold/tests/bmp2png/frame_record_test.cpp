// SPDX-License-Identifier: GPL-3.0-or-later
// The files bmp2png makes from the frames of a set join that set's record, so that the next set
// takes them away with it; what it makes from any other bitmap stays.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/bmp2png/gif_convert.h"
#include "transfold/bmp2png/png_convert.h"
#include "transfold/core/frame_files.h"
#include "transfold/tests/bmp2png/bmp_fixtures.h"

namespace {

std::vector<transfold::Picture> Frames(int count)
{
    std::vector<transfold::Picture> frames;
    for (int k = 0; k < count; ++k) {
        QImage image(6, 4, QImage::Format_RGB32);
        image.fill(qRgb(k * 30, 10, 200));
        frames.emplace_back(image);
    }
    return frames;
}

} // namespace

TEST(FrameRecord, FilesMadeFromListedFramesGoWithTheNextSetAndOthersStay)
{
    QTemporaryDir dir;
    ASSERT_TRUE(transfold::SaveFrameFiles(dir.path(), Frames(6)).ok());
    const auto at = [&](const char* name) { return dir.filePath(QString::fromLatin1(name)); };
    // a bitmap of the frames' naming that no set wrote, and a frame changed since its set wrote it
    ASSERT_TRUE(QFile::copy(at("fade06.bmp"), at("fade09.bmp")));
    {
        QFile changed(at("fade03.bmp"));
        ASSERT_TRUE(changed.open(QIODevice::Append));
        changed.write("x");
    }
    for (const char* bmp : {"fade01.bmp", "fade03.bmp", "fade09.bmp"}) {
        const bmp2png::Result<bmp2png::Conversion> converted = bmp2png::ConvertFile(at(bmp), false);
        ASSERT_TRUE(converted.ok()) << converted.message().toStdString();
    }
    const bmp2png::Result<bmp2png::Conversion> gif = bmp2png::ConvertFileToGif(at("fade02.bmp"));
    ASSERT_TRUE(gif.ok()) << gif.message().toStdString();

    const transfold::Result<QStringList> later = transfold::SaveFrameFiles(dir.path(), Frames(4));
    ASSERT_TRUE(later.ok()) << later.message().toStdString();
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              (QStringList{"fade01.bmp", "fade02.bmp", "fade03.bmp", "fade03.png", "fade04.bmp", "fade09.bmp",
                           "fade09.png"}));
    EXPECT_EQ(later.warnings(), QStringList());
}
