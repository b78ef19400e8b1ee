// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/cli/command_line.h"

#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "transfold/core/bmp_writer.h"
#include "transfold/core/studio.h"
#include "transfold/tests/cli/command_line_run.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using test::Cli;
using test::CliRun;

namespace {

// Drives the command line from arguments to files: Cli runs it in process, and the tests compare
// exit status, messages and what is left in a temporary folder. In the failures tested, status 2
// goes with wrong words or option values and status 1 with files that cannot be read or written.
// Files lists a folder in name order, which is also step order. RedToBlue, At and Frame serve the
// effect tests, where solid masters let a single pixel tell which side is showing. Some tests
// render into the same folder more than once, so the order of their runs matters.
QStringList Files(const QString& folder)
{
    // Hidden entries are left out because QDir::Hidden is not asked for, so the .transfold-frames
    // record does not add to the frame counts.
    return QDir(folder).entryList(QDir::Files, QDir::Name);
}

} // namespace

TEST(CommandLine, HelpDescribesRenderAndSucceeds)
{
    // Help is asked for both before and after the command word; it must go to the output, not the
    // error text, and needs no -o.
    for (const QStringList& args :
         {QStringList{"--help"}, QStringList{"-h"}, QStringList{"render", "--help"}}) {
        const CliRun r = Cli(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_TRUE(r.out.contains(QStringLiteral("render -o DIR")));
        EXPECT_TRUE(r.out.contains(QStringLiteral("--picture1")));
    }
}

TEST(CommandLine, DefaultRenderIsTheStartUpStateWithSixFrames)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("frames"));
    const CliRun r = Cli({"render", "-o", out});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList expected{"fade01.bmp", "fade02.bmp", "fade03.bmp",
                               "fade04.bmp", "fade05.bmp", "fade06.bmp"};
    EXPECT_EQ(Files(out), expected);
    // the same pixels as start-up, Draw and SAVE in the window
    Studio studio;
    StartUp(studio);
    studio.Draw(6);
    for (int k = 0; k <= 5; ++k) {
        SCOPED_TRACE(k);
        // File names count from 01 but AniImage from 0, so entry k belongs to expected[k]. The
        // image passes through PicOut before it is encoded, and the comparison takes in the whole
        // file, headers included.
        studio.PicOut().setPicture(studio.AniImage()[static_cast<std::size_t>(k)]);
        EXPECT_EQ(test::FileBytes(QDir(out).filePath(expected[k])), EncodeBmp(studio.PicOut().Image()));
    }
    EXPECT_EQ(QImage(QDir(out).filePath(expected[0])).width(), 360);
}

TEST(CommandLine, OptionsChooseEffectWidthTextsAndFont)
{
    QTemporaryDir dir;
    // Both spellings are mixed on purpose: a value joined by an equals sign and a value as the
    // next word.
    const CliRun r = Cli({"render", "--output=" + dir.path(), "--effect", "Wipe", "--width", "420", "--text1",
                          "Hello", "--text2=World", "--font", "DejaVu Sans"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Files(dir.path()).size(), 9);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("fade09.bmp"))).width(), 420);
    // A folder of its own keeps the nine Wipe frames out of the count of five.
    const CliRun stripes = Cli({"render", "-o", dir.filePath(QStringLiteral("s")), "--effect", "Stripe2"});
    ASSERT_EQ(stripes.status, 0);
    EXPECT_EQ(Files(dir.filePath(QStringLiteral("s"))).size(), 5);
}

