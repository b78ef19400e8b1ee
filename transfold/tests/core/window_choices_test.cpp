// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/window_choices.h"

#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/studio.h"

namespace transfold {
namespace {

// Checks how window choices travel between a settings file, a WindowChoices value and a Studio.
// Tests write either a whole value or raw text to a temporary path, read it with
// ReadWindowChoices, and compare the value and its warnings with what they expect.
// FirstStartChoices is the common baseline: a missing file, a skipped setting and an unreadable
// file each fall back to it. Failed reads still carry a value, while writes report only a status.
void WriteText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // ASSERT macros need a function returning void and leave only that function, so the calling
    // test goes on after a failure here.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(text), text.size());
}

QByteArray ReadText(const QString& path)
{
    QFile file(path);
    // A failed open gives no bytes, which then fails the caller's text checks.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every value away from its first-start one, with texts that INI files quote or escape.
WindowChoices ChangedChoices()
{
    WindowChoices c = FirstStartChoices();
    c.captions[0] = {QString::fromUtf8("728 x 90, \"banner\" = 1;\n二行目 [x] #1"), false, false, 0x00123456,
                     0x00ABCDEF};
    // An empty caption is a real choice and must come back empty, not as the start caption.
    c.captions[1] = {QString(), true, false, 0x00000001, 0x00FFFFFF};
    c.font = QStringLiteral("DejaVu Sans, Book");
    // 30 is the narrowest width the slider allows, so the round trip covers the lower limit as
    // well.
    c.width = 30;
    c.fit = PictureFit::Fill;
    c.effect = 9;
    c.maxstep = 8;
    c.framesFolder = QStringLiteral("/home/someone/my frames, v2");
    // The left edge may be negative, so the sign has to survive being written as text.
    c.place = QRect(-8, 1200, 1024, 700);
    c.exportChoices = {
        "/home/someone/banner, 2.webp", FrameSize{300, 250}, {0, 150, true, 80, true}, "/tmp/grey luma.png"};
    c.maximized = true;
    return c;
}

TEST(WindowChoices, FirstStartIsTheWindowAsWritten)
{
    const WindowChoices c = FirstStartChoices();
    EXPECT_EQ(c.captions[0].text, "Transfold 1.0");
    EXPECT_EQ(c.captions[1].text, Studio::StartCaption(1));
    EXPECT_EQ(c.captions[0].fore, kWhite);
    EXPECT_EQ(c.captions[0].back, kBlack);
    EXPECT_EQ(c.captions[1].fore, Color{0x0000FFFF});
    // Blue sits in the third byte, so this is pure blue, and 0x0000FFFF above is red plus green,
    // that is yellow.
    EXPECT_EQ(c.captions[1].back, Color{0x00FF0000});
    for (const CaptionChoices& side : c.captions) {
        EXPECT_TRUE(side.bold && side.shadow);
    }
    EXPECT_EQ(c.font, Studio().Master(0).fontName());
    EXPECT_EQ(c.width, 360);
    EXPECT_EQ(c.fit, PictureFit::Stretch);
    EXPECT_EQ(c.effect, 6);
    // The first start uses 5 steps, although choosing effect 6 in a studio sets 4; the two must
    // not be tied together here.
    EXPECT_EQ(c.maxstep, 5);
    EXPECT_TRUE(c.framesFolder.isEmpty());
    EXPECT_EQ(c.exportChoices, ExportChoices{}) << "render's defaults";
    EXPECT_FALSE(c.place.has_value());
    EXPECT_FALSE(c.maximized);
}

TEST(WindowChoices, WrittenChoicesReadBackEqualAndAMissingFileIsAFirstStart)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The Transfold folder does not exist yet. Reading must accept that without a warning, and the
    // first write has to create it.
    const QString path = dir.filePath("Transfold/Transfold.conf");
    const Result<WindowChoices> none = ReadWindowChoices(path);
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none.warnings().isEmpty());
    EXPECT_EQ(none.value(), FirstStartChoices());

