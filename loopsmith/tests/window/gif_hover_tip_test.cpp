// SPDX-License-Identifier: GPL-3.0-or-later
// The hover tips over GIF files: the element's text, then the first image (scaled to fit 128
// pixels), its size, colour count and transparency; read once per version of a file; shown
// by a hover over a row of a list.
#include "loopsmith/app/gif_hover_tip.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QHelpEvent>
#include <QListView>
#include <QPainter>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTest>
#include <QTextDocument>
#include <QToolTip>

#include <gtest/gtest.h>

#include "loopsmith/app/list_hover_tips.h"
#include "loopsmith/tests/core/gif_builder.h"

namespace loopsmith::test {
namespace {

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
    QImage image(document.size().toSize().expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    document.drawContents(&painter);
    return image;
}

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

TEST(GifHoverTip, GivesTheTextThenThePictureSizeColorsAndTransparency)
{
    TempFolder folder;
    const auto file = folder.write("a.gif", PlainGif(kFourColors, 2, Bytes(12 * 6, 0), 12, 6));
    GifHoverTip tips;
    const QString tip = tips.tipFor(Path(file), QStringLiteral("DoubleClick to Remove <Ctrl+Delete>"));
    EXPECT_TRUE(tip.startsWith(QStringLiteral("<qt>")));
    EXPECT_TRUE(tip.contains(QStringLiteral("DoubleClick to Remove &lt;Ctrl+Delete&gt;")));
    EXPECT_TRUE(tip.contains(QStringLiteral("12 × 6 pixels, 4 colours"))) << tip.toStdString();
    EXPECT_TRUE(tip.contains(QStringLiteral("transparent colour: index 2")));
    EXPECT_TRUE(tip.contains(QStringLiteral("width=\"12\" height=\"6\"")));
    // the picture really is drawn: its red stands in the rendered tip
    EXPECT_TRUE(HasPixel(Render(tip), qRgb(255, 0, 0)));
}

TEST(GifHoverTip, ScalesALargePictureToFit128PixelsAndTellsALocalTableAndNoTransparency)
{
    TempFolder folder;
    GifBuilder gif;
    gif.screen(300, 150, {});
    ImageOptions image;
    image.width = 300;
    image.height = 150;
    image.localTable = {{0, 0, 255}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                        {0, 0, 0},   {0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    image.minCodeSize = 3;
    const auto file = folder.write("big.gif", gif.image(image).trailer().bytes());
    GifHoverTip tips;
    const QString tip = tips.tipFor(Path(file), QStringLiteral("DoubleClick to Add List"));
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
    const Case cases[] = {
        {"not a GIF", Path(notGif), QStringLiteral("not a GIF")},
        {"missing", Path(folder.path() / "gone.gif"), QStringLiteral("<i>")},
        {"a folder", Path(folder.path()), QStringLiteral("<i>")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString tip = tips.tipFor(c.path, QStringLiteral("Tip"));
        EXPECT_TRUE(tip.contains(QStringLiteral(">Tip</p>")));
        EXPECT_TRUE(tip.contains(c.reason)) << tip.toStdString();
        EXPECT_FALSE(tip.contains(QStringLiteral("<img")));
    }
    EXPECT_EQ(tips.tipFor({}, QStringLiteral("Tip")),
              QStringLiteral("<qt><p style=\"white-space:pre\">Tip</p></qt>"));
}

TEST(GifHoverTip, ReadsAFileOncePerModificationTimeAndSize)
{
    TempFolder folder;
    const auto file = folder.write("a.gif", PlainGif(kFourColors, 1, {0, 0, 0, 0}, 2, 2));
    GifHoverTip tips;
    ASSERT_TRUE(tips.tipFor(Path(file), {}).contains(QStringLiteral("index 1")));

    QFile gif(Path(file));
    ASSERT_TRUE(gif.open(QIODevice::ReadWrite));
    const QDateTime modified = gif.fileTime(QFileDevice::FileModificationTime);
    const Bytes other = PlainGif(kFourColors, 3, {0, 0, 0, 0}, 2, 2); // same size, index 3
    gif.write(reinterpret_cast<const char*>(other.data()), static_cast<qint64>(other.size()));
    gif.flush();
    ASSERT_TRUE(gif.setFileTime(modified, QFileDevice::FileModificationTime));
    // the same time and size: the file counts as unchanged and is not read again
    EXPECT_TRUE(tips.tipFor(Path(file), {}).contains(QStringLiteral("index 1")));
    ASSERT_TRUE(gif.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    gif.close();
    EXPECT_TRUE(tips.tipFor(Path(file), {}).contains(QStringLiteral("index 3")));
}

class ListHoverTipsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        list.setToolTip(QStringLiteral("DoubleClick to Remove"));
        list.resize(185, 220);
        rows.setStringList({QStringLiteral("a"), QStringLiteral("b")});
        list.setModel(&rows);
        paths = {Path(folder.write("a.gif", PlainGif(kFourColors, std::nullopt, {0, 0, 0, 0}, 2, 2))),
                 Path(folder.write("b.gif", PlainGif(kFourColors, 3, Bytes(25, 1), 5, 5)))};
        new ListHoverTips(&list, [this](int row) { return row < paths.size() ? paths[row] : QString(); });
        list.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    }

    // A hover at `pos` in the viewport: whether something took it.
    bool Hover(QPoint pos)
    {
        QToolTip::hideText();
        QHelpEvent event(QEvent::ToolTip, pos, list.viewport()->mapToGlobal(pos));
        return QApplication::sendEvent(list.viewport(), &event) && event.isAccepted();
    }

    TempFolder folder;
    QStringListModel rows;
    QListView list;
    QStringList paths;
};

TEST_F(ListHoverTipsTest, AHoverOverARowShowsTheListsTextWithThatRowsFile)
{
    Hover(list.visualRect(rows.index(1, 0)).center());
    const QString shown = QToolTip::text();
    EXPECT_TRUE(shown.contains(QStringLiteral("DoubleClick to Remove")));
    EXPECT_TRUE(shown.contains(QStringLiteral("5 × 5 pixels")));
    EXPECT_TRUE(shown.contains(QStringLiteral("index 3")));

    Hover(list.visualRect(rows.index(0, 0)).center());
    EXPECT_TRUE(QToolTip::text().contains(QStringLiteral("2 × 2 pixels"))) << QToolTip::text().toStdString();
}

TEST_F(ListHoverTipsTest, AHoverBelowTheRowsOrOverARowWithoutAFileShowsThePlainTip)
{
    Hover(QPoint(10, 200));
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("pixels")));
    paths[0].clear();
    Hover(list.visualRect(rows.index(0, 0)).center());
    EXPECT_FALSE(QToolTip::text().contains(QStringLiteral("pixels")));
}

} // namespace
} // namespace loopsmith::test
