// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include "transfold/app/captions_controller.h"
#include "transfold/app/click_widgets.h"
#include "transfold/app/look.h"
#include "transfold/app/surface_view.h"
#include "transfold/cli/command_line.h"
#include "transfold/core/color.h"
#include "transfold/core/frame_files.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

using FormMainCaptions = WindowTest;

// Drives the main window's caption controls with mouse and key events and checks what reaches the
// studio's two masters. Many tests compare a master's picture before and after an event, which
// tells a change that redraws at once from one that waits. A colour pick runs in a fixed order: a
// click on a swatch raises that side's bar above its frame, a move over the bar only previews, and
// a release there stores the colour, redraws and lowers the bar. Font picks are checked against
// the frames that the command line renders for the same face.
QImage Shown(Studio& studio, int i)
{
    return Pixels(studio.Master(i).qimage());
}
using testing::Shown; // what a widget shows, beside what a master holds

int CountColor(const Surface& s, Color color)
{
    // Only exact matches count, so a near shade adds nothing; each comparison adds 0 or 1.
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
    // Reads the palette rather than grabbed pixels, so the result does not depend on the swatch
    // having been painted yet.
    return swatch->palette().color(QPalette::Window);
}

TEST_F(FormMainCaptions, TheSecondCharacterOfAnEmptiedBoxRedrawsBothMasters)
{
    // One character in an emptied box leaves both masters as they were; the redraw comes with the
    // second.
    QPlainTextEdit* box = w().Text1[0];
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    ASSERT_TRUE(box->toPlainText().isEmpty());
    // Taken after the deletion, so that anything the emptying itself did to the masters stays out
    // of the comparison.
    const QImage before0 = Shown(studio(), 0);
    const QImage before1 = Shown(studio(), 1);
    QTest::keyClicks(box, "A");
    EXPECT_EQ(Shown(studio(), 0), before0);
    EXPECT_EQ(Shown(studio(), 1), before1);
    QTest::keyClicks(box, "B");
    EXPECT_NE(Shown(studio(), 0), before0);
    EXPECT_EQ(studio().caption(0).text, "AB");
    // Only side 0's text changed, yet both masters must come out of the redraw equally high.
    EXPECT_EQ(studio().Master(1).height(), studio().Master(0).height());
}

TEST_F(FormMainCaptions, BoldWaitsForTheNextRedrawAndShadowRedrawsAtOnce)
{
    const QImage bold = Shown(studio(), 0);
    // The click changes the master's font flag but not its picture, which still shows bold text.
    QTest::mouseClick(w().Check1[0], Qt::LeftButton);
    EXPECT_FALSE(studio().Master(0).fontBold());
    EXPECT_EQ(Shown(studio(), 0), bold);

    // The shadow's colour is a blend of text and background, so pixels of exactly that colour show
    // whether a shadow is drawn: some before the click, none after it.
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
    // A higher stack index is nearer the front: the click has brought the bar out from behind the
    // caption frame.
    EXPECT_GT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));

    const QImage before = Shown(studio(), 0);
    const QColor backSwatch = SwatchColor(w().Bcolor[0]);
    const QPoint at(30, 20);
    const Color p = ShownColor(w().ColorBar[0], at);
    MoveOver(w().ColorBar[0], at);
    // the text swatch is the chosen one: it previews, the background swatch does not
    EXPECT_EQ(SwatchColor(w().FontLabel[0]), ToQColor(p));
    EXPECT_EQ(SwatchColor(w().Bcolor[0]), backSwatch);
    EXPECT_FALSE(w().Label5->isHidden());
    EXPECT_EQ(w().Label5->text(), ColorReadout(p));
    // A preview touches the swatch and the readout only; the master waits for the release.
    EXPECT_EQ(Shown(studio(), 0), before);

    ReleaseOver(w().ColorBar[0], at);
    EXPECT_EQ(studio().Master(0).foreColor(), p);
    // The release sets just the colour of the chosen swatch, so the background must be the one
    // read at the start.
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
    // Color keeps red in its lowest byte and the readout writes red, green and blue as three
    // padded decimals, so 0x000AFF31 reads 049,255,010.
    for (const Color c :
         {Color{0x00000000}, Color{0x00FFFFFF}, Color{0x000AFF31}, Color{0x00585858}, Color{0x00808080}}) {
        const QString text = ColorReadout(c);
        SCOPED_TRACE(text.toStdString());
        // contentsRect leaves out the label's border, so text that only fits over the border fails
        // here.
        EXPECT_LE(readout->fontMetrics().horizontalAdvance(text), readout->contentsRect().width());
    }
}

