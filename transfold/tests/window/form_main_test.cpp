// SPDX-License-Identifier: GPL-3.0-or-later
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "transfold/app/click_widgets.h"
#include "transfold/app/get_font_list.h"
#include "transfold/app/holder_frame.h"
#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/core/builtin_pictures.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/font_stand_ins.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

// Pixels of a surface that differ from its background colour.
int DrawnPixels(const Surface& s)
{
    int count = 0;
    for (int y = 0; y < s.height(); ++y) {
        for (int x = 0; x < s.width(); ++x) {
            // The comparison counts as 1 or 0, so a differing pixel adds one. The cast makes the
            // colour a 64-bit signed value for the comparison.
            count += s.PixelAt(x, y) != static_cast<std::int64_t>(s.backColor());
        }
    }
    return count;
}

using FormMainStartUp = WindowTest;

// Looks at the window as the fixture leaves it, before the test clicks anything, so the values
// here are the start-up defaults.
TEST_F(FormMainStartUp, WindowCaptionInnerAreaAndFirstState)
{
    EXPECT_EQ(win().windowTitle(), "Transfold 1.0");
    // The inner area has to hold the layout checked further down: Command3 ends at x 672 + 81 =
    // 753 and Command4 at y 520 + 25 = 545.
    EXPECT_EQ(w().inner->size(), QSize(754, 549));
    EXPECT_EQ(win().frameGeometry().topLeft(), QPoint(31, 38));
    EXPECT_FALSE(win().windowIcon().isNull());

    EXPECT_EQ(w().Combo1->currentIndex(), 6);
    EXPECT_EQ(w().Combo1->currentText(), QString::fromUtf8("Ｓｔｒｉｐｅ1"));
    EXPECT_EQ(w().Combo1->count(), 10);
    // A maxstep of 5 makes six frames, since both ends count; the save report in the Japanese
    // window test gives the same 6.
    EXPECT_EQ(studio().maxstep(), 5);
    EXPECT_FALSE(w().Command2->isEnabled());
    // Off because no converter lies beside the program yet;
    // ConverterBesideTheProgramEnablesBmpToPng puts one there.
    EXPECT_FALSE(w().Command5->isEnabled());
    // isHidden() goes by the widget's own state, where isVisible() would also be false under a
    // parent that is not shown.
    EXPECT_TRUE(w().Frame4->isHidden());
    EXPECT_TRUE(w().Label5->isHidden());
    EXPECT_FALSE(w().Timer1->isActive());
    EXPECT_EQ(w().Command4->text(), "Preview");
    EXPECT_TRUE(w().picMode[0]->isChecked());
    // The first radio button is checked although the studio has no mode yet: the button and the
    // mode are separate states, and both caption frames are usable meanwhile.
    EXPECT_EQ(studio().mode(), MasterMode::Unchosen);
    EXPECT_TRUE(w().Frame2[0]->isEnabled() && w().Frame2[1]->isEnabled());
}

TEST_F(FormMainStartUp, CaptionsAreFittedAndDrawnAtWidth360)
{
    EXPECT_EQ(w().Wlabel->text(), "360");
    EXPECT_EQ(w().HScroll1->value(), 360);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Surface& m = studio().Master(i);
        EXPECT_EQ(m.width(), 360);
        // Holds the second master to the height of the first; for i = 0 it is trivially true.
        EXPECT_EQ(m.height(), studio().Master(0).height());
        // A lower limit, as for the font size below: the exact figures depend on the font the
        // machine offers.
        EXPECT_GT(DrawnPixels(m), 500);
        EXPECT_EQ(w().Master[i]->size(), QSize(m.width(), m.height()));
        EXPECT_GT(m.fontSize(), 36);
    }
    EXPECT_EQ(w().Text1[0]->toPlainText(), "Transfold 1.0");
    EXPECT_FALSE(w().Text1[1]->toPlainText().isEmpty());
    // The preview is 2 pixels larger than a master each way, so 360 gives 362.
    EXPECT_EQ(w().PreView->size(), QSize(362, studio().Master(0).height() + 2));
}

