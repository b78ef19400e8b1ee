// SPDX-License-Identifier: GPL-3.0-or-later
// The preview window plays the frame list as Make would write it, over the six backgrounds,
// and is driven by its buttons and keys; what goes wrong is said inside it.
#include "loopsmith/app/preview_window.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include "loopsmith/app/preview_cells.h"
#include "loopsmith/tests/core/gif_builder.h"
#include "loopsmith/tests/window/preview_probe.h"

namespace loopsmith::test {
namespace {

const std::vector<Rgb> kRedBlue = {{255, 0, 0}, {0, 0, 255}};

// 8 x 8: the left half colour index `left`, the right half `right`.
Bytes Halves(std::uint8_t left, std::uint8_t right, std::optional<std::uint8_t> transparentIndex)
{
    Bytes pixels;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            pixels.push_back(x < 4 ? left : right);
        }
    }
    return PlainGif(kRedBlue, transparentIndex, pixels, 8, 8);
}

class PreviewWindowTest : public ::testing::Test {
protected:
    // Frames written to the folder, each with its delay text.
    std::vector<FrameEntry> Frames(const std::vector<std::pair<Bytes, std::string>>& frames)
    {
        std::vector<FrameEntry> entries;
        for (const auto& [bytes, delay] : frames) {
            const auto path = folder.write("f" + std::to_string(entries.size()) + ".gif", bytes);
            entries.push_back({path.string(), delay});
        }
        return entries;
    }

    // Shows the window and, when it was given frames, waits until it has assembled them and
    // shows the first.
    void ShowActive(bool givenFrames = true)
    {
        const auto show = [this] {
            window.show();
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        };
        if (givenFrames) {
            Settled(show);
        } else {
            show();
        }
    }

    // Runs `action` and waits until the frames it leads to are assembled and the current one is
    // on show (or they failed).
    template <typename Action>
    void Settled(Action action)
    {
        QSignalSpy assembled(&window, &PreviewWindow::framesAssembled);
        action();
        ASSERT_TRUE(assembled.count() > 0 || assembled.wait(10000));
        WaitShown();
    }

    // Waits until the current frame's picture is on show.
    void WaitShown()
    {
        if (PreviewFrameCount(window) == 0) {
            return;
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return m_lastShown == PreviewCurrentFrame(window); }, 10000));
    }

    void SetUp() override
    {
        QObject::connect(&window, &PreviewWindow::frameShown, [this](int index) { m_lastShown = index; });
    }

    // The colour of the cells' pixel `offset` from the centre of cell `cell`.
    QColor CellPixel(int cell, QPoint offset)
    {
        auto* cells = window.findChild<PreviewCells*>(QStringLiteral("PreviewCells"));
        const QImage shot = cells->grab().toImage();
        return shot.pixelColor(cells->cellRect(cell).center() + offset);
    }

    QTimer* Timer() { return window.findChild<QTimer*>(QStringLiteral("PreviewTimer")); }

    // Gives the shown window the frames, and lets it assemble them.
    void SetFrames(const std::vector<FrameEntry>& entries)
    {
        Settled([&] { window.setFrames(entries, AsDeclared()); });
    }

    TempFolder folder;
    PreviewWindow window;
    int m_lastShown = -1;
};

TEST_F(PreviewWindowTest, IsATopLevelWindowOfItsOwnTitledLoopsmithPreview)
{
    QWidget owner;
    auto* preview = new PreviewWindow(&owner);
    EXPECT_TRUE(preview->isWindow());
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("Loopsmith Preview"));
    EXPECT_FALSE(preview->isModal());
}