// Positions between pixels (a scaled screen gives halves) belong to the pixel they lie in.
TEST_F(FormMainCaptions, PointerBetweenPixelsReadsThePixelItLiesIn)
{
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    const QImage bar = Shown(w().ColorBar[0]);
    // An x of -1 means that no suitable pixel has been found yet.
    QPoint at(-1, 20);
    for (int x = 0; x + 1 < bar.width() && at.x() < 0; ++x) {
        // The pixel below and to the right must differ in colour, or reading the wrong one would
        // go unnoticed. For x = 30 the pointer goes to (30.5, 20.5): cutting off the fraction
        // gives (30, 20), rounding up gives (31, 21).
        if (bar.pixel(x, 20) != bar.pixel(x + 1, 21)) {
            at.setX(x);
        }
    }
    ASSERT_GE(at.x(), 0);
    const Color p = ShownColor(w().ColorBar[0], at);
    const QPointF between(at.x() + 0.5, at.y() + 0.5);
    // Built by hand because QTest's mouse calls take whole-pixel points and could not carry the
    // halves.
    QMouseEvent move(QEvent::MouseMove, between, w().ColorBar[0]->mapToGlobal(between), Qt::NoButton,
                     Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w().ColorBar[0], &move);
    EXPECT_EQ(w().Label5->text().toStdString(), ColorReadout(p).toStdString());
    // The left button is the one released, and none is held afterwards, hence the two different
    // button arguments.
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
    const QColor textSwatch = SwatchColor(w().FontLabel[1]);
    const QPoint at(150, 40);
    const Color p = ShownColor(w().ColorBar[1], at);
    // Moves with the button held down, so a drag over the bar must preview as plain movement does.
    MoveOver(w().ColorBar[1], at, Qt::LeftButton);
    // the background swatch is the chosen one: it previews, the text swatch does not
    EXPECT_EQ(SwatchColor(w().Bcolor[1]), ToQColor(p));
    EXPECT_EQ(SwatchColor(w().FontLabel[1]), textSwatch);
    ReleaseOver(w().ColorBar[1], at);
    EXPECT_EQ(studio().Master(1).backColor(), p);
    EXPECT_EQ(studio().Master(1).foreColor(), fore);
    EXPECT_EQ(studio().Master(0).backColor(), otherBack);
    // The corner pixel is bare background, so it shows that the master was redrawn with the new
    // colour and not just told of it.
    EXPECT_EQ(studio().Master(1).PixelAt(0, 0), static_cast<std::int64_t>(p));
}

TEST_F(FormMainCaptions, PointerOutsideTheBarIsIgnoredAndAReleaseThereClosesWithoutPicking)
{
    QTest::mouseClick(w().FontLabel[0], Qt::LeftButton);
    const Color fore = studio().Master(0).foreColor();
    const QImage before = Shown(studio(), 0);
    // A move inside first gives the readout and the swatch a preview, which the moves outside must
    // leave alone.
    MoveOver(w().ColorBar[0], QPoint(10, 10));
    const QString readout = w().Label5->text();
    // The points leave the bar to the left, below and to the right. (185, 0) and (0, 57) are each
    // out by one coordinate only, so width and height are both tested.
    for (const QPoint outside : {QPoint(-5, 20), QPoint(20, 300), QPoint(185, 0), QPoint(0, 57)}) {
        MoveOver(w().ColorBar[0], outside, Qt::LeftButton);
        EXPECT_EQ(w().Label5->text(), readout);
    }
    ReleaseOver(w().ColorBar[0], QPoint(400, -30));
    EXPECT_EQ(studio().Master(0).foreColor(), fore);
    EXPECT_EQ(Shown(studio(), 0), before);
    // The swatch had been previewing the colour at (10, 10); closing without a pick must give it
    // back the master's own colour.
    EXPECT_EQ(SwatchColor(w().FontLabel[0]), ToQColor(fore));
    EXPECT_TRUE(w().Label5->isHidden());
    EXPECT_LT(StackIndex(w().ColorBar[0]), StackIndex(w().Frame2[0]));
}

TEST_F(FormMainCaptions, ABarLeftOpenPicksInPictureModeAndDrawsTheCaptions)
{
    QTest::mouseClick(w().FontLabel[1], Qt::LeftButton);
    // Changing the mode does not close the bar opened by the click before, so it can still take a
    // release.
    QTest::mouseClick(w().picMode[1], Qt::LeftButton);
    ASSERT_EQ(studio().mode(), MasterMode::Picture);
    // Guards the check after the release, where a height other than 288 shows that captions have
    // replaced the picture.
    ASSERT_EQ(studio().Master(0).height(), 288);
    ReleaseOver(w().ColorBar[1], QPoint(100, 30));
    // The pick was made on side 1, but side 0 is checked: leaving the picture redraws both.
    EXPECT_NE(studio().Master(0).height(), 288);
    EXPECT_EQ(studio().Master(0).PixelAt(0, 0), static_cast<std::int64_t>(studio().Master(0).backColor()));
}

