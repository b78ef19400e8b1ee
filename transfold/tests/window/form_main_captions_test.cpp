#include "transfold/tests/window/window_fixture.h"

#include "transfold/app/click_widgets.h"
#include "transfold/core/color.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

namespace transfold::app::testing {
namespace {

using FormMainCaptions = WindowTest;

QImage Shown(Studio& studio, int i)
{
    return Pixels(studio.Master(i).qimage());
}

int CountColor(const Surface& s, Color color)
{
    int count = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            count += s.PixelAt(x, y) == static_cast<std::int64_t>(color);
        }
    }
    return count;
}

QColor SwatchColor(const QWidget* swatch)
{
    return swatch->palette().color(QPalette::Window);
}

TEST_F(FormMainCaptions, TheSecondCharacterOfAnEmptiedBoxRedrawsBothMasters)
{
    QPlainTextEdit* box = w().Text1[0];
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    ASSERT_TRUE(box->toPlainText().isEmpty());
    const QImage before0 = Shown(studio(), 0);
    const QImage before1 = Shown(studio(), 1);
    QTest::keyClicks(box, "A");
    EXPECT_EQ(Shown(studio(), 0), before0);
    EXPECT_EQ(Shown(studio(), 1), before1);
    QTest::keyClicks(box, "B");
    EXPECT_NE(Shown(studio(), 0), before0);
    EXPECT_EQ(studio().caption(0).text, "AB");
    EXPECT_EQ(studio().Master(1).height(), studio().Master(0).height());
}

TEST_F(FormMainCaptions, BoldWaitsForTheNextRedrawAndShadowRedrawsAtOnce)
{
    const QImage bold = Shown(studio(), 0);
    QTest::mouseClick(w().Check1[0], Qt::LeftButton);
    EXPECT_FALSE(studio().Master(0).fontBold());
    EXPECT_EQ(Shown(studio(), 0), bold);

    const Color shadow = BlendColor(studio().Master(0).foreColor(), studio().Master(0).backColor());
    EXPECT_GT(CountColor(studio().Master(0), shadow), 0);
    QTest::mouseClick(w().Check2[0], Qt::LeftButton);
    EXPECT_FALSE(studio().caption(0).shadow);
    EXPECT_EQ(CountColor(studio().Master(0), shadow), 0);
    EXPECT_NE(Shown(studio(), 0), bold);
}

TEST_F(FormMainCaptions, TextSwatchPreviewsOnMovementAndPicksOnRelease)
{
    const Color back = studio().Master(0).backColor();
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    EXPECT_EQ(win().fontLabelTag(0), "1");
    EXPECT_GT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));

    const QImage before = Shown(studio(), 0);
    const QPoint at(30, 20);
    const auto p = static_cast<Color>(win().colorBarSurface(0).PixelAt(at.x(), at.y()));
    MoveOver(w().ColorBar[0], at);
    EXPECT_EQ(SwatchColor(w().FontLabel[0]), ToQColor(p));
    EXPECT_FALSE(w().Label5->isHidden());
    EXPECT_EQ(w().Label5->text(), ColorReadout(p));
    EXPECT_EQ(Shown(studio(), 0), before);

    ReleaseOver(w().ColorBar[0], at);
    EXPECT_EQ(studio().Master(0).foreColor(), p);
    EXPECT_EQ(studio().Master(0).backColor(), back);
    EXPECT_NE(Shown(studio(), 0), before);
    EXPECT_LT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));
    EXPECT_TRUE(w().Label5->isHidden());
    EXPECT_EQ(SwatchColor(w().FontLabel[0]), ToQColor(p));
}

// The readout keeps the layout's 73-pixel box; every value it can show must fit inside its border.
TEST_F(FormMainCaptions, ReadoutShowsEveryValueWholeInsideItsBorder)
{
    const QLabel* readout = w().Label5;
    EXPECT_EQ(readout->size(), QSize(73, 16));
    for (const Color c :
         {Color{0x00000000}, Color{0x00FFFFFF}, Color{0x000AFF31}, Color{0x00585858}, Color{0x00808080}}) {
        const QString text = ColorReadout(c);
        SCOPED_TRACE(text.toStdString());
        EXPECT_LE(readout->fontMetrics().horizontalAdvance(text), readout->contentsRect().width());
    }
}

