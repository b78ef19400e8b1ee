// SPDX-License-Identifier: GPL-3.0-or-later
// The hover tips over GIF files: the element's text, then the first image (scaled to fit 128
// pixels), its size, colour count and transparency; read once per version of a file; shown
// by a hover over a row of a list.
#include "loopsmith/app/gif_hover_tip.h"

#include <filesystem>
#include <sys/stat.h>

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QFile>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringListModel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include "loopsmith/app/list_hover_tips.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

// Index 0 is red, the colour the rendered tips are searched for. White would be no use for that
// search, as Render fills its background with it.
const std::vector<Rgb> kFourColors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}};

QString Path(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The tip drawn as a tooltip's label would draw it.
QImage Render(const QString& html)
{
    QTextDocument document;
    document.setHtml(html);
    // An empty document could have no size, and a QPainter cannot paint on a null image, so each
    // side is at least 1.
    QImage image(document.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    // A new QImage holds uninitialised memory; without the fill, leftover bytes could pass for a
    // pixel of the picture.
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

// The match is exact, alpha included. That works for pictures of a single colour, where scaling
// has no neighbouring colours to blend; a mixed picture could lose its pure colours.
bool HasPixel(const QImage& image, QRgb color)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

// The tip once the file is read: at once, or after tipReady when it took longer than a moment.
QString ReadTip(GifHoverTip& tips, const QString& path, const QString& text = QStringLiteral("Tip"))
{
    // The spy is connected before the call that may start the read, so it is in place whenever
    // tipReady comes.
    QSignalSpy ready(&tips, &GifHoverTip::tipReady);
    QString tip = tips.tipFor(path, text);
    if (tip.contains(QStringLiteral("reading the file"))) {
        // wait runs the event loop for up to ten seconds. It is an EXPECT because the fatal ASSERT
        // macros can be used only in functions that return void. The second tipFor call is needed
        // since the first returned just the placeholder.
        EXPECT_TRUE(ready.wait(10000));
        tip = tips.tipFor(path, text);
    }
    return tip;
}

TEST(GifHoverTip, GivesTheTextThenThePictureSizeColorsAndTransparency)
{
    TempFolder folder;
    // All 72 pixels have index 0 and the transparent index is 2, so the red stays opaque and can
    // be found in the rendered tip.
    const auto file = folder.write("a.gif", PlainGif(kFourColors, 2, Bytes(12 * 6, 0), 12, 6));
    GifHoverTip tips;
    const QString tip = ReadTip(tips, Path(file), QStringLiteral("DoubleClick to Remove <Ctrl+Delete>"));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<qt>")));
    EXPECT_TRUE(tip.contains(QStringLiteral("DoubleClick to Remove &lt;Ctrl+Delete&gt;")));
    EXPECT_TRUE(tip.contains(Path(file).toHtmlEscaped())) << "the file's full path";
    EXPECT_TRUE(tip.contains(QStringLiteral("12 × 6 pixels, 4 colours"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("transparent colour: index 2")));
    // The picture is below 128 pixels on both sides and keeps its own size; it is not enlarged.
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"12\" height=\"6\"")));
    // the picture really is drawn: its red stands in the rendered tip
    EXPECT_TRUE(HasPixel(Render(tip), qRgb(255, 0, 0)));
}

TEST(GifHoverTip, ScalesALargePictureToFit128PixelsAndTellsALocalTableAndNoTransparency)
{
    TempFolder folder;
    GifBuilder gif;
    // The screen brings no colours of its own, so the count and the blue in the tip can come only
    // from the image's local table.
    gif.screen(300, 150, {});
    ImageOptions image;
    image.width = 300;
    image.height = 150;
    // Eight entries but just two different colours: the tip is expected to say 8, so it counts
    // table entries, not distinct colours.
    image.localTable = {{0, 0, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                        {0, 0, 0},   {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // Three bits address the table's 2^3 = 8 entries.
    image.minCodeSize = 3;
    const auto file = folder.write("big.gif", gif.image(image).trailer().bytes());
    GifHoverTip tips;
    const QString tip = ReadTip(tips, Path(file), QStringLiteral("DoubleClick to Add List"));
    // The longer side goes from 300 to 128 and the other follows in proportion: 150 * 128 / 300 =
    // 64.
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"128\" height=\"64\""))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("300 × 150 pixels, 8 colours")));
    EXPECT_TRUE(tip.contains(QStringLiteral("no transparent colour")));
    EXPECT_TRUE(HasPixel(Render(tip), qRgb(0, 0, 255)));
}