TEST_F(FormMainStartUp, FontListHoldsEveryFamilyOnceSortedAndTheMastersFont)
{
    // The expected list comes from the same helper on the same database, so this test shows what
    // the box is filled with; the helper's own rules are checked in the FontList test.
    const QStringList families = FontListFamilies(QFontDatabase::families());
    // Fatal on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(w().FontList->count(), families.size());
    for (int k = 0; k < families.size(); ++k) {
        ASSERT_EQ(w().FontList->itemText(k), families[k]) << k;
    }
    EXPECT_EQ(w().FontList->currentText(), studio().Master(0).fontName());
    EXPECT_EQ(studio().Master(1).fontName(), studio().Master(0).fontName());
    // The expected name goes through ResolveFamily too, so the check does not need Impact itself
    // to be installed.
    EXPECT_EQ(studio().Master(0).fontName(), ResolveFamily("Impact"));
}

// A family that several foundries have comes once, without the foundry; the names are sorted
// as the system sorts them, whatever order the database gives.
TEST(FontList, EachFamilyOnceWithoutItsFoundrySorted)
{
    // Seven entries make four families: Nimbus Sans and C059 come from two foundries each, DejaVu
    // Sans is listed twice and Bitstream Charter once.
    const QStringList database{"Nimbus Sans [UKWN]", "DejaVu Sans",       "C059 [urw]", "Nimbus Sans [urw]",
                               "C059 [UKWN]",        "Bitstream Charter", "DejaVu Sans"};
    EXPECT_EQ(FontListFamilies(database),
              (QStringList{"Bitstream Charter", "C059", "DejaVu Sans", "Nimbus Sans"}));
    // The bracketed foundry goes together with the space before it; a name without brackets is
    // returned unchanged.
    EXPECT_EQ(FamilyWithoutFoundry("C059 [urw]"), "C059");
    EXPECT_EQ(FamilyWithoutFoundry("Noto Sans"), "Noto Sans");
    EXPECT_TRUE(FontListFamilies({}).isEmpty());
}

TEST_F(FormMainStartUp, ColorBarsShareThePictureAndLieBehindTheCaptionFrames)
{
    const Picture picture = ColorBarPicture();
    EXPECT_EQ(QSize(picture.width(), picture.height()), QSize(184, 56));
    // The widget is 185 x 57, one pixel more each way than the picture, so the copy is cut to the
    // picture's own area before comparing.
    const QImage bar = Shown(w().ColorBar[0]).copy(0, 0, 184, 56);
    EXPECT_EQ(bar, Pixels(picture.image()));
    EXPECT_EQ(Shown(w().ColorBar[1]).copy(0, 0, 184, 56), bar);
    EXPECT_EQ(w().ColorBar[0]->size(), QSize(185, 57));
    for (int i = 0; i < 2; ++i) {
        // A smaller index lies further back. ColorBar(1), at x 496 to 681 and y 16 to 73, falls
        // wholly inside Frame2(1), so the stacking order decides which of them shows.
        EXPECT_LT(StackIndex(w().ColorBar[i]), StackIndex(w().Frame2[i])) << i;
    }
    // a real range of colours to pick from
    QSet<std::int64_t> colors;
    // Every fourth pixel each way gives 14 x 46 = 644 samples, of which more than 200 must be
    // different colours.
    for (int y = 0; y < 56; y += 4) {
        for (int x = 0; x < 184; x += 4) {
            colors.insert(bar.pixel(x, y));
        }
    }
    EXPECT_GT(colors.size(), 200);
}

TEST_F(FormMainStartUp, ConverterBesideTheProgramEnablesBmpToPng)
{
    // The name matches in any letter case, with or without .exe, but only as a whole: another
    // ending or a letter in front rules it out.
    const std::pair<const char*, bool> cases[] = {
        {"bmp2png", true},     {"BMP2PNG.EXE", true}, {"Bmp2Png.exe", true},
        {"bmp2png.sh", false}, {"xbmp2png", false},
    };
    for (const auto& [name, enabled] : cases) {
        SCOPED_TRACE(name);
        const QString path = QDir(executableFolder()).filePath(name);
        QFile file(path);
        // An empty file is enough here, since the fixture records process starts instead of
        // running them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        // The file has to exist before Open(), because the button's state is checked on the window
        // opened here.
        Open();
        EXPECT_EQ(w().Command5->isEnabled(), enabled);
        // the converter found is the one BMP to PNG starts
        ASSERT_TRUE(QDir(programFolder()).mkpath("AniBase"));
        QFile frame(QDir(programFolder()).filePath("AniBase/fade01.bmp"));
        ASSERT_TRUE(frame.open(QIODevice::WriteOnly));
        frame.close();
        // Drops the starts recorded for earlier cases, so that the count below belongs to this
        // name alone.
        m_processes.starts.clear();
        QTest::mouseClick(w().Command5, Qt::LeftButton);
        w().actionConvert->trigger();
        // The button and the menu action each start the converter once, which makes 2. When it is
        // off, neither the click nor the trigger may start anything.
        EXPECT_EQ(m_processes.starts.size(), enabled ? 2 : 0);
        for (const RecordingProcesses::Start& start : m_processes.starts) {
            EXPECT_EQ(start.program, path);
        }
        // A converter left behind would enable the button in the cases that expect it off, and
        // would keep the folder below from being made under the same name.
        ASSERT_TRUE(QFile::remove(path));
    }
    // A folder with the right name is not a converter: only a file counts.
    ASSERT_TRUE(QDir(executableFolder()).mkdir("bmp2png"));
    Open();
    EXPECT_FALSE(w().Command5->isEnabled());
}

