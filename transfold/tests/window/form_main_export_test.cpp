// SPDX-License-Identifier: GPL-3.0-or-later
// Export Animation with the dialog's choices: the window's file against the render command's.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>

#include "transfold/app/image_holder.h"
#include "transfold/app/surface_view.h"
#include "transfold/tests/window/window_fixture.h"

namespace transfold::app::testing {
namespace {

QByteArray Contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The render command run as a program; its exit status, with its standard error on failure.
int Render(const QStringList& arguments, QString* err = nullptr)
{
    QProcess process;
    process.start(QStringLiteral(TRANSFOLD_EXE), QStringList{"render"} + arguments);
    if (!process.waitForFinished(120000)) {
        return -1;
    }
    if (err != nullptr) {
        *err = QString::fromLocal8Bit(process.readAllStandardError());
    }
    return process.exitCode();
}

// A grey ramp from black at the left to white at the right.
QString WriteRamp(const QString& folder)
{
    QImage ramp(64, 16, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y) {
        for (int x = 0; x < ramp.width(); ++x) {
            ramp.scanLine(y)[x] = static_cast<uchar>(x * 4);
        }
    }
    const QString path = folder + "/ramp.png";
    EXPECT_TRUE(ramp.save(path));
    return path;
}

// The choices a user makes in the dialog: each set only when given.
struct Filled {
    QString name;
    int size = 0;     // the size list's entry: 0 as drawn, 1 ... the banner sizes
    double delay = 0; // seconds
    double hold = 0;  // seconds
    bool bounce = false;
    bool smallest = false;
    int quality = -1;     // lossy WebP of this quality; -1 lossless
    QString lumaAnswer{}; // the answer to Browse… of the luma picture; empty: none
};

// Ticks or unticks a check box by clicking it.
void SetTicked(QCheckBox* box, bool ticked)
{
    if (box->isChecked() != ticked) {
        ClickCheck(box);
    }
}

// The dialog filled as `f` says, from whatever it started with.
std::function<bool(ExportDialog&)> Fill(const Filled& f)
{
    return [f](ExportDialog& d) {
        auto* name = d.findChild<QLineEdit*>("exportName");
        name->selectAll();
        QTest::keyClicks(name, f.name);
        auto* size = d.findChild<QComboBox*>("exportSize");
        size->setFocus();
        QTest::keyClick(size, Qt::Key_Home);
        for (int k = 0; k < f.size; ++k) {
            QTest::keyClick(size, Qt::Key_Down);
        }
        d.findChild<QDoubleSpinBox*>("exportDelay")->setValue(f.delay);
        d.findChild<QDoubleSpinBox*>("exportHold")->setValue(f.hold);
        SetTicked(d.findChild<QCheckBox*>("exportBounce"), f.bounce);
        SetTicked(d.findChild<QCheckBox*>("exportSmallest"), f.smallest);
        auto* lossless = d.findChild<QCheckBox*>("exportLossless");
        if (lossless->isEnabled()) {
            SetTicked(lossless, f.quality < 0);
        }
        if (f.quality >= 0) {
            d.findChild<QSpinBox*>("exportQuality")->setValue(f.quality);
        }
        d.findChild<QLineEdit*>("exportLuma")->clear();
        if (!f.lumaAnswer.isEmpty()) {
            QTest::mouseClick(d.findChild<QPushButton*>("exportLumaBrowse"), Qt::LeftButton);
        }
        return true;
    };
}

class FormMainExport : public WindowTest {
protected:
    // Exports through the dialog filled as `f` says and returns the message shown.
    QString Export(const Filled& f)
    {
        if (!f.lumaAnswer.isEmpty()) {
            m_dialogs.answers = {f.lumaAnswer};
        }
        m_exports.fill = Fill(f);
        m_messages.shown.clear();
        w().mnexport->trigger();
        return m_messages.shown.isEmpty() ? QString() : m_messages.shown.last();
    }
};

// The same transition from the window and from render --animation with the same options: the two
// files are equal byte for byte, sized exports included, and the masters on view stay as they were.
TEST_F(FormMainExport, WritesWhatRenderWritesWithTheSameOptions)
{
    const QString ramp = WriteRamp(scratch());
    struct Case {
        const char* name;
        int effect; // the effect list's entry; -1 as at start (the cases that keep it come first)
        Filled filled;
        QStringList render;
        QString says; // the message's second line
    };
    const Case cases[] = {
        {"as drawn, defaults", -1, {.name = "a.gif"}, {}, "6 frames of 360 x 110, looping"},
        {"728 x 90 banner",
         -1,
         {.name = "c.gif", .size = 1},
         {"--width", "728", "--height", "90"},
         "6 frames of 728 x 90, looping"},
        {"luma wipe",
         -1,
         {.name = "e.gif", .lumaAnswer = ramp},
         {"--luma", ramp},
         "9 frames of 360 x 110, looping"},
        {"timing and lossy WebP",
         2,
         {.name = "b.webp", .delay = 0.05, .hold = 1.5, .bounce = true, .quality = 60},
         {"--effect", "2", "--delay", "5", "--hold", "150", "--bounce", "--quality", "60"},
         "12 frames of 360 x 110, looping"},
        {"1200 x 628, WebP lossless",
         9,
         {.name = "d.webp", .size = 4},
         {"--effect", "9", "--width", "1200", "--height", "628"},
         "9 frames of 1200 x 628, looping"},
        {"smallest WebP",
         9,
         {.name = "f.webp", .smallest = true},
         {"--effect", "9", "--smallest"},
         "9 frames of 360 x 110, looping"},
        {"smallest GIF",
         9,
         {.name = "g.gif", .smallest = true},
         {"--effect", "9", "--smallest"},
         "9 frames of 360 x 110, looping"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.effect >= 0) {
            w().Combo1->setCurrentIndex(c.effect);
        }
        ClickDraw();
        const QString ours = scratch() + "/window-" + c.filled.name;
        Filled filled = c.filled;
        filled.name = ours;
        const QString message = Export(filled);
        EXPECT_EQ(message, ours + "\r\n" + c.says);
        const QString theirs = scratch() + "/render-" + c.filled.name;
        QString err;
        ASSERT_EQ(Render(QStringList{"--animation", theirs} + c.render, &err), 0) << err.toStdString();
        const QByteArray bytes = Contents(ours);
        EXPECT_FALSE(bytes.isEmpty());
        EXPECT_TRUE(bytes == Contents(theirs)) << "the window's file differs from render's";
        EXPECT_EQ(studio().Master(0).width(), 360) << "the masters on view keep their size";
        EXPECT_EQ(w().AniImage[0]->picture().width(), 360);
    }
}

// Captions drawn at other sizes earlier in the session (a window at width 201, closed) leave the
// pixels of the next window's captions as a fresh render draws them.
TEST_F(FormMainExport, CaptionsDrawnEarlierAtOtherSizesChangeNoPixel)
{
    w().HScroll1->setValue(201);
    Open();
    ClickDraw();
    const QString ours = scratch() + "/window.gif";
    EXPECT_EQ(Export({.name = ours}), ours + "\r\n6 frames of 360 x 110, looping");
    const QString theirs = scratch() + "/render.gif";
    QString err;
    ASSERT_EQ(Render({"--animation", theirs}, &err), 0) << err.toStdString();
    EXPECT_TRUE(Contents(ours) == Contents(theirs)) << "the window's file differs from render's";
}

// A face of the user's own at a banner size: fitted from the start as render --font fits it.
TEST_F(FormMainExport, AFaceOfOnesOwnAtABannerSizeEqualsRenderWithThatFont)
{
    const QString family = "Liberation Serif";
    if (w().FontList->findText(family) < 0) {
        GTEST_SKIP() << "Liberation Serif is not installed";
    }
    w().FontList->setFocus();
    QTest::keyClicks(w().FontList, family);
    ASSERT_EQ(studio().Master(0).fontName(), family);
    ClickDraw();
    const QString ours = scratch() + "/window.webp";
    EXPECT_EQ(Export({.name = ours, .size = 3}), ours + "\r\n6 frames of 468 x 60, looping");
    const QString theirs = scratch() + "/render.webp";
    QString err;
    ASSERT_EQ(Render({"--animation", theirs, "--font", family, "--width", "468", "--height", "60"}, &err), 0)
        << err.toStdString();
    EXPECT_TRUE(Contents(ours) == Contents(theirs)) << "the window's file differs from render's";
}

// A 300 x 250 photo transition: the pictures fitted whole (Picture > Fit) in their backgrounds.
TEST_F(FormMainExport, PictureBannerWithItsFitEqualsRenders)
{
    const QString wide = WritePicture(scratch(), "wide.png", 400, 100);
    const QString tall = WritePicture(scratch(), "tall.png", 100, 400);
    DropFiles(w().Master[0], {wide});
    DropFiles(w().Master[1], {tall});
    w().mnfit[1]->trigger();
    ClickDraw();
    const QString ours = scratch() + "/window.webp";
    EXPECT_EQ(Export({.name = ours, .size = 2}), ours + "\r\n6 frames of 300 x 250, looping");
    const QString theirs = scratch() + "/render.webp";
    QString err;
    ASSERT_EQ(Render({"--animation", theirs, "--picture1", wide, "--picture2", tall, "--fit", "fit",
                      "--width", "300", "--height", "250"},
                     &err),
              0)
        << err.toStdString();
    EXPECT_TRUE(Contents(ours) == Contents(theirs)) << "the window's file differs from render's";
    EXPECT_EQ(studio().Master(0).height(), 90) << "the masters on view keep their size";
}

// A name without an ending becomes a GIF; the next dialog starts from the choices last made.
TEST_F(FormMainExport, ANameWithoutAnEndingIsWrittenAsGifAndTheChoicesAreKept)
{
    ClickDraw();
    const QString bare = scratch() + "/banner";
    EXPECT_EQ(Export({.name = bare, .size = 1, .delay = 0.2, .bounce = true}),
              bare + ".gif\r\n10 frames of 728 x 90, looping");
    EXPECT_TRUE(QFileInfo::exists(bare + ".gif"));
    EXPECT_FALSE(QFileInfo::exists(bare));

    m_exports.fill = [](ExportDialog&) { return false; };
    w().mnexport->trigger();
    ASSERT_EQ(m_exports.started.size(), 2);
    EXPECT_EQ(m_exports.started[0].path, programFolder() + "/transfold.gif");
    EXPECT_FALSE(m_exports.started[0].size || m_exports.started[0].timing.delay ||
                 m_exports.started[0].timing.hold || m_exports.started[0].timing.bounce ||
                 m_exports.started[0].timing.quality || !m_exports.started[0].luma.isEmpty())
        << "render's defaults";
    const ExportChoices& again = m_exports.started[1];
    EXPECT_EQ(again.path, bare);
    EXPECT_EQ(again.size, BannerSizes()[0]);
    EXPECT_EQ(again.timing.delay, 20);
    EXPECT_TRUE(again.timing.bounce);
}

// A luma picture that is not a picture: the message names it and nothing is written.
TEST_F(FormMainExport, AnUnreadableLumaPictureWritesNothing)
{
    ClickDraw();
    const QString notPicture = scratch() + "/notes.png";
    QFile file(notPicture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    const QString out = scratch() + "/luma.gif";
    const QString message = Export({.name = out, .lumaAnswer = notPicture});
    EXPECT_TRUE(message.contains(notPicture)) << message.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

} // namespace
} // namespace transfold::app::testing