// Opens FontList's popup and, as a user does, types the face and presses Enter.
void TypeIntoPopup(QComboBox* list, const QString& face)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    // The popup has to be on screen before it can take the keys. A failed ASSERT leaves only this
    // helper, so callers check the number of picks themselves.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    QTest::keyClicks(view, face);
    // Confirms that the typed letters selected exactly this face and not another that starts
    // alike, before Enter takes it.
    ASSERT_EQ(view->currentIndex().data().toString(), face);
    QTest::keyClick(view, Qt::Key_Return);
    ASSERT_FALSE(view->window()->isVisible());
}

// Opens the popup and clicks the face's entry.
void ClickInPopup(QComboBox* list, const QString& face)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    // findText gives -1 for a face not in the list, which makes an invalid index and ends the
    // helper at the next check.
    const QModelIndex entry = list->model()->index(list->findText(face), 0);
    ASSERT_TRUE(entry.isValid());
    // An entry further down the list lies outside the visible part, where a click on its rectangle
    // would miss it.
    view->scrollTo(entry);
    const QPoint at = view->visualRect(entry).center();
    // visualRect is in the viewport's coordinates, so the mouse events go to the viewport and not
    // to the view.
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(view->window()->isVisible());
}

// The frames that transfold render writes for a face, decoded.
std::vector<QImage> RenderedFrames(const QString& folder, const QString& face)
{
    QString outText;
    QString errText;
    QTextStream out(&outText);
    QTextStream err(&errText);
    // Runs the command in this process, with its output caught in strings so that a failure can
    // show the error text.
    const ExitCode code = RunCommandLine(
        {QStringLiteral("render"), QStringLiteral("-o"), folder, QStringLiteral("--font"), face}, out, err);
    EXPECT_EQ(code, ExitCode::Success) << errText.toStdString();
    std::vector<QImage> frames;
    // The count is not known here, so files are read from 0 until one fails to load: with frames 0
    // to 5 the loop stops at 6. A damaged frame would end it too, which is why the caller compares
    // the count.
    for (int k = 0;; ++k) {
        const QImage frame(QDir(folder).filePath(FrameFileName(k)));
        if (frame.isNull()) {
            break;
        }
        frames.push_back(Pixels(frame));
    }
    return frames;
}

// A face chosen in the popup is picked once: the window's frames are those of the command line
// for that face (a second pick would fit the captions again from the first pick's sizes).
TEST_F(FormMainCaptions, AFaceChosenInThePopupGivesTheCommandLinesFrames)
{
    const QString faces[] = {QStringLiteral("Liberation Serif"), QStringLiteral("Liberation Mono"),
                             QStringLiteral("DejaVu Sans Mono")};
    // Numbers the output folders. Each run needs its own, since frames left by another would be
    // read as part of this one.
    int face = 0;
    for (const QString& family : faces) {
        for (const bool typed : {true, false}) {
            SCOPED_TRACE(family.toStdString() + (typed ? " typed" : " clicked"));
            if (w().FontList->findText(family) < 0) {
                ADD_FAILURE() << "font not installed (scripts/setup.sh installs it)";
                // A missing font fails the test but lets the other faces still run.
                continue;
            }
            // Opened again for each run because a pick fits the captions from the sizes it finds,
            // and those of the last pick would change the result. The spy comes after it so as to
            // watch the current window.
            Open();
            QSignalSpy picks(win().findChild<CaptionsController*>("captions"),
                             &CaptionsController::fontPicked);
            if (typed) {
                TypeIntoPopup(w().FontList, family);
            } else {
                ClickInPopup(w().FontList, family);
            }
            ASSERT_EQ(picks.count(), 1);
            EXPECT_EQ(picks.first().first().toString(), family);
            EXPECT_EQ(studio().Master(0).fontName(), family);
            EXPECT_EQ(w().FontList->currentText(), family);
            ClickDraw();

            // one headless pick of the same face after the same start-up
            Studio once;
            StartUp(once);
            once.FontPick(family);
            EXPECT_EQ(studio().Master(0).fontSize(), once.Master(0).fontSize());
            EXPECT_EQ(studio().Master(1).fontSize(), once.Master(1).fontSize());

            const QString folder = QDir(scratch()).filePath(QString::number(face++));
            const std::vector<QImage> rendered = RenderedFrames(folder, family);
            // Steps run from 0 to maxstep, so a maxstep of 5 means 6 frames. The loop below
            // indexes both lists by k and relies on this.
            ASSERT_EQ(static_cast<int>(rendered.size()), studio().maxstep() + 1);
            for (std::size_t k = 0; k < rendered.size(); ++k) {
                EXPECT_EQ(Pixels(studio().AniImage()[k].image()), rendered[k]) << "frame " << k;
            }
        }
    }
}