TEST(GifHoverTip, AFileThatCannotBeReadGivesTheTextAndTheReason)
{
    TempFolder folder;
    const auto notGif = folder.write("text.gif", {'h', 'e', 'l', 'l', 'o', '!'});
    GifHoverTip tips;
    struct Case {
        const char* name;
        QString path;
        QString reason; // a piece of the tip past the element's text
    };
    // For the missing file and the folder only the italic markup of a reason is looked for, so
    // their wording may change without breaking this test.
    const Case cases[] = {
        {"not a GIF", Path(notGif), QStringLiteral("not a GIF")},
        {"missing", Path(folder.path() / "gone.gif"), QStringLiteral("<i>")},
        {"a folder", Path(folder.path()), QStringLiteral("<i>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tip = ReadTip(tips, c.path);
        EXPECT_TRUE(tip.contains(QStringLiteral(">Tip</p>")));
        EXPECT_TRUE(tip.contains(c.reason)) << tip.toStdString();
        EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
    }
    // With an empty path the tip is the text alone, with no reason and no placeholder. tipFor is
    // called directly here, so the answer has to be complete at once.
    EXPECT_EQ(tips.tipFor({}, QStringLiteral("Tip")),
              QStringLiteral("<qt><p style=\"white-space:pre\">Tip</p></qt>"));
}

TEST(GifHoverTip, ReadsAFileOncePerModificationTimeAndSize)
{
    TempFolder folder;
    const auto file = folder.write("a.gif", PlainGif(kFourColors, 1, {0, 0, 0, 0}, 2, 2));
    GifHoverTip tips;
    ASSERT_TRUE(ReadTip(tips, Path(file), {}).contains(QStringLiteral("index 1")));

    QFile gif(Path(file));
    // ReadWrite does not truncate, so the write below replaces the bytes in place from offset 0
    // and the file keeps its length.
    ASSERT_TRUE(gif.open(QIODevice::ReadWrite));
    // Taken before the write, which changes the modification time, so that it can be put back
    // afterwards.
    const QDateTime modified = gif.fileTime(QFileDevice::FileModificationTime);
    const Bytes other = PlainGif(kFourColors, 3, {0, 0, 0, 0}, 2, 2); // same size, index 3
    gif.write(reinterpret_cast<const char*>(other.data()), static_cast<qint64>(other.size()));
    // The bytes have to leave QFile's buffer before the time is set; a later flush would write to
    // the file again and move its modification time.
    gif.flush();
    ASSERT_TRUE(gif.setFileTime(modified, QFileDevice::FileModificationTime));
    // the same time and size: the file counts as unchanged and is not read again
    EXPECT_TRUE(ReadTip(tips, Path(file), {}).contains(QStringLiteral("index 1")));
    // The contents have been the new ones since the flush; now only the time differs, which alone
    // must cause a second read. Five whole seconds remain visible even where a file system stores
    // coarse times.
    ASSERT_TRUE(gif.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    gif.close();
    EXPECT_TRUE(ReadTip(tips, Path(file), {}).contains(QStringLiteral("index 3")));
}

// An image descriptor of `width` x `height` whose data is a few bytes that are never decoded.
Bytes LargeImageGif(std::uint16_t screenWidth, std::uint16_t screenHeight, std::uint16_t width,
                    std::uint16_t height)
{
    ImageOptions image;
    image.width = width;
    image.height = height;
    // The sizes are only declared, so the file stays tiny whatever they are. Screen and image are
    // set apart so that a test can push either one beyond the limit while the other stays small.
    image.afterCodeSize = Bytes{0x02, 0x4C, 0x01, 0x00};
    return GifBuilder().screen(screenWidth, screenHeight, kFourColors).image(image).trailer().bytes();
}

TEST(GifHoverTip, AFileOrPictureBeyondTheLimitsIsDescribedWithoutDecodingOrWaiting)
{
    TempFolder folder;
    const auto fifo = folder.path() / "pipe.gif";
    // Opening a FIFO for reading normally blocks until a writer opens it, and this one never gets
    // a writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The link itself looks harmless; its target is a device that yields zeros without end, so the
    // kind of file has to be judged after following the link.
    std::filesystem::create_symlink("/dev/zero", folder.path() / "zero.gif");
    // a GIF's first image followed by a 2 GiB hole: only its head and first image are read
    const auto sparse = folder.write("sparse.gif", Concat({PlainGif(kFourColors, 1, Bytes(9, 2), 3, 3)}));
    // The cast comes before the shift because 2 << 30 is 2^31, one more than a 32-bit int can
    // hold.
    std::filesystem::resize_file(sparse, std::uintmax_t(2) << 30);
    struct Case {
        const char* name;
        QString path;
        std::vector<QString> pieces; // each in the tip
        bool picture;
    };
    // 65535 × 32000 is 2,097,120,000 pixels, still below 2^31, so the product does not overflow an
    // int. 4097 × 4096 exceeds the limit by a single column, and there the screen is too large,
    // not the image. In both cases the tip still gives the image's size and colour count, but no
    // picture.
    const Case cases[] = {
        {"a FIFO", Path(fifo), {QStringLiteral("not a regular file")}, false},
        {"a link to a device",
         Path(folder.path() / "zero.gif"),
         {QStringLiteral("not a regular file")},
         false},
        {"a folder", Path(folder.path()), {QStringLiteral("a folder")}, false},
        {"an image of 65535 × 32000",
         Path(folder.write("wide.gif", LargeImageGif(1, 1, 65535, 32000))),
         {QStringLiteral("65535 × 32000 pixels: beyond the 4096 × 4096"),
          QStringLiteral("65535 × 32000 pixels, 4 colours")},
         false},
        {"a screen of 4097 × 4096 around a small image",
         Path(folder.write("screen.gif", LargeImageGif(4097, 4096, 2, 2))),
         {QStringLiteral("4097 × 4096 pixels: beyond"), QStringLiteral("2 × 2 pixels, 4 colours")},
         false},
        {"a first image before a hole", Path(sparse), {QStringLiteral("3 × 3 pixels, 4 colours")}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new object for each case, so that nothing remembered from one file can answer for
        // another.
        GifHoverTip tips;
        QElapsedTimer timer;
        timer.start();
        const QString tip = ReadTip(tips, c.path);
        // The time includes the wait in ReadTip, which gives up only after ten seconds, so a
        // background read that hangs fails here as well.
        EXPECT_LT(timer.elapsed(), 5000); // a FIFO would wait for a writer for ever
        for (const QString& piece : c.pieces) {
            EXPECT_TRUE(tip.contains(piece)) << tip.toStdString();
        }
        EXPECT_EQ(tip.contains(QStringLiteral("<img")), c.picture) << tip.toStdString();
    }
}

TEST(GifHoverTip, ALargeFirstImageIsDecodedAndASecondImageIsOnlyNamed)
{
    TempFolder folder;
    // 4096 x 4096, the most a hover decodes, then a second image
    ImageOptions image;
    // Exactly at the limit on both sides, so this must still be decoded; the test above has a
    // screen one column wider that is refused.
    image.width = 4096;
    image.height = 4096;
    ImageOptions second;
    const auto file = folder.write(
        "large.gif",
        GifBuilder().screen(4096, 4096, kFourColors).image(image).image(second).trailer().bytes());
    GifHoverTip tips;
    QSignalSpy ready(&tips, &GifHoverTip::tipReady);
    const QString first = tips.tipFor(Path(file), QStringLiteral("Tip"));
    // A quick read returns the finished tip straight away, and then there is no placeholder on
    // show to replace. Both ways through the test are valid.
    if (first.contains(QStringLiteral("reading the file"))) {
        // the tooltip on show with the "being read" text is replaced once the file is read
        QToolTip::showText(QPoint(10, 10), first);
        ASSERT_TRUE(ready.wait(10000));
        EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("4096 × 4096 pixels, 4 colours")));
    }
    // In either case the read is over by now, so the tip is asked for directly, without ReadTip's
    // wait. The scale is 4096 / 128 = 32.
    const QString tip = tips.tipFor(Path(file), QStringLiteral("Tip"));
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"128\" height=\"128\""))) << tip.left(300).toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("4096 × 4096 pixels, 4 colours")));
    EXPECT_TRUE(tip.contains(QStringLiteral("more than one image; Make uses the first")));
    EXPECT_TRUE(HasPixel(Render(tip), qRgb(255, 0, 0)));
}

