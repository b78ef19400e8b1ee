// SPDX-License-Identifier: GPL-3.0-or-later
// The #RRGGBB entry beside each side's colour swatches: shown with the colour bar, checked as it is
// typed, Enter takes the colour as a pick from the bar does, Esc keeps the old one.
#include <QCheckBox>
#include <QLineEdit>
#include <QTest>

#include "transfold/app/click_widgets.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Types colour codes into the entry beside each side's swatches and checks what the swatch, the
// readout and the master show at each stage. Clicking a swatch opens the entry with that swatch's
// colour and makes it the one a code applies to. Typing previews only once the code is whole.
// Enter then stores the colour in the master and redraws it, Esc restores the old one, and either
// way the entry closes.
QColor Background(const QWidget* widget)
{
    return widget->palette().color(QPalette::Window);
}

QColor TextColor(const QWidget* widget)
{
    // A line edit draws its characters in the Text role, while a swatch's fill is read from
    // Window.
    return widget->palette().color(QPalette::Text);
}

using FormMainColorEntry = WindowTest;

TEST_F(FormMainColorEntry, TypedColourPreviewsWhenWholeAndEnterPicksIt)
{
    EXPECT_TRUE(w().ColorText[0]->isHidden());
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    QLineEdit* code = w().ColorText[0];
    ASSERT_TRUE(code->isVisible());
    EXPECT_EQ(code->text(), "#FFFFFF") << "the text colour it picks for";
    EXPECT_GT(StackIndex(code), StackIndex(w().Check1[0]));
    EXPECT_TRUE(code->hasFocus());

    const QImage before = Pixels(studio().Master(0).Image().image());
    // Nothing is selected or cleared first: the new code can replace #FFFFFF only if opening the
    // entry left the old one selected.
    QTest::keyClicks(code, "#12ab3");
    EXPECT_EQ(code->text(), "#12ab3");
    // Red is the lowest byte of a Color, so 0x00000080 is a dark red, shown while the code is
    // unfinished.
    EXPECT_EQ(TextColor(code), ToQColor(0x00000080)) << "incomplete";
    EXPECT_EQ(Background(w().FontLabel[0]), ToQColor(kWhite)) << "nothing previewed yet";
    // With five digits Enter must do nothing, neither pick nor close.
    QTest::keyClick(code, Qt::Key_Return);
    EXPECT_TRUE(code->isVisible()) << "an incomplete colour is not taken";

    QTest::keyClicks(code, "4");
    EXPECT_EQ(TextColor(code), ToQColor(kWindowText));
    EXPECT_EQ(Background(w().FontLabel[0]), QColor(0x12, 0xAB, 0x34));
    EXPECT_EQ(w().Label5->text(), "018,171,052");
    EXPECT_EQ(Pixels(studio().Master(0).Image().image()), before) << "the master changes only when taken";

    QTest::keyClick(code, Qt::Key_Return);
    // The code is written red first but stored red lowest, so #12AB34 becomes 0x0034AB12.
    EXPECT_EQ(studio().Master(0).foreColor(), Color{0x0034AB12});
    EXPECT_EQ(studio().Master(0).backColor(), kBlack);
    EXPECT_NE(Pixels(studio().Master(0).Image().image()), before);
    EXPECT_TRUE(code->isHidden());
    EXPECT_TRUE(w().Label5->isHidden());
    EXPECT_LT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));
    EXPECT_EQ(Background(w().FontLabel[0]), QColor(0x12, 0xAB, 0x34));
}

TEST_F(FormMainColorEntry, OnlyAHashAndSixHexDigitsCanBeTyped)
{
    struct Case {
        const char* typed;
        const char* shown;
    };
    // A refused key is dropped by itself and typing goes on: #00gg11zz22 loses its letters g and z
    // and keeps 00, 11 and 22.
    const Case cases[] = {
        {"00ff00", ""},             // a colour starts with #
        {"#00gg11zz22", "#001122"}, // other letters are refused as they are typed
        {"#ABCDEF99", "#ABCDEF"},   // six digits at most
        {"# 12", "#12"},
    };
    QTest::mouseClick(w().Bcolor[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QLineEdit* code = w().ColorText[1];
    ASSERT_TRUE(code->isVisible());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case must start empty, since an entry that already holds six digits takes no more.
        code->clear();
        QTest::keyClicks(code, c.typed);
        EXPECT_EQ(code->text(), c.shown);
    }
}

TEST_F(FormMainColorEntry, BackgroundSwatchTakesTheTypedColourAndEscKeepsTheOld)
{
    const Color fore = studio().Master(1).foreColor();
    QTest::mouseClick(w().Bcolor[1], Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    QLineEdit* code = w().ColorText[1];
    EXPECT_EQ(code->text(), "#0000FF");
    code->selectAll();
    QTest::keyClicks(code, "#00FF80");
    QTest::keyClick(code, Qt::Key_Return);
    // #00FF80 has red 00, green FF and blue 80, which stored with red lowest is 0x0080FF00.
    EXPECT_EQ(studio().Master(1).backColor(), Color{0x0080FF00});
    EXPECT_EQ(studio().Master(1).foreColor(), fore);
    EXPECT_EQ(studio().Master(1).PixelAt(0, 0), std::int64_t{0x0080FF00});

    // Taken after the pick, as the picture that the cancelled entry below must leave unchanged.
    const QImage picked = Pixels(studio().Master(1).Image().image());
    // The side has one entry for both swatches; this click turns it from the background to the
    // text colour.
    QTest::mouseClick(w().FontLabel[1], Qt::LeftButton);
    code->selectAll();
    QTest::keyClicks(code, "#000000");
    EXPECT_EQ(Background(w().FontLabel[1]), QColor(0, 0, 0)) << "previewed";
    QTest::keyClick(code, Qt::Key_Escape);
    EXPECT_TRUE(code->isHidden());
    // Black was previewed but never stored, so the master still has the text colour read at the
    // start.
    EXPECT_EQ(studio().Master(1).foreColor(), fore);
    EXPECT_EQ(Background(w().FontLabel[1]), ToQColor(fore)) << "the swatch shows the kept colour again";
    EXPECT_EQ(Pixels(studio().Master(1).Image().image()), picked);
    EXPECT_LT(StackIndex(w().ColorBar[1]), StackIndex(w().Frame2[1]));
}

// Moving over the bar shows the code of the colour under the pointer; a pick from the bar closes
// the entry with it.
TEST_F(FormMainColorEntry, TheEntryFollowsThePointerAndClosesWithAPick)
{
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    const QPoint at(30, 20);
    const Color p = ShownColor(w().ColorBar[0], at);
    MoveOver(w().ColorBar[0], at);
    // Hovering writes the code into the entry, so it shows the same colour that a release at this
    // point picks.
    EXPECT_EQ(w().ColorText[0]->text(), HexColorText(p));
    ReleaseOver(w().ColorBar[0], at);
    EXPECT_EQ(studio().Master(0).foreColor(), p);
    EXPECT_TRUE(w().ColorText[0]->isHidden());
}

} // namespace
} // namespace transfold::app::testing