TEST_F(FormMainCaptions, ChoosingTheFaceAlreadyShownPicksItAgain)
{
    // Turns bold off without a redraw, so the picture still shows bold until something draws it
    // again.
    QTest::mouseClick(w().Check1[0], Qt::LeftButton);
    ASSERT_FALSE(studio().Master(0).fontBold());
    const QImage bold = Shown(studio(), 0);
    QSignalSpy picks(win().findChild<CaptionsController*>("captions"), &CaptionsController::fontPicked);
    // The list's index does not change here, so a handler tied to currentIndexChanged would miss
    // this pick.
    TypeIntoPopup(w().FontList, w().FontList->currentText());
    EXPECT_EQ(picks.count(), 1);
    EXPECT_NE(Shown(studio(), 0), bold);
}

// The caption frame's top line runs through the middle of its caption "Text1"/"Text2", above
// Bold at y = 8, as a frame's border does on the desktop it was laid out for.
TEST_F(FormMainCaptions, TheCaptionFramesBorderRunsThroughItsCaptionAboveBold)
{
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto* frame = static_cast<ClickableGroupBox*>(w().Frame2[i]);
        const QImage shot = frame->grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The positions below are widget coordinates used as pixels, which holds only while the
        // grab is not scaled.
        ASSERT_EQ(shot.size(), frame->size());
        const QRgb line = ToQColor(kButtonShadow).rgb();
        // between the caption and Bold, the first grey row from the top
        int row = -1;
        for (int y = 0; y < shot.height() && row < 0; ++y) {
            if (shot.pixel(150, y) == line) {
                row = y;
            }
        }
        // half the height of the caption's font
        const QFontMetrics metrics(frame->font());
        // If column 150 has no line, row is still -1 and this fails. The division drops a half: a
        // height of 15 puts the line at 7.
        EXPECT_EQ(row, metrics.height() / 2);
        EXPECT_LT(row, w().Check1[i]->y());
        // the line does not run through the caption: its background stands over the line, a gap
        // at least as wide as the caption's text
        int gapLeft = -1;
        int gapRight = -1;
        // Walks along the line's row: the first pixel of another colour opens the gap, the next
        // one of the line's colour closes it. With line up to 7 and again from 46, the gap is 8 to
        // 45.
        for (int x = 2; x < shot.width() && gapRight < 0; ++x) {
            const bool onLine = shot.pixel(x, row) == line;
            if (gapLeft < 0 && !onLine) {
                gapLeft = x;
            } else if (gapLeft >= 0 && onLine) {
                gapRight = x - 1;
            }
        }
        ASSERT_GE(gapLeft, 0);
        // Both ends belong to the gap, hence the -1: a caption 38 wide starting at 8 ends at 8 +
        // 38 - 1 = 45.
        ASSERT_GE(gapRight, gapLeft + metrics.horizontalAdvance(frame->title()) - 1);
        // the caption's dark ink lies above and below the line, inside the gap
        const QRect title(QPoint(gapLeft, 0), QPoint(gapRight, metrics.height() - 1));
        // Both start beyond the rows searched, so a caption with no dark pixel fails the two
        // checks after the loop.
        int inkTop = shot.height();
        int inkBottom = -1;
        for (int y = title.top(); y <= title.bottom(); ++y) {
            for (int x = title.left(); x <= title.right(); ++x) {
                if (qGray(shot.pixel(x, y)) < 96) {
                    inkTop = std::min(inkTop, y);
                    inkBottom = std::max(inkBottom, y);
                }
            }
        }
        EXPECT_LT(inkTop, row);
        EXPECT_GT(inkBottom, row);
        // nor through Bold
        for (int x = w().Check1[i]->x(); x < w().Check1[i]->x() + w().Check1[i]->width(); ++x) {
            EXPECT_NE(shot.pixel(x, w().Check1[i]->y()), line) << x;
        }
    }
}

} // namespace
} // namespace transfold::app::testing