TEST(CommandLine, PicturesSelectPictureModeWithSideZerosProportion)
{
    QTemporaryDir dir;
    const QString wide =
        test::WritePicture(dir, QStringLiteral("wide.png"), test::SolidPicture(400, 100, 0x000000FF));
    const QString out = dir.filePath(QStringLiteral("one"));
    // The effect is given by number here, where other tests give its name. The height follows
    // picture 1: 360 x 100 / 400 = 90.
    ASSERT_EQ(Cli({"render", "-o", out, "--picture1", wide, "--effect", "0"}).status, 0);
    const QImage first(QDir(out).filePath(QStringLiteral("fade01.bmp")));
    EXPECT_EQ(first.size(), QSize(360, 90));
    EXPECT_EQ(first.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
    const QString out2 = dir.filePath(QStringLiteral("two"));
    // With picture 2 alone, the size does not follow its 4:1 shape: the frame stays 360 x 288. The
    // picture is stretched over it; kept in proportion it would be 90 rows high, and a centred one
    // would not reach row 50.
    ASSERT_EQ(Cli({"render", "-o", out2, "--picture2", wide}).status, 0);
    const QImage last(QDir(out2).filePath(QStringLiteral("fade06.bmp")));
    EXPECT_EQ(last.size(), QSize(360, 288));
    EXPECT_EQ(last.pixel(100, 50) & 0xFFFFFF, 0xFF0000u);
}

TEST(CommandLine, BadArgumentsFailClearlyAndWriteNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("never"));
    const QString junk = dir.filePath(QStringLiteral("junk.jpg"));
    {
        // The inner block closes the file, which flushes the four bytes before any run reads it.
        // The file exists but is no JPEG, so those cases fail on decoding and not on a missing
        // file.
        QFile f(junk);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("junk");
    }
    struct Case {
        QStringList args;
        int status;
        const char* mentions;
    };
    // Numbers are tried just outside their ranges: 29 and 3841 for the width, 0 and 100 for
    // maxstep. An empty picture name is a wrong argument (2), while a name that cannot be loaded
    // is a failure (1). The junk luma file given together with --effect must still return 2, so
    // the clash of options has to be found before the file's failure is reported.
    const Case cases[] = {
        {{}, 2, "render"},
        {{"paint"}, 2, "paint"},
        {{"render"}, 2, "-o"},
        {{"render", "-o"}, 2, "-o"},
        {{"render", "-o", out, "--width", "29"}, 2, "--width"},
        {{"render", "-o", out, "--width", "3841"}, 2, "--width"},
        {{"render", "-o", out, "--width", "wide"}, 2, "wide"},
        {{"render", "-o", out, "--effect", "Spin"}, 2, "Spin"},
        {{"render", "-o", out, "--effect", "10"}, 2, "10"},
        {{"render", "-o", out, "--font", "No Such Face 123"}, 2, "No Such Face 123"},
        {{"render", "-o", out, "--frames", "3"}, 2, "--frames"},
        {{"render", "-o", out, "--text1"}, 2, "--text1"},
        {{"render", "-o", out, "--picture1", ""}, 2, "--picture1 needs a picture file"},
        {{"render", "-o", out, "--picture2="}, 2, "--picture2 needs a picture file"},
        {{"render", "-o", out, "--picture1", junk}, 1, "junk.jpg"},
        {{"render", "-o", out, "--picture2", dir.filePath(QStringLiteral("none.png"))}, 1, "none.png"},
        {{"render", "-o", out, "--picture1", dir.filePath(QStringLiteral("a.gif"))}, 1, "a.gif"},
        {{"render", "-o", out, "--maxstep", "0"}, 2, "--maxstep"},
        {{"render", "-o", out, "--maxstep", "100"}, 2, "--maxstep"},
        {{"render", "-o", out, "--maxstep", "many"}, 2, "many"},
        {{"render", "-o", out, "--luma", ""}, 2, "--luma"},
        {{"render", "-o", out, "--luma", junk, "--effect", "3"}, 2, "--effect"},
        {{"render", "-o", out, "--luma", junk}, 1, "junk.jpg"},
        {{"render", "-o", out, "--luma", dir.filePath(QStringLiteral("none.png"))}, 1, "none.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QStringLiteral(" ")).toStdString());
        const CliRun r = Cli(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
        // For the cases that give no -o folder this holds trivially; for the others it shows that
        // they were refused before any folder was made.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

TEST(CommandLine, AnOutputThatIsAFileIsAFailure)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("taken"));
    {
        QFile f(file);
        // Opening for writing creates an empty file, so the output path exists but cannot serve as
        // a folder.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const CliRun r = Cli({"render", "-o", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(file));
}

TEST(CommandLine, ShortFirstCaptionIsDrawnThroughTheSecond)
{
    QTemporaryDir dir;
    const CliRun r =
        Cli({"render", "-o", dir.path(), "--text1", "", "--text2", "Only me", "--effect", "Fade1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.isEmpty());
    // Fade1 has 6 steps and so 7 frames; the last shows side 2, whose default caption colour is
    // yellow.
    const QImage last(dir.filePath(QStringLiteral("fade07.bmp")));
    int yellow = 0;
    for (int y = 0; y < last.height(); ++y) {
        for (int x = 0; x < last.width(); ++x) {
            yellow += (last.pixel(x, y) & 0xFFFFFF) == 0xFFFF00u ? 1 : 0;
        }
    }
    EXPECT_GT(yellow, 100);
    // Two empty captions are still a successful render; the difference is a note in the error
    // text, which must be absent when one caption has text.
    const CliRun none =
        Cli({"render", "-o", dir.filePath(QStringLiteral("b")), "--text1", "", "--text2", ""});
    EXPECT_EQ(none.status, 0);
    EXPECT_TRUE(none.err.contains(QStringLiteral("both captions are empty")));
}

namespace {

// These have red in the low byte, the order At returns, so a decoded pixel can be compared with
// them directly.
constexpr Color kRed = 0x000000FF;
constexpr Color kBlue = 0x00FF0000;

// Masters of 360 x 90: the first all red, the second all blue.
QStringList RedToBlue(const QTemporaryDir& dir)
{
    // Each call writes both files into dir and returns the option words to append to an argument
    // list. Calling it again in the same test just writes the same pictures once more. Solid
    // colours stay pure under any scaling.
    return {"--picture1",
            test::WritePicture(dir, QStringLiteral("red.png"), test::SolidPicture(400, 100, kRed)),
            "--picture2",
            test::WritePicture(dir, QStringLiteral("blue.png"), test::SolidPicture(400, 100, kBlue))};
}

// 0x00BBGGRR of a decoded frame's pixel.
Color At(const QImage& frame, int x, int y)
{
    const QRgb p = frame.pixel(x, y);
    // QRgb keeps red in the high byte, so the channels are put back in the opposite order: pure
    // red 0xFF0000 becomes 0x0000FF.
    return static_cast<Color>(qRed(p) | (qGreen(p) << 8) | (qBlue(p) << 16));
}

// Frame k of a render, decoded.
QImage Frame(const QString& folder, int k)
{
    // k is the step, counted from 0, so step 6 is fade07.bmp. Padding is to two digits, which does
    // not fit a set of 100 frames with its three-digit names.
    return QImage(QDir(folder).filePath(QStringLiteral("fade%1.bmp").arg(k + 1, 2, 10, QLatin1Char('0'))));
}

} // namespace

// --maxstep N gives N + 1 frames through the effect's own formula: Slide at 12 steps uncovers
// the second master by 30 columns a step.
TEST(CommandLine, MaxstepGivesNPlusOneFramesAtTheFirstAMiddleAndTheLastStep)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("slide"));
    const CliRun r =
        Cli(QStringList{"render", "-o", out, "--effect", "Slide", "--maxstep", "12"} + RedToBlue(dir));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("wrote 13 frames of 360 x 90 (Slide)")))
        << r.out.toStdString();
    ASSERT_EQ(Files(out).size(), 13);
    EXPECT_EQ(Files(out).last(), QStringLiteral("fade13.bmp"));
    const QImage first = Frame(out, 0);
    const QImage middle = Frame(out, 6);
    const QImage last = Frame(out, 12);
    ASSERT_EQ(first.size(), QSize(360, 90));
    EXPECT_EQ(At(first, 0, 45), kBlue); // the box of step 0 covers column 0
    EXPECT_EQ(At(first, 1, 45), kRed);
    EXPECT_EQ(At(first, 359, 45), kRed);
    // The samples stand on either side of column 180, the edge of the box, and leave the edge
    // itself unchecked.
    EXPECT_EQ(At(middle, 179, 45), kBlue); // 6 x 360 / 12 = 180
    EXPECT_EQ(At(middle, 181, 45), kRed);
    // Every seventh column is sampled, from 0 to 357.
    for (int x = 0; x < 360; x += 7) {
        EXPECT_EQ(At(last, x, 45), kBlue) << x;
    }

    // the effect's own maxstep given again is the default render, byte for byte
    const QString own = dir.filePath(QStringLiteral("own"));
    const QString given = dir.filePath(QStringLiteral("given"));
    ASSERT_EQ(Cli({"render", "-o", own, "--effect", "Fade1"}).status, 0);
    ASSERT_EQ(Cli({"render", "-o", given, "--effect", "Fade1", "--maxstep", "6"}).status, 0);
    // The lists must match first: the loop below walks the names of one folder only and would miss
    // an extra file in the other.
    ASSERT_EQ(Files(own), Files(given));
    for (const QString& name : Files(own)) {
        EXPECT_EQ(test::FileBytes(QDir(own).filePath(name)), test::FileBytes(QDir(given).filePath(name)))
            << name.toStdString();
    }

    // 99 steps: 100 frames, every one named with three digits so that fade* lists them in order
    const QString many = dir.filePath(QStringLiteral("many"));
    // The narrowest width keeps a hundred frames small and quick to write.
    ASSERT_EQ(Cli({"render", "-o", many, "--width", "30", "--maxstep", "99"}).status, 0);
    EXPECT_EQ(Files(many).size(), 100);
    EXPECT_EQ(Files(many).first(), QStringLiteral("fade001.bmp"));
    EXPECT_TRUE(QFileInfo::exists(QDir(many).filePath(QStringLiteral("fade100.bmp"))));
}

// A luma picture of three bands, black | grey 128 | white, stretched from 90 x 10 to 360 x 90.
TEST(CommandLine, LumaWipeTurnsDarkPartsFirstAtTheFirstAMiddleAndTheLastStep)
{
    QTemporaryDir dir;
    QImage bands(90, 10, QImage::Format_RGB32);
    for (int x = 0; x < 90; ++x) {
        // Thirty source columns a band become 120 in the frame, so the samples at 60, 180 and 300
        // lie mid-band, away from any blending at the borders.
        const int v = x < 30 ? 0 : x < 60 ? 128 : 255;
        for (int y = 0; y < 10; ++y) {
            bands.setPixel(x, y, qRgb(v, v, v));
        }
    }
    const QString luma = test::WritePicture(dir, QStringLiteral("bands.png"), Picture(bands));
    const QString out = dir.filePath(QStringLiteral("luma"));
    const CliRun r = Cli(QStringList{"render", "-o", out, "--luma", luma} + RedToBlue(dir));
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(Files(out).size(), 9); // 8 steps unless --maxstep says otherwise
    struct Step {
        int k;
        Color black, grey, white;
    };
    // v x 8 < 256 x k: black from step 1, grey 128 from step 5 (1024 < 1280), white at step 8
    const Step steps[] = {{0, kRed, kRed, kRed},
                          {1, kBlue, kRed, kRed},
                          {4, kBlue, kRed, kRed},
                          {5, kBlue, kBlue, kRed},
                          {8, kBlue, kBlue, kBlue}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.k);
        const QImage frame = Frame(out, s.k);
        ASSERT_EQ(frame.size(), QSize(360, 90));
        // The top, middle and bottom rows show that the 10-row luma picture was stretched over the
        // whole height.
        for (int y : {0, 45, 89}) {
            EXPECT_EQ(At(frame, 60, y), s.black);
            EXPECT_EQ(At(frame, 180, y), s.grey);
            EXPECT_EQ(At(frame, 300, y), s.white);
        }
    }

    // at 2 steps the grey 128 is exactly on the line: 128 x 2 < 256 x 1 is false
    const QString two = dir.filePath(QStringLiteral("two"));
    ASSERT_EQ(Cli(QStringList{"render", "-o", two, "--luma", luma, "--maxstep", "2"} + RedToBlue(dir)).status,
              0);
    ASSERT_EQ(Files(two).size(), 3);
    EXPECT_EQ(At(Frame(two, 1), 60, 45), kBlue);
    EXPECT_EQ(At(Frame(two, 1), 180, 45), kRed);
    // White turns at the last step here too: 255 x 2 = 510 is less than 256 x 2 = 512.
    EXPECT_EQ(At(Frame(two, 2), 300, 45), kBlue);
}