// An element and its expected rectangle, in the coordinates of its parent widget; the name only
// labels a failure.
struct Place {
    const char* name;
    QWidget* widget;
    QRect rect;
};

TEST_F(FormMainStartUp, ElementsLieAtTheirLayoutPlaces)
{
    // Overlaps are part of the layout: Picture1(0) reaches x 430 while Picture1(1) starts at 321,
    // and AniImage(0) runs past the right edge of the 737 wide Framepic, which clips it.
    // ElementsListedEarlierLieAbove checks which one is on top.
    const Place places[] = {
        {"Command1", w().Command1, {408, 520, 81, 23}},
        {"Command2", w().Command2, {496, 520, 81, 23}},
        {"Command3", w().Command3, {672, 520, 81, 23}},
        {"Command4", w().Command4, {8, 520, 81, 25}},
        {"Command5", w().Command5, {584, 520, 81, 23}},
        {"Combo1", w().Combo1, {272, 520, 129, 20}},
        {"FontList", w().FontList, {272, 16, 129, 20}},
        {"HScroll1", w().HScroll1, {272, 56, 217, 16}},
        {"Frame1", w().Frame1, {0, 168, 753, 345}},
        {"Frame4", w().Frame4, {0, 160, 753, 337}},
        {"Frame2(0)", w().Frame2[0], {0, 2, 265, 73}},
        {"Frame2(1)", w().Frame2[1], {488, 2, 265, 73}},
        {"Text1(0)", w().Text1[0], {8, 13, 185, 56}},
        {"Check1(1)", w().Check1[1], {200, 8, 49, 17}},
        {"Check2(1)", w().Check2[1], {200, 24, 57, 17}},
        {"FontLabel(1)", w().FontLabel[1], {224, 44, 17, 12}},
        {"Bcolor(0)", w().Bcolor[0], {216, 40, 41, 25}},
        {"Picture1(0)", w().Picture1[0], {0, 80, 430, 417}},
        {"Picture1(1)", w().Picture1[1], {321, 80, 430, 417}},
        {"PicV(0)", w().PicV[0], {0, 0, 17, 416}},
        {"PicV(1)", w().PicV[1], {408, 0, 17, 416}},
        {"Framepic", w().Framepic, {8, 16, 737, 313}},
        {"Label4", w().Label4, {0, 328, 746, 19}},
        {"Label5", w().Label5, {408, 40, 73, 16}},
        {"Wlabel", w().Wlabel, {336, 40, 41, 17}},
        {"picMode(0)", w().picMode[0], {408, 8, 73, 17}},
        {"picMode(1)", w().picMode[1], {408, 24, 73, 17}},
        {"ColorBar(1)", w().ColorBar[1], {496, 16, 185, 57}},
        {"AniImage(0)", w().AniImage[0], {640, 264, 350, 73}},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(p.widget->geometry(), p.rect);
    }
    // Only the position is checked, as a master's size follows its surface. Master(0) starts at x
    // 16, the last column of the 17 wide PicV(0), which lies above it.
    EXPECT_EQ(w().Master[0]->pos(), QPoint(16, 0));
    EXPECT_EQ(w().Master[1]->pos(), QPoint(0, 0));
    // The scroll bars and masters are children of the viewport, so their places count from its
    // corner and not from that of Picture1.
    EXPECT_EQ(w().PicV[0]->parentWidget(), w().Picture1[0]->viewport());
    EXPECT_EQ(w().Master[1]->parentWidget(), w().Picture1[1]->viewport());
    EXPECT_EQ(w().AniImage[4]->parentWidget(), w().Framepic);
}