// Shows a real list with two rows, each with its own GIF, and sends it tooltip events as a resting
// mouse would. The files differ in size and transparency, so the text of the tip tells which row's
// file was used.
class ListHoverTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setToolTip(QStringLiteral("DoubleClick to Remove"));
        // Tall enough that the point (10, 200) used below lies inside the list yet under its two
        // rows.
        list.resize(185, 220);
        rows.setStringList({QStringLiteral("a"), QStringLiteral("b")});
        list.setModel(&rows);
        paths = {Path(folder.write("a.gif", PlainGif(kFourColors, std::nullopt, {0, 0, 0, 0}, 2, 2))),
                 Path(folder.write("b.gif", PlainGif(kFourColors, 3, Bytes(25, 1), 5, 5)))};
        // The lambda reads paths at each call, so a test can change a row's file after SetUp. A
        // row past the end gives an empty string, which stands for no file.
        new ListHoverTips(&list, [this](int row) { return row < paths.size() ? paths[row] : QString(); });
        list.show();
        // The tests take positions from visualRect and map them to the screen, so the window must
        // be up first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // A hover at `pos` in the viewport: whether something took it. A tip that says its file is
    // being read is waited for until the file's tip replaces it.
    bool Hover(QPoint pos)
    {
        // QToolTip is shared by the whole application and its text does not tell which hover set
        // it, so the earlier tip is dismissed before the new event.
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
        // The event goes to the viewport, not the list, because an item view receives its mouse
        // and help events there and pos is in its coordinates. sendEvent delivers before it
        // returns, so the event can live on the stack.
        const bool taken = QApplication::sendEvent(list.viewport(), &event) && event.isAccepted();
        // The condition is that the placeholder is absent, so a hover that shows no tip or a
        // finished one returns without waiting.
        EXPECT_TRUE(QTest::qWaitFor(
            [] { return !QToolTip::text().contains(QStringLiteral("reading the file")); }, 10000));
        return taken;
    }

    // Members are destroyed in reverse order: the list goes before the model it shows and before
    // the folder with the files.
    TempFolder folder;
    QStringListModel rows;
    QListView list;
    QStringList paths;
};