TEST(CommandLine, HelpDescribesMaxstepAndLuma)
{
    const CliRun r = Cli({"--help"});
    EXPECT_TRUE(r.out.contains(QStringLiteral("--maxstep N")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("--luma FILE")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 ... 99")));
}

// Pictures of the frames' naming in the output folder, given to the run as its pictures, and an
// animation of the user's: none of them was written by a frame set of ours, so all stay, unchanged,
// and the note names them; a later render with fewer frames takes away only the extra frames the
// first one wrote.
TEST(CommandLine, RenderKeepsThePicturesItReadsAndFilesItDidNotWrite)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("fr"));
    ASSERT_TRUE(QDir().mkpath(out));
    QImage plasma(40, 30, QImage::Format_RGB32);
    QImage gradient(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 40; ++x) {
            // The factors keep each channel within a byte: x reaches 39 and gives 234, y reaches
            // 29 and gives 232.
            plasma.setPixel(x, y, qRgb(x * 6, y * 8, (x * y) % 256));
            gradient.setPixel(x, y, qRgb(x * 6, x * 6, x * 6));
        }
    }
    const QString picture = out + QStringLiteral("/fade01.png");
    const QString luma = out + QStringLiteral("/fade02.png");
    ASSERT_TRUE(plasma.save(picture) && gradient.save(luma));
    {
        QFile animation(out + QStringLiteral("/fade01.gif"));
        ASSERT_TRUE(animation.open(QIODevice::WriteOnly));
        animation.write("GIF89a the user's animation");
    }
    // The bytes are taken before the first run, so that a picture rewritten in any way, even with
    // equal pixels, would show.
    const QByteArray pictureBytes = test::FileBytes(picture);
    const QByteArray lumaBytes = test::FileBytes(luma);

    const CliRun r = Cli({"render", "-o", out, "--picture1", picture, "--luma", luma});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("holds no record"))) << r.err.toStdString();
    // The colon before and the line end after pin the complete list in name order, so no further
    // file may be named.
    EXPECT_TRUE(r.err.contains(QStringLiteral(": fade01.gif, fade01.png, fade02.png\n")))
        << r.err.toStdString();
    EXPECT_EQ(test::FileBytes(picture), pictureBytes);
    EXPECT_EQ(test::FileBytes(luma), lumaBytes);
    EXPECT_EQ(test::FileBytes(out + QStringLiteral("/fade01.gif")), "GIF89a the user's animation");
    // A luma wipe has 8 steps unless told otherwise, so its ninth frame is the last.
    EXPECT_TRUE(QFile::exists(out + QStringLiteral("/fade09.bmp")));

    const CliRun later = Cli({"render", "-o", out, "--maxstep", "2"});
    ASSERT_EQ(later.status, 0) << later.err.toStdString();
    // The first run left its record in the folder, so this one knows which frames are its own and
    // has nothing to note.
    EXPECT_TRUE(later.err.isEmpty()) << later.err.toStdString();
    // Three frames replace nine: fade04.bmp to fade09.bmp are gone, while the PNG and GIF files
    // with the same stems remain. Hidden is needed here to see the record.
    EXPECT_EQ(
        QDir(out).entryList(QDir::Files | QDir::Hidden, QDir::Name),
        (QStringList{QStringLiteral(".transfold-frames"), QStringLiteral("fade01.bmp"),
                     QStringLiteral("fade01.gif"), QStringLiteral("fade01.png"), QStringLiteral("fade02.bmp"),
                     QStringLiteral("fade02.png"), QStringLiteral("fade03.bmp")}));
    EXPECT_EQ(test::FileBytes(picture), pictureBytes);

    // a frame name that the run reads is refused, and nothing changes
    const QByteArray first = test::FileBytes(out + QStringLiteral("/fade01.bmp"));
    // The run would read fade01.bmp as its second picture and also write it as its first frame.
    const CliRun reads = Cli({"render", "-o", out, "--picture2", out + QStringLiteral("/fade01.bmp")});
    EXPECT_EQ(reads.status, 1);
    EXPECT_TRUE(reads.err.contains(QStringLiteral("fade01.bmp: cannot write (this run reads it")))
        << reads.err.toStdString();
    EXPECT_EQ(test::FileBytes(out + QStringLiteral("/fade01.bmp")), first);
}