    // The order matters: the second write replaces a file full of changed values with the
    // defaults. The first set has a window place and the second has none, so a place left over
    // from the first write would make the comparison fail.
    for (const WindowChoices& choices : {ChangedChoices(), FirstStartChoices()}) {
        ASSERT_TRUE(WriteWindowChoices(path, choices).ok());
        const Result<WindowChoices> read = ReadWindowChoices(path);
        ASSERT_TRUE(read.ok()) << read.message().toStdString();
        EXPECT_TRUE(read.warnings().isEmpty()) << read.warnings().join("; ").toStdString();
        EXPECT_EQ(read.value(), choices);
    }
    // plain text values a person can read
    const QByteArray text = ReadText(path);
    // The file now holds the last value written, the first-start one, whose width is 360 and whose
    // first caption is white.
    EXPECT_TRUE(text.contains("width=360")) << text.toStdString();
    EXPECT_TRUE(text.contains("color=#FFFFFF")) << text.toStdString();
}

// Each unusable value is skipped alone and named; the values beside it are still taken.
TEST(WindowChoices, DamagedValuesAreSkippedOneByOneAndNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Transfold.conf");
    // Good and bad values share sections, so a reader that gave up on a section at its first bad
    // value would lose shadow, back, maxstep, hold or bounce. The width 421 is just one above the
    // limit, "#12345" is a digit short, and the two paths are relative.
    WriteText(path, "[caption1]\n"
                    "text=Kept\n"
                    "bold=perhaps\n"
                    "shadow=false\n"
                    "color=#12345\n"
                    "back=#00ff80\n"
                    "[caption2]\n"
                    "color=red\n"
                    "[masters]\n"
                    "width=421\n"
                    "fit=squash\n"
                    "font=\n"
                    "[frames]\n"
                    "effect=10\n"
                    "maxstep=3\n"
                    "folder=relative/frames\n"
                    "[window]\n"
                    "place=-1x549+31+38\n"
                    "maximized=true\n"
                    "[export]\n"
                    "delay=0.2\n"
                    "hold=300\n"
                    "size=700x90\n"
                    "quality=101\n"
                    "bounce=true\n"
                    "luma=grey.png\n");
    const Result<WindowChoices> read = ReadWindowChoices(path);
    ASSERT_TRUE(read.ok());
    WindowChoices expected = FirstStartChoices();
    expected.captions[0].text = "Kept";
    expected.captions[0].shadow = false;
    // The file writes red, green, blue, while Color keeps red lowest: #00ff80 has red 00, green FF
    // and blue 80, which gives 0x0080FF00.
    expected.captions[0].back = 0x0080FF00;
    // The step count is taken although the effect beside it was refused, so effect 6 stays with 3
    // steps.
    expected.maxstep = 3;
    expected.maximized = true;
    expected.exportChoices.timing.hold = 300;
    expected.exportChoices.timing.bounce = true;
    EXPECT_EQ(read.value(), expected);
    // The list is compared in order, and that is the reader's order, not the file's: font comes
    // before width, and the export entries come before window/place.
    EXPECT_EQ(
        read.warnings(),
        (QStringList{"caption1/bold = perhaps", "caption1/color = #12345", "caption2/color = red",
                     "masters/font = ", "masters/width = 421", "masters/fit = squash", "frames/effect = 10",
                     "frames/folder = relative/frames", "export/size = 700x90", "export/delay = 0.2",
                     "export/quality = 101", "export/luma = grey.png", "window/place = -1x549+31+38"}));
}

// A file that is partly no INI file: its settings lines are read, the rest noted once; writing
// afterwards keeps the keys it does not know and drops the broken lines.
TEST(WindowChoices, LinesThatAreNoSettingsAreNotedOnceAndTheRestRead)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("Transfold.conf");
    // Two different kinds of broken line, an unclosed section header and control bytes, must still
    // give a single warning.
    WriteText(path, "[masters\nwidth=200\n[later]\nchoice=3\n\x01\x02 not a setting\n");
    const Result<WindowChoices> read = ReadWindowChoices(path);
    ASSERT_TRUE(read.ok());
    EXPECT_EQ(read.warnings(), QStringList{"lines that are not settings"});

    ASSERT_TRUE(WriteWindowChoices(path, ChangedChoices()).ok());
    const Result<WindowChoices> again = ReadWindowChoices(path);
    EXPECT_TRUE(again.warnings().isEmpty()) << again.warnings().join("; ").toStdString();
    EXPECT_EQ(again.value(), ChangedChoices());
    // Reads the key with QSettings directly, because WindowChoices has no field that could show
    // it.
    EXPECT_EQ(QSettings(path, QSettings::IniFormat).value("later/choice").toString(), "3");
}