// Positions between pixels (a scaled screen gives halves) belong to the pixel they lie in.
TEST_F(FormMainCaptions, PointerBetweenPixelsReadsThePixelItLiesIn)
{
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    const Surface& bar = win().colorBarSurface(0);
    QPoint at(-1, 20);
    for (int x = 0; x + 1 < bar.width() && at.x() < 0; ++x) {
        if (bar.PixelAt(x, 20) != bar.PixelAt(x + 1, 21)) {
            at.setX(x);
        }
    }
    ASSERT_GE(at.x(), 0);
    const auto p = static_cast<Color>(bar.PixelAt(at.x(), at.y()));
    const QPointF between(at.x() + 0.5, at.y() + 0.5);
    QMouseEvent move(QEvent::MouseMove, between, w().ColorBar[0]->mapToGlobal(between), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w().ColorBar[0], &move);
    EXPECT_EQ(w().Label5->text().toStdString(), ColorReadout(p).toStdString());
    QMouseEvent release(QEvent::MouseButtonRelease, between, w().ColorBar[0]->mapToGlobal(between),
                        Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w().ColorBar[0], &release);
    EXPECT_EQ(studio().Master(0).foreColor(), p);
}

TEST_F(FormMainCaptions, BackgroundSwatchSetsTheBackColorOfItsSideOnly)
{
    const Color fore = studio().Master(1).foreColor();
    const Color otherBack = studio().Master(0).backColor();
    QTest::mouseClick(w().Bcolor[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    EXPECT_EQ(win().fontLabelTag(1), "2");
    const QPoint at(150, 40);
    const auto p = static_cast<Color>(win().colorBarSurface(1).PixelAt(at.x(), at.y()));
    MoveOver(w().ColorBar[1], at, Qt::LeftButton);
    EXPECT_EQ(SwatchColor(w().Bcolor[1]), ToQColor(p));
    ReleaseOver(w().ColorBar[1], at);
    EXPECT_EQ(studio().Master(1).backColor(), p);
    EXPECT_EQ(studio().Master(1).foreColor(), fore);
    EXPECT_EQ(studio().Master(0).backColor(), otherBack);
    EXPECT_EQ(studio().Master(1).PixelAt(0, 0), static_cast<std::int64_t>(p));
}

TEST_F(FormMainCaptions, PointerOutsideTheBarIsIgnoredAndAReleaseThereClosesWithoutPicking)
{
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    const Color fore = studio().Master(0).foreColor();
    const QImage before = Shown(studio(), 0);
    MoveOver(w().ColorBar[0], QPoint(10, 10));
    const QString readout = w().Label5->text();
    for (const QPoint outside : {QPoint(-5, 20), QPoint(20, 300), QPoint(185, 0), QPoint(0, 57)}) {
        MoveOver(w().ColorBar[0], outside, Qt::LeftButton);
        EXPECT_EQ(w().Label5->text(), readout);
    }
    ReleaseOver(w().ColorBar[0], QPoint(400, -30));
    EXPECT_EQ(studio().Master(0).foreColor(), fore);
    EXPECT_EQ(Shown(studio(), 0), before);
    EXPECT_EQ(SwatchColor(w().FontLabel[0]), ToQColor(fore));
    EXPECT_TRUE(w().Label5->isHidden());
    EXPECT_LT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));
}

TEST_F(FormMainCaptions, ABarLeftOpenPicksInPictureModeAndDrawsTheCaptions)
{
    QTest::mouseClick(w().FontLabel[1], Qt::LeftButton);
    QTest::mouseClick(w().picMode[1], Qt::LeftButton);
    ASSERT_EQ(studio().modeTag(), "1");
    ASSERT_EQ(studio().Master(0).height(), 288);
    ReleaseOver(w().ColorBar[1], QPoint(100, 30));
    EXPECT_NE(studio().Master(0).height(), 288);
    EXPECT_EQ(studio().Master(0).PixelAt(0, 0), static_cast<std::int64_t>(studio().Master(0).backColor()));
}

TEST_F(FormMainCaptions, ChoosingAFontRefitsBothCaptionsInIt)
{
    const QStringList families = QFontDatabase::families();
    const int other = static_cast<int>(families.indexOf(
        families.first() == w().FontList->currentText() ? families.last() : families.first()));
    const QImage before = Shown(studio(), 1);
    w().FontList->setCurrentIndex(other);
    EXPECT_EQ(studio().Master(0).fontName(), families[other]);
    EXPECT_EQ(studio().Master(1).fontName(), families[other]);
    EXPECT_EQ(w().Wlabel->text(), "360");
    EXPECT_NE(Shown(studio(), 1), before);
}

TEST_F(FormMainCaptions, ChoosingTheFaceAlreadyShownPicksItAgain)
{
    QTest::mouseClick(w().Check1[0], Qt::LeftButton);
    ASSERT_FALSE(studio().Master(0).fontBold());
    const QImage bold = Shown(studio(), 0);
    emit w().FontList->activated(w().FontList->currentIndex());
    EXPECT_NE(Shown(studio(), 0), bold);
}

} // namespace
} // namespace transfold::app::testing
