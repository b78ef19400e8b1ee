// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/bmp2png/gif_convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/tests/bmp2png/bmp_fixtures.h"
#include "transfold/tests/core/animation_decoding.h"

using namespace bmp2png;

namespace {

// A smooth picture with grain, as a photo is: thousands of colours.
QImage PhotoLike()
{
    QImage image(120, 90, QImage::Format_RGB32);
    // The fixed seed gives the same picture on each call and each run, which the quality threshold
    // and the comparison of bytes below depend on.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Gives -4 to 4, enough to break up the smooth ramps without hiding them.
            const auto grain = [&] { return static_cast<int>(random.bounded(9)) - 4; };
            image.setPixel(x, y,
                           qRgb(qBound(0, 40 + x * 180 / 120 + grain(), 255),
                                qBound(0, 200 - y * 2 + grain(), 255),
                                qBound(0, 90 + (x + y) / 2 + grain(), 255)));
        }
    }
    return image;
}

// A caption-like frame: a few colours with anti-aliased edges between them.
QImage FewColors()
{
    QImage image(70, 20, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The level stays below 200 and decides the whole colour, so the picture has at most
            // 200 colours and fits a GIF palette without loss.
            const int level = (x * 7 + y * 3) % 200;
            image.setPixel(x, y, qRgb(level, 255 - level, 30));
        }
    }
    return image;
}

// Gives each test a temporary folder of its own, removed with the fixture, so file names can be
// reused between tests.
class GifConvert : public ::testing::Test {
protected:
    QString Bmp(const QString& name, const QImage& image)
    {
        const QString path = dir.filePath(name);
        // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function that
        // returns void.
        EXPECT_TRUE(image.save(path, "BMP"));
        return path;
    }
    QTemporaryDir dir;
};
} // namespace

TEST_F(GifConvert, AtMost256ColorsAreKeptExactly)
{
    QImage solid(5, 3, QImage::Format_RGB32);
    solid.fill(qRgb(12, 34, 56));
    // The solid picture covers the smallest palette, a single colour; the other one has many but
    // still fits.
    for (const auto& [name, picture] : {std::pair{"few.bmp", FewColors()}, std::pair{"one.bmp", solid}}) {
        SCOPED_TRACE(name);
        const Result<Conversion> r = ConvertFileToGif(Bmp(name, picture));
        ASSERT_TRUE(r.ok()) << r.message().toStdString();
        EXPECT_EQ(r.value().outputPath, GifPathFor(dir.filePath(name)));
        const QByteArray bytes = test::Contents(r.value().outputPath);
        const transfold::test::DecodedAnimation gif = transfold::test::DecodeGif(bytes);
        EXPECT_EQ(bytes.left(6), "GIF89a");
        ASSERT_TRUE(gif.ok) << gif.error;
        ASSERT_EQ(gif.frames.size(), 1u);
        // Stops here on a wrong size, so the comparison of pixels below speaks only of colours.
        ASSERT_EQ(gif.frames[0].size(), picture.size());
        EXPECT_EQ(gif.frames[0], picture.convertToFormat(QImage::Format_RGB32));
        EXPECT_FALSE(r.value().description.contains("dithered"));
    }
}

TEST_F(GifConvert, APhotoGetsAQuantizedPaletteCloseToIt)
{
    const QImage photo = PhotoLike();
    const Result<Conversion> r = ConvertFileToGif(Bmp("photo.bmp", photo));
    ASSERT_TRUE(r.ok()) << r.message().toStdString();
    EXPECT_TRUE(r.value().description.contains("dithered")) << r.value().description.toStdString();
    const transfold::test::DecodedAnimation gif =
        transfold::test::DecodeGif(test::Contents(r.value().outputPath));
    ASSERT_TRUE(gif.ok) << gif.error;
    ASSERT_EQ(gif.frames.size(), 1u);
    ASSERT_EQ(gif.frames[0].size(), photo.size());
    // With the usual peak of 255, 32 dB is a root mean square error of about 6.4 levels. Exact
    // equality cannot be asked for, as thousands of colours are reduced to 256 at most.
    EXPECT_GT(transfold::test::Psnr(gif.frames[0], photo), 32.0);
}

TEST_F(GifConvert, FailuresWriteNothingAndKeepTheEarlierGif)
{
    const QString bmp = Bmp("fade01.bmp", FewColors());
    // This file is both the earlier result to be kept and, further down, an input whose GIF name
    // is its own.
    QFile old(dir.filePath("fade01.gif"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier");
    old.close();
    QFile cut(dir.filePath("cut.bmp"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(bmp);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // 100 bytes hold the 54 bytes of headers and 46 of the first row's 210 colour bytes, so the
    // header is valid and only the pixels are cut.
    cut.write(whole.readAll().left(100));
    cut.close();
    const Result<Conversion> truncated = ConvertFileToGif(dir.filePath("cut.bmp"));
    EXPECT_EQ(truncated.code(), StatusCode::NotBmp);
    EXPECT_TRUE(truncated.message().contains(dir.filePath("cut.bmp")));

    // Converting it would overwrite the input, so the names must be compared before anything is
    // written.
    const Result<Conversion> self = ConvertFileToGif(dir.filePath("fade01.gif"));
    EXPECT_EQ(self.code(), StatusCode::SameName);

    // GIF stores each side in 16 bits, at most 65535, so 70000 rows cannot be expressed. The
    // encoder is called directly, as no file is needed to show this.
    QImage tall(1, 70000, QImage::Format_RGB32);
    tall.fill(Qt::black);
    const Result<GifEncoding> tooTall = EncodeGif(tall, "tall.bmp");
    EXPECT_EQ(tooTall.code(), StatusCode::Unsupported);
    EXPECT_TRUE(tooTall.message().contains("1 x 70000")) << tooTall.message().toStdString();

    QFile again(dir.filePath("fade01.gif"));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), "earlier");
    // Hidden files are listed as well, so a temporary file left behind would show up, as would a
    // cut.gif.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{"cut.bmp", "fade01.bmp", "fade01.gif"}));
}

TEST_F(GifConvert, ManyFilesSideBySideGiveTheSameFilesReportedInOrder)
{
    QStringList files;
    for (int k = 0; k < 7; ++k) {
        // Photos and simple pictures alternate, so the conversions differ in how much work they
        // take and may finish out of order.
        files << Bmp(QStringLiteral("f%1.bmp").arg(k), k % 2 == 0 ? PhotoLike() : FewColors());
    }
    // The missing file takes index 3 and moves f3 to f6 up to 4 to 7, which makes eight results.
    files.insert(3, dir.filePath(QStringLiteral("missing.bmp")));
    QList<int> order;
    QList<QByteArray> together;
    // The callback appends without a lock, so it relies on being called one at a time. Results
    // must also arrive in input order, as together is later indexed by position; the failed file
    // adds an empty entry to keep the two aligned.
    ConvertFilesToGif(files, [&](int k, const Result<Conversion>& r) {
        order << k;
        EXPECT_EQ(r.ok(), k != 3) << k;
        together << (r.ok() ? test::Contents(r.value().outputPath) : QByteArray());
    });
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    for (int k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(k);
        if (k == 3) {
            EXPECT_FALSE(QFileInfo::exists(GifPathFor(files[k])));
            continue;
        }
        // one at a time, each in a thread of its own, the bytes are the same
        ASSERT_TRUE(ConvertFileToGif(files[k]).ok());
        // The bytes from the joint run had to be saved in the callback, since this second
        // conversion replaces the files.
        EXPECT_EQ(test::Contents(GifPathFor(files[k])), together[k]);
    }
}