// A file that cannot be read at all is a first start with one reason, and is never written over.
TEST(WindowChoices, AFileThatCannotBeReadIsAFirstStartAndStaysAsItIs)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString fifo = dir.filePath("fifo.conf");
    // Opening a FIFO for reading normally waits for a writer, and none ever comes, so the kind of
    // file has to be checked before it is opened or this test would hang.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = dir.filePath("folder.conf");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString large = dir.filePath("large.conf");
    // The two settings lines take 10 bytes each, so the file is 20 bytes over the limit. Its width
    // of 200 is valid but must not be taken, since the whole file is refused.
    WriteText(large, "[masters]\nwidth=200\n" + QByteArray(kMaxSettingsBytes, '#'));
    const QString dangling = dir.filePath("dangling.conf");
    ASSERT_TRUE(QFile::link(dir.filePath("nowhere"), dangling));
    struct Case {
        const char* name;
        QString path;
        const char* why;
    };
    const Case cases[] = {
        {"FIFO", fifo, "not a regular file"},
        {"folder", folder, "not a regular file"},
        {"dangling link", dangling, "not a regular file"},
        {"too large", large, "larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<WindowChoices> read = ReadWindowChoices(c.path);
        EXPECT_EQ(read.code(), StatusCode::Unreadable);
        EXPECT_EQ(read.message(), c.path + ": " + c.why);
        EXPECT_EQ(read.value(), FirstStartChoices());
        const Status written = WriteWindowChoices(c.path, ChangedChoices());
        EXPECT_EQ(written.code(), StatusCode::Unwritable);
        EXPECT_TRUE(written.message().startsWith(c.path + ": not written over"))
            << written.message().toStdString();
    }
    EXPECT_EQ(QFileInfo(large).size(), 20 + kMaxSettingsBytes);
    // Writing through the dangling link would have created its target, so the target's absence
    // shows that the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("nowhere")));
}

TEST(WindowChoices, AFolderThatCannotBeMadeIsNamed)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    WriteText(dir.filePath("plain"), "a file where the folder should be");
    const Status written = WriteWindowChoices(dir.filePath("plain/Transfold.conf"), FirstStartChoices());
    EXPECT_EQ(written.code(), StatusCode::Unwritable);
    // The message names the folder that could not be made, not the settings file inside it.
    EXPECT_EQ(written.message(), dir.filePath("plain") + ": the folder cannot be made");
}

TEST(WindowChoices, ChoicesOfAStudioAreWhatItHolds)
{
    Studio studio;
    studio.setCaptionText(Side::Right, "Right");
    studio.setBold(Side::Left, false);
    studio.Master(1).setForeColor(0x00010203);
    // No ApplyWidth follows, so 123 can come only from the slider and not from the size of the
    // surfaces.
    studio.setSliderWidth(123);
    studio.selectEffect(0);
    studio.setPictureFit(PictureFit::Fit);
    const WindowChoices c = ChoicesOf(studio);
    EXPECT_EQ(c.captions[1].text, "Right");
    EXPECT_FALSE(c.captions[0].bold);
    EXPECT_EQ(c.captions[1].fore, Color{0x00010203});
    EXPECT_EQ(c.width, 123);
    EXPECT_EQ(c.effect, 0);
    // Selecting effect 0 also changed the step count, so it is compared with the studio's current
    // value and not with the start-up 5.
    EXPECT_EQ(c.maxstep, studio.maxstep());
    EXPECT_EQ(c.fit, PictureFit::Fit);
}

} // namespace
} // namespace transfold