TEST_F(PreviewWindowTest, ShowsEachFrameOverTheSixBackgroundsWithDisposalAndTransparency)
{
    // frame 1 is red and blue, opaque; frame 2 declares red (0) transparent, so once frame 1's
    // area is given back to the background its left half shows each cell's own colour
    window.setFrames(Frames({{Halves(0, 1, std::nullopt), "50"}, {Halves(0, 1, 0), "50"}}), AsDeclared());
    ShowActive();
    PreviewPause(window);
    ASSERT_EQ(PreviewFrameCount(window), 2);
    ASSERT_EQ(PreviewCurrentFrame(window), 0);
    const auto& backgrounds = PreviewCells::backgrounds();
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(CellPixel(cell, {-2, 0}), QColor(255, 0, 0));
        EXPECT_EQ(CellPixel(cell, {2, 0}), QColor(0, 0, 255));
        EXPECT_EQ(CellPixel(cell, {0, 20}), backgrounds[static_cast<std::size_t>(cell)]);
    }
    PreviewStepForward(window);
    ASSERT_EQ(PreviewCurrentFrame(window), 1);
    WaitShown();
    for (int cell = 0; cell < 6; ++cell) {
        SCOPED_TRACE(cell);
        EXPECT_EQ(CellPixel(cell, {-2, 0}), backgrounds[static_cast<std::size_t>(cell)]);
        EXPECT_EQ(CellPixel(cell, {2, 0}), QColor(0, 0, 255));
    }
    EXPECT_EQ(backgrounds[0], QColor(0xFF, 0xFF, 0xFF));
    EXPECT_EQ(backgrounds[3], QColor(0xFF, 0x00, 0x00));
    EXPECT_EQ(backgrounds[5], QColor(0x00, 0x00, 0xFF));
}

TEST_F(PreviewWindowTest, PlaysEachFrameForItsOwnDelayWithZeroAndOneAsTenHundredths)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    window.setFrames(Frames({{gif, "0"}, {gif, "1"}, {gif, "15"}, {gif, "2"}}), AsDeclared());
    ShowActive();
    const int expected[] = {100, 100, 150, 20};
    for (int frame = 0; frame < 4; ++frame) {
        SCOPED_TRACE(frame);
        if (frame > 0) {
            // the timer moves the animation on by itself
            EXPECT_TRUE(QTest::qWaitFor([&] { return PreviewCurrentFrame(window) == frame; }, 5000));
        }
        EXPECT_TRUE(Timer()->isActive());
        EXPECT_EQ(Timer()->interval(), expected[frame]);
    }
    // and after the last frame the first comes again
    EXPECT_TRUE(QTest::qWaitFor([&] { return PreviewCurrentFrame(window) == 0; }, 5000));
}

TEST_F(PreviewWindowTest, SpacePausesAndPlaysArrowsAndButtonsStepAndWrapAround)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    window.setFrames(Frames({{gif, "50"}, {gif, "50"}, {gif, "50"}}), AsDeclared());
    ShowActive();
    ASSERT_TRUE(PreviewPlaying(window));
    // the step buttons say which way they step, one frame each
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PreviewBack"))->text(),
              QStringLiteral("◀ Previous"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PreviewForward"))->text(),
              QStringLiteral("Next ▶"));
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PreviewPlay"))->text(), QStringLiteral("Pause"));
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_FALSE(PreviewPlaying(window));
    EXPECT_FALSE(Timer()->isActive());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PreviewPlay"))->text(), QStringLiteral("Play"));
    const int start = PreviewCurrentFrame(window);
    QTest::keyClick(&window, Qt::Key_Right);
    EXPECT_EQ(PreviewCurrentFrame(window), (start + 1) % 3);
    QTest::keyClick(&window, Qt::Key_Left);
    QTest::keyClick(&window, Qt::Key_Left);
    EXPECT_EQ(PreviewCurrentFrame(window), (start + 2) % 3);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("PreviewForward")), Qt::LeftButton);
    EXPECT_EQ(PreviewCurrentFrame(window), start);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("PreviewBack")), Qt::LeftButton);
    EXPECT_EQ(PreviewCurrentFrame(window), (start + 2) % 3);
    EXPECT_FALSE(PreviewPlaying(window));
    QTest::keyClick(&window, Qt::Key_Space);
    EXPECT_TRUE(PreviewPlaying(window));
    EXPECT_TRUE(Timer()->isActive());
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("PreviewPlay")), Qt::LeftButton);
    EXPECT_FALSE(PreviewPlaying(window));
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_FALSE(window.isVisible());
}