TEST_F(ListHoverTipsTest, AHoverOverARowShowsTheListsTextWithThatRowsFile)
{
    // Row 1 is b.gif, 5 × 5 with transparent index 3; the values of a.gif would fail these checks.
    Hover(list.visualRect(rows.index(1, 0)).center());
    const QString shown = QToolTip::text();
    EXPECT_TRUE(shown.contains(QStringLiteral("DoubleClick to Remove")));
    EXPECT_TRUE(shown.contains(QStringLiteral("5 × 5 pixels")));
    EXPECT_TRUE(shown.contains(QStringLiteral("index 3")));

    // A second hover in the same list must bring the other file's details, so the tip follows the
    // row and does not stick to the first file shown.
    Hover(list.visualRect(rows.index(0, 0)).center());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2 × 2 pixels"))) << QToolTip::text().toStdString();
}

TEST_F(ListHoverTipsTest, AHoverBelowTheRowsOrOverARowWithoutAFileShowsThePlainTip)
{
    // No row lies at this point, so there is no file to describe.
    Hover(QPoint(10, 200));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("pixels")));
    // Row 0 stays in the model and can still be hovered; only its path is gone, so the lambda now
    // returns an empty string for it.
    paths[0].clear();
    Hover(list.visualRect(rows.index(0, 0)).center());
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("pixels")));
}

} // namespace
} // namespace loopsmith::test