// A frame name linked to /dev/full: the write fails part-way with the system's reason, status 1,
// and the earlier frames are as they were.
TEST(CommandLine, AFrameThatCannotBeWrittenWholeFailsWithTheSystemsReason)
{
    QTemporaryDir dir;
    ASSERT_EQ(Cli({"render", "-o", dir.path(), "--text1", "Earlier"}).status, 0);
    const QByteArray first = test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp")));
    // The old frame has to go first, because QFile::link does not replace an existing file.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("fade04.bmp"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), dir.filePath(QStringLiteral("fade04.bmp"))));
    const CliRun r = Cli({"render", "-o", dir.path(), "--text1", "Later"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, QStringLiteral("transfold: %1: cannot write (No space left on device)\n")
                         .arg(dir.filePath(QStringLiteral("fade04.bmp"))));
    EXPECT_TRUE(r.out.isEmpty());
    // The captions differ, so a new first frame would have other bytes. Fade01 comes before the
    // failing fade04, so replacing frames one at a time as they are drawn would already have
    // changed it.
    EXPECT_EQ(test::FileBytes(dir.filePath(QStringLiteral("fade01.bmp"))), first);
    // QDir::System is needed for the link to a device, which is not listed as an ordinary file. A
    // leftover temporary file would raise the count above seven.
    EXPECT_EQ(QDir(dir.path())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                  .size(),
              7); // six frames and their record
}

// Under a file-size limit (ulimit -f) render fails with "File too large" instead of dying of
// SIGXFSZ, and leaves no temporary file.
TEST(CommandLine, AFileSizeLimitIsAFailureWithItsReasonAndLeavesNoTemporaryFile)
{
    QTemporaryDir dir;
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit limit = saved;
    // Only the soft limit is lowered, because a process without privileges cannot raise its hard
    // limit again. 4096 bytes is far less than one uncompressed frame of the default size.
    limit.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    const CliRun r = Cli({"render", "-o", dir.path()});
    // The limit covers the whole process, and Cli runs inside it, so it is put back before any
    // check; otherwise later tests could not write their frames either.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("fade01.bmp: cannot write (File too large)")))
        << r.err.toStdString();
    // Hidden entries are included, so a temporary file or a record with a leading dot would be
    // found too.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

// The first 300 bytes of a photo, as a master picture or as the luma wipe: refused with status 1,
// naming the file, and no frame written.
TEST(CommandLine, ACutJpegIsRefusedByNameAsAPictureAndAsALumaWipe)
{
    QTemporaryDir dir;
    QImage photo(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        for (int x = 0; x < photo.width(); ++x) {
            photo.setPixel(x, y, qRgb(x * 4, y * 5, (x * y) % 256));
        }
    }
    const QString cut = dir.filePath(QStringLiteral("cut.jpg"));
    ASSERT_TRUE(photo.save(cut, "JPEG", 90));
    {
        QFile f(cut);
        // ReadWrite keeps the contents, so resize leaves the first 300 bytes; WriteOnly alone
        // would empty the file, and resize would then fill it with other bytes.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.resize(300));
    }
    for (const char* option : {"--picture1", "--picture2", "--luma"}) {
        SCOPED_TRACE(option);
        // The three options share this folder name, and none may create it.
        const QString out = dir.filePath(QStringLiteral("frames"));
        const CliRun r = Cli({"render", "-o", out, QString::fromUtf8(option), cut});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("transfold: "))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(cut + QStringLiteral(": "))) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}