// "Frame 9 of 12" and "Frame 10 of 12, ... (played as 0.10 s)" differ in width; the window
// keeps its size from frame to frame rather than growing and shrinking while it plays, and
// each frame's text still fits.
TEST_F(PreviewWindowTest, KeepsItsSizeFromFrameToFrameWithEveryPositionShownWhole)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    std::vector<std::pair<Bytes, std::string>> frames;
    for (int i = 0; i < 12; ++i) {
        frames.emplace_back(gif, i == 10 ? "1" : "50");
    }
    window.setFrames(Frames(frames), AsDeclared());
    ShowActive();
    QTest::keyClick(&window, Qt::Key_Space);
    ASSERT_FALSE(PreviewPlaying(window));
    auto* position = window.findChild<QLabel*>(QStringLiteral("PreviewPosition"));
    ASSERT_NE(position, nullptr);
    QCoreApplication::processEvents();
    const QSize size = window.size();
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(&window, Qt::Key_Right);
        QCoreApplication::processEvents();
        SCOPED_TRACE(position->text().toStdString());
        EXPECT_EQ(window.size(), size);
        EXPECT_GE(position->contentsRect().width(),
                  position->fontMetrics().horizontalAdvance(position->text()));
    }
}

TEST_F(PreviewWindowTest, FollowsChangesKeepingTheFrameShownAndSaysInsideWhatFails)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    std::vector<FrameEntry> entries = Frames({{gif, "50"}, {gif, "50"}, {gif, "50"}});
    window.setFrames(entries, AsDeclared());
    ShowActive();
    PreviewStepForward(window);
    PreviewStepForward(window);
    ASSERT_EQ(PreviewCurrentFrame(window), 2);

    entries[2].delayText = "70"; // a delay edit keeps the frame on show
    SetFrames(entries);
    EXPECT_EQ(PreviewCurrentFrame(window), 2);
    EXPECT_TRUE(PreviewMessage(window).isEmpty());

    std::vector<FrameEntry> broken = entries;
    broken[1].path = (folder.path() / "gone.gif").string();
    SetFrames(broken);
    EXPECT_EQ(PreviewFrameCount(window), 0);
    EXPECT_TRUE(PreviewMessage(window).contains(QStringLiteral("gone.gif")))
        << PreviewMessage(window).toStdString();
    EXPECT_TRUE(window.findChild<QLabel*>(QStringLiteral("PreviewMessage"))->isVisible());
    EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("PreviewPlay"))->isEnabled());
    EXPECT_EQ(window.findChild<QPushButton*>(QStringLiteral("PreviewPlay"))->text(), QStringLiteral("Play"))
        << "a disabled button offers no pause";
    for (QWidget* top : QApplication::topLevelWidgets()) {
        EXPECT_EQ(qobject_cast<QMessageBox*>(top), nullptr);
    }

    SetFrames({entries[0]}); // a single frame is not an animation
    EXPECT_EQ(PreviewFrameCount(window), 0);
    EXPECT_FALSE(PreviewMessage(window).isEmpty());

    SetFrames(entries);
    EXPECT_EQ(PreviewFrameCount(window), 3);
    EXPECT_EQ(PreviewCurrentFrame(window), 0); // the frame shown before the failure is gone
    EXPECT_TRUE(PreviewMessage(window).isEmpty());
    EXPECT_FALSE(window.findChild<QLabel*>(QStringLiteral("PreviewMessage"))->isVisible());
}

TEST_F(PreviewWindowTest, WhileHiddenItReadsNothingAndCatchesUpWhenShown)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    const std::vector<FrameEntry> entries = Frames({{gif, "50"}, {gif, "50"}});
    window.setFrames(entries, AsDeclared());
    EXPECT_EQ(PreviewFrameCount(window), 0);
    ShowActive();
    EXPECT_EQ(PreviewFrameCount(window), 2);
    window.hide();
    EXPECT_FALSE(Timer()->isActive());
    window.setFrames(Frames({{gif, "50"}, {gif, "50"}, {gif, "50"}}), AsDeclared());
    EXPECT_EQ(PreviewFrameCount(window), 2);
    ShowActive();
    EXPECT_EQ(PreviewFrameCount(window), 3);
    EXPECT_TRUE(Timer()->isActive());
}