TEST_F(FormMainStartUp, ElementsListedEarlierLieAbove)
{
    // The first of each pair must be on top. The order does not simply follow the array index:
    // AniImage 8 lies above 7, yet 4 lies above 5.
    const std::pair<QWidget*, QWidget*> aboveBelow[] = {
        {w().Frame1, w().Picture1[0]},      {w().Frame1, w().Picture1[1]},
        {w().Picture1[1], w().Picture1[0]}, {w().Frame4, w().Frame1},
        {w().Frame2[1], w().HScroll1},      {w().Label1, w().Wlabel},
        {w().PicV[0], w().Master[0]},       {w().FontLabel[0], w().Bcolor[0]},
        {w().Framepic, w().Label4},         {w().AniImage[8], w().AniImage[7]},
        {w().AniImage[6], w().AniImage[0]}, {w().AniImage[4], w().AniImage[5]},
    };
    for (std::size_t k = 0; k < std::size(aboveBelow); ++k) {
        SCOPED_TRACE(k);
        // Stack positions can be compared only between children of the same parent, so that is
        // checked first.
        EXPECT_EQ(aboveBelow[k].first->parentWidget(), aboveBelow[k].second->parentWidget());
        EXPECT_GT(StackIndex(aboveBelow[k].first), StackIndex(aboveBelow[k].second));
    }
}

TEST_F(FormMainStartUp, TextsColorsAndTips)
{
    EXPECT_EQ(w().Frame1->title(), "BitMaps");
    EXPECT_EQ(w().Frame2[0]->title(), "Text1");
    EXPECT_EQ(w().Frame2[1]->title(), "Text2");
    EXPECT_EQ(w().Label4->text(), "Bitmap View");
    EXPECT_EQ(w().Command2->toolTip(), "Save to Bitmap file");
    // without a converter beside the program the tip goes on to say why the button is off
    EXPECT_TRUE(w().Command5->toolTip().startsWith("Convert Bmp to Png"))
        << w().Command5->toolTip().toStdString();
    EXPECT_EQ(w().Command1->toolTip(), "Draw image");
    EXPECT_EQ(w().Picture1[0]->toolTip(), "Drop Picture");
    EXPECT_EQ(w().FontLabel[0]->toolTip(), "FontColor");
    EXPECT_EQ(w().Bcolor[1]->toolTip(), "BackColor");
    // The Window role carries the colour being shown: the first caption is white on black, the
    // second yellow on blue.
    EXPECT_EQ(w().FontLabel[0]->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(w().Bcolor[0]->palette().color(QPalette::Window), QColor(0, 0, 0));
    EXPECT_EQ(w().FontLabel[1]->palette().color(QPalette::Window), QColor(255, 255, 0));
    EXPECT_EQ(w().Bcolor[1]->palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_EQ(w().FontLabel[0]->palette().color(QPalette::WindowText), QColor(255, 192, 192));
    EXPECT_EQ(w().Framepic->palette().color(QPalette::Window), QColor(255, 255, 255));
    EXPECT_EQ(w().Check1[0]->isChecked(), true);
    EXPECT_EQ(w().Check2[1]->isChecked(), true);
    EXPECT_EQ(w().mnfile->title(), "File");
    EXPECT_EQ(w().mnh->title(), "Help");
    // Comparing the whole list fixes the order as well, and an added entry, even a separator,
    // makes it fail.
    EXPECT_EQ(w().mnfile->actions(), (QList<QAction*>{w().mnopen, w().mnsaveto, w().mnframesfolder,
                                                      w().mnexport, w().mnafresh, w().mnend}));
    EXPECT_EQ(w().mnsaveto->text(), "Save Frames To…");
    EXPECT_EQ(w().mnframesfolder->text(), "Open Frames Folder");
    EXPECT_EQ(w().mnexport->text(), "Export Animation…");
    EXPECT_EQ(w().mnh->actions(), (QList<QAction*>{w().mnhelp, w().mnabout}));
    // QFontInfo gives the family really in use, not the one asked for, so the expected name is
    // resolved in the same way.
    EXPECT_EQ(QFontInfo(w().Text1[0]->font()).family(), ResolveFamily(QString::fromUtf8("ＭＳ Ｐゴシック")));
}

} // namespace
} // namespace transfold::app::testing