TEST_F(PreviewWindowTest, ABurstOfChangesIsAssembledOnceWithTheLastFrames)
{
    const Bytes gif = Halves(0, 1, std::nullopt);
    ShowActive(false);
    int shown = 0;
    QObject::connect(&window, &PreviewWindow::frameShown, [&shown] { ++shown; });
    std::vector<FrameEntry> entries = Frames({{gif, "50"}, {gif, "50"}});
    for (int i = 0; i < 20; ++i) {
        entries.push_back(entries.front());
        window.setFrames(entries, AsDeclared());
    }
    EXPECT_EQ(PreviewFrameCount(window), 0);
    Settled([] { QCoreApplication::processEvents(); });
    EXPECT_EQ(PreviewFrameCount(window), 22);
    EXPECT_EQ(shown, 1);
}

// A plain GIF of `width` x `height`, every pixel red.
Bytes RedGif(std::uint16_t width, std::uint16_t height)
{
    return PlainGif(kRedBlue, std::nullopt, Bytes(std::size_t(width) * height, 0), width, height);
}

TEST_F(PreviewWindowTest, ShowsFramesAt100PercentAndZoomsInWholeStepsWithoutSmoothing)
{
    window.setFrames(Frames({{Halves(0, 1, std::nullopt), "50"}, {Halves(0, 1, std::nullopt), "50"}}),
                     AsDeclared());
    ShowActive();
    PreviewPause(window);
    auto* zoom = window.findChild<QLabel*>(QStringLiteral("PreviewZoom"));
    ASSERT_NE(zoom, nullptr);
    const QColor red(255, 0, 0), blue(0, 0, 255);
    // the 8 x 8 frame lies at -3 ... 4 from a cell's centre at 100 %, at -7 ... 8 at 200 %
    struct Step {
        const char* name;
        Qt::Key key;
        QString shown;
        std::vector<std::pair<QPoint, QColor>> pixels; // offsets from the white cell's centre
    };
    const QColor white(255, 255, 255);
    const Step steps[] = {
        {"100 % at first",
         Qt::Key_unknown,
         QStringLiteral("100 %"),
         {{{-3, 0}, red}, {{-4, 0}, white}, {{4, 0}, blue}}},
        {"Ctrl++: 200 %, square pixels",
         Qt::Key_Plus,
         QStringLiteral("200 %"),
         {{{-7, 0}, red}, {{0, 0}, red}, {{1, 0}, blue}, {{8, 0}, blue}, {{9, 0}, white}}},
        {"Ctrl++: 300 %",
         Qt::Key_Plus,
         QStringLiteral("300 %"),
         {{{-11, 0}, red}, {{12, 0}, blue}, {{13, 0}, white}}},
        {"Ctrl+-: 200 %", Qt::Key_Minus, QStringLiteral("200 %"), {{{-7, 0}, red}, {{9, 0}, white}}},
        {"Ctrl+0: 100 %", Qt::Key_0, QStringLiteral("100 %"), {{{-4, 0}, white}}},
        {"Ctrl+- below 100 %: fit, whole in its cell",
         Qt::Key_Minus,
         QStringLiteral("fit (100 %)"),
         {{{-3, 0}, red}, {{4, 0}, blue}}},
        {"Ctrl++ from fit: 100 %", Qt::Key_Plus, QStringLiteral("100 %"), {{{-3, 0}, red}}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (step.key != Qt::Key_unknown) {
            QTest::keyClick(&window, step.key, Qt::ControlModifier);
        }
        EXPECT_EQ(zoom->text(), step.shown);
        for (const auto& [offset, color] : step.pixels) {
            EXPECT_EQ(CellPixel(0, offset), color) << offset.x();
        }
    }
    // Ctrl with the wheel over the cells zooms in and out
    auto* viewport = window.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"))->viewport();
    const auto wheel = [viewport](int delta) {
        const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
        QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport, &event);
    };
    wheel(120);
    EXPECT_EQ(zoom->text(), QStringLiteral("200 %"));
    wheel(-120);
    EXPECT_EQ(zoom->text(), QStringLiteral("100 %"));
    for (const char* name : {"PreviewZoomIn", "PreviewZoomOut", "PreviewZoomActual", "PreviewZoomFit"}) {
        EXPECT_NE(window.findChild<QAction*>(QLatin1String(name)), nullptr) << name;
    }
    EXPECT_TRUE(window.findChild<QAction*>(QStringLiteral("PreviewZoomIn"))
                    ->shortcuts()
                    .contains(QKeySequence(QKeySequence::ZoomIn)));
}

TEST_F(PreviewWindowTest, OpensAtTheSizeOfTheSixCellsAndScrollsWhenTheyDoNotFit)
{
    const Bytes gif = RedGif(320, 100);
    window.setFrames(Frames({{gif, "50"}, {gif, "50"}}), AsDeclared());
    ShowActive();
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"));
    ASSERT_NE(scroll, nullptr);
    auto* cells = window.findChild<PreviewCells*>(QStringLiteral("PreviewCells"));
    // every cell holds the frame at 100 % with room around it, and nothing scrolls
    EXPECT_GE(cells->cellRect(5).width(), 320);
    EXPECT_GE(cells->cellRect(5).height(), 100);
    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);

    window.resize(200, 300); // smaller than the cells at 100 %, larger than their least size
    QCoreApplication::processEvents();
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
    QTest::keyClick(&window, Qt::Key_F); // fit: no scrolling
    QCoreApplication::processEvents();
    // fitted into cells smaller than the frame: shown below 100 %
    const QString fitted = window.findChild<QLabel*>(QStringLiteral("PreviewZoom"))->text();
    EXPECT_TRUE(fitted.startsWith(QStringLiteral("fit ("))) << fitted.toStdString();
    const int percent = fitted.section(QLatin1Char('('), 1).section(QLatin1Char(' '), 0, 0).toInt();
    EXPECT_GT(percent, 0) << fitted.toStdString();
    EXPECT_LT(percent, 100) << fitted.toStdString();

    EXPECT_EQ(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(PreviewWindowTest, OpensNoLargerThanTheScreenAllowsAndScrollsThere)
{
    // six cells of a 1500 x 1200 frame at 100 % need more than any screen the tests run on
    const Bytes gif = RedGif(1500, 1200);
    window.setFrames(Frames({{gif, "50"}, {gif, "50"}}), AsDeclared());
    ShowActive();
    const QSize screen = window.screen()->availableGeometry().size();
    EXPECT_LE(window.width(), screen.width());
    EXPECT_LE(window.height(), screen.height());
    auto* scroll = window.findChild<QScrollArea*>(QStringLiteral("PreviewScroll"));
    EXPECT_GT(scroll->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(scroll->verticalScrollBar()->maximum(), 0);
}

TEST_F(PreviewWindowTest, AFrameBeyondTheLimitIsNamedAndTheOthersStillPlay)
{
    // 46000 x 46000 declared, with a few bytes of data that are never decoded; Make grows the
    // animation's screen to hold it
    ImageOptions huge;
    huge.width = 46000;
    huge.height = 46000;
    huge.afterCodeSize = Bytes{0x02, 0x4C, 0x01, 0x00};
    const Bytes big = GifBuilder().screen(8, 8, kRedBlue).image(huge).trailer().bytes();
    const Bytes gif = Halves(0, 1, std::nullopt);
    const std::vector<FrameEntry> entries = Frames({{gif, "50"}, {big, "50"}, {gif, "50"}});
    window.setFrames(entries, AsDeclared());
    ShowActive();
    PreviewPause(window);
    EXPECT_EQ(PreviewFrameCount(window), 3);
    EXPECT_TRUE(PreviewMessage(window).contains(
        QStringLiteral("frame 2 (%1)").arg(QString::fromStdString(entries[1].path))))
        << PreviewMessage(window).toStdString();
    EXPECT_TRUE(PreviewMessage(window).contains(QStringLiteral("4096 × 4096")))
        << PreviewMessage(window).toStdString();
    EXPECT_EQ(PreviewCurrentFrame(window), 0);
    PreviewStepForward(window);
    EXPECT_EQ(PreviewCurrentFrame(window), 2); // frame 2 cannot be shown
    WaitShown();
    EXPECT_EQ(CellPixel(0, {-2, 0}), QColor(255, 0, 0));
    PreviewStepBack(window);
    EXPECT_EQ(PreviewCurrentFrame(window), 0);
}

TEST_F(PreviewWindowTest, PlaysAnimationsOfMoreFramesThanTheCacheHoldsForwardAndBack)
{
    // 80 frames of 1024 x 1024 (320 MiB composited), each red but one blue, which the cache
    // cannot hold at once
    const auto red = folder.write("red.gif", RedGif(1024, 1024));
    const auto blue =
        folder.write("blue.gif", PlainGif(kRedBlue, std::nullopt, Bytes(1024 * 1024, 1), 1024, 1024));
    std::vector<FrameEntry> entries(80, FrameEntry{red.string(), "50"});
    entries[40].path = blue.string();
    window.setFrames(entries, AsDeclared());
    ShowActive();
    PreviewPause(window);
    ASSERT_EQ(PreviewFrameCount(window), 80);
    EXPECT_TRUE(PreviewMessage(window).isEmpty()) << PreviewMessage(window).toStdString();
    for (int step = 0; step < 79; ++step) {
        PreviewStepBack(window); // from 0 back round to 1: every frame composited from the start
    }
    WaitShown();
    EXPECT_EQ(PreviewCurrentFrame(window), 1);
    for (int step = 0; step < 39; ++step) {
        PreviewStepForward(window);
        WaitShown();
    }
    EXPECT_EQ(PreviewCurrentFrame(window), 40);
    EXPECT_EQ(CellPixel(0, {0, 0}), QColor(0, 0, 255));
    PreviewStepBack(window);
    WaitShown();
    EXPECT_EQ(CellPixel(0, {0, 0}), QColor(255, 0, 0));
}

TEST_F(PreviewWindowTest, FramesSlowerToMakeThanTheirDelaysAreEachShownInTurn)
{
    // 4096 x 4096 frames of noise played at 0.02 s each: making one takes longer than that, and
    // then it is shown late rather than overtaken by the next
    Bytes noise(std::size_t(4096) * 4096);
    std::uint32_t seed = 1;
    for (std::uint8_t& pixel : noise) {
        seed = seed * 1103515245u + 12345u;
        pixel = static_cast<std::uint8_t>(seed >> 31);
    }
    const auto big = folder.write("big.gif", PlainGif(kRedBlue, std::nullopt, noise, 4096, 4096));
    const std::vector<FrameEntry> entries(3, FrameEntry{big.string(), "2"});
    std::vector<int> shown;
    QObject::connect(&window, &PreviewWindow::frameShown, [&shown](int index) { shown.push_back(index); });
    window.setFrames(entries, AsDeclared());
    ShowActive();
    ASSERT_TRUE(QTest::qWaitFor([&shown] { return shown.size() >= 4; }, 30000));
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + 4), (std::vector<int>{0, 1, 2, 0}));
}

TEST(PreviewCells, APictureLargerThanItsCellIsScaledDownToFitASmallerOneIsShownAsItIs)
{
    PreviewCells cells;
    cells.setZoom(PreviewCells::kFit);
    cells.resize(200, 300); // cells of 100 x 100, 76 x 76 inside their margins
    struct Case {
        const char* name;
        QSize size;
        QPoint inside;  // from the cell's centre: the picture's colour
        QPoint outside; // from the cell's centre: the background
    };
    const Case cases[] = {
        {"larger: fits the cell's room", {400, 200}, {30, 0}, {0, 22}},
        {"smaller: pixel for pixel", {20, 10}, {9, 4}, {11, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QImage picture(c.size, QImage::Format_ARGB32);
        picture.fill(QColor(255, 0, 0));
        cells.setImage(picture);
        const QImage shot = cells.grab().toImage();
        for (int cell = 0; cell < 6; ++cell) {
            const QPoint centre = cells.cellRect(cell).center();
            EXPECT_EQ(shot.pixelColor(centre + c.inside), QColor(255, 0, 0));
            EXPECT_EQ(shot.pixelColor(centre + c.outside),
                      PreviewCells::backgrounds()[static_cast<std::size_t>(cell)]);
        }
    }
}

} // namespace
} // namespace loopsmith::test
