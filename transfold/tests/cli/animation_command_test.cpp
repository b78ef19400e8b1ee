// SPDX-License-Identifier: GPL-3.0-or-later
// transfold render --animation and the sizes beyond the window's slider.
#include <csignal>
#include <cstdio>
#include <sys/wait.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include "transfold/cli/command_line.h"
#include "transfold/core/animation_export.h"
#include "transfold/tests/cli/command_line_run.h"
#include "transfold/tests/core/animation_decoding.h"
#include "transfold/tests/core/test_support.h"

using namespace transfold;
using test::Cli;
using test::CliRun;

namespace {

// Lists a folder by name, subfolders included, so a test can compare the result with the exact set
// it expects. A folder that does not exist gives an empty list, the same as an empty one.
QStringList Entries(const QString& folder)
{
    // Hidden is needed because names starting with a dot, such as the .transfold-frames record or
    // a leftover temporary file, would otherwise escape the comparison.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The frames `transfold render -o` writes for the same arguments, as pictures.
std::vector<QImage> Bitmaps(const QString& folder, const QStringList& args)
{
    // The function returns a value, so googletest's ASSERT macros cannot be used here. After a
    // failed run it still returns whatever bitmaps it finds, which is why callers that index the
    // result check its size first.
    EXPECT_EQ(Cli(QStringList{"render", "-o", folder} + args).status, 0);
    std::vector<QImage> frames;
    // Frame numbers are padded to two digits, so sorting by name gives the order of the frames:
    // fade02 comes before fade10. The filter also keeps the frame record out of the list.
    for (const QString& name :
         QDir(folder).entryList({QStringLiteral("fade*.bmp")}, QDir::Files, QDir::Name)) {
        // QImage's comparison treats different pixel formats as different images, so the bitmaps
        // are brought to RGB32 before tests compare them with decoded frames.
        frames.push_back(QImage(QDir(folder).filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    return frames;
}

} // namespace

TEST(AnimationCommand, WidthsReach3840AndHeightSetsPictureMode)
{
    QTemporaryDir dir;
    const QString wide = dir.filePath(QStringLiteral("w"));
    ASSERT_EQ(Cli({"render", "-o", wide, "--width", "3840", "--maxstep", "1"}).status, 0);
    const QImage widest(QDir(wide).filePath(QStringLiteral("fade02.bmp")));
    EXPECT_EQ(widest.width(), 3840);
    // the captions are fitted to the wider masters, so the masters grow in height too
    const QImage usual(Bitmaps(dir.filePath(QStringLiteral("u")), {"--maxstep", "1"}).front());
    EXPECT_GT(widest.height(), usual.height() * 5);

    const QString picture =
        test::WritePicture(dir, QStringLiteral("p.png"), test::SolidPicture(400, 100, 0x000000FF));
    const QString tall = dir.filePath(QStringLiteral("t"));
    // The picture is 4:1 and the requested size 16:9, so 1280 x 720 can only come from the two
    // options and not from the picture's own proportions.
    ASSERT_EQ(Cli({"render", "-o", tall, "--picture1", picture, "--width", "1280", "--height", "720"}).status,
              0);
    EXPECT_EQ(QImage(QDir(tall).filePath(QStringLiteral("fade01.bmp"))).size(), QSize(1280, 720));

    // a tall picture that fits the masters at 420 is taken there, and refused where it would not fit
    const QString narrow =
        test::WritePicture(dir, QStringLiteral("n.png"), test::SolidPicture(10, 100, 0x0000FF00));
    // With no --height the height follows the picture: 10 x 100 at width 420 gives 420 * 100 / 10
    // = 4200. That is more than 3840 and is still taken, although the next test has --height 3841
    // refused.
    ASSERT_EQ(Cli({"render", "-o", dir.filePath(QStringLiteral("n")), "--picture1", narrow, "--width", "420"})
                  .status,
              0);
    EXPECT_EQ(QImage(dir.filePath(QStringLiteral("n/fade01.bmp"))).size(), QSize(420, 4200));
    // By the same proportion a width of 2000 would need a height of 20000. The arguments
    // themselves are well formed, so the run ends with status 1 and names the picture, not with
    // the status 2 of a bad command line.
    const CliRun tooTall =
        Cli({"render", "-o", dir.filePath(QStringLiteral("x")), "--picture1", narrow, "--width", "2000"});
    EXPECT_EQ(tooTall.status, 1);
    EXPECT_TRUE(tooTall.err.contains(QStringLiteral("n.png"))) << tooTall.err.toStdString();
}

TEST(AnimationCommand, BadSizesAndAnimationOptionsFailWithStatus2AndWriteNothing)
{
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("never"));
    const QString gif = dir.filePath(QStringLiteral("a.gif"));
    const QString webp = dir.filePath(QStringLiteral("a.webp"));
    const QString picture = test::WritePicture(dir, QStringLiteral("p.png"), test::SolidPicture(40, 30, 0));
    // One refused command line: the arguments that follow "render", and a text that standard error
    // has to contain.
    struct Case {
        QStringList args;
        const char* mentions;
    };
    // The numbers sit just past a limit: 3841 follows the 3840 accepted above, 65536 is the first
    // delay that does not fit in 16 bits, and 101 and -1 lie on either side of 0 to 100. Other
    // rows pair valid options wrongly, such as --delay, --bounce or --smallest without
    // --animation, or --quality with a GIF.
    const Case cases[] = {
        {{"--animation", gif, "--width", "3841"}, "--width"},
        {{"-o", out, "--width", "3841"}, "--width"},
        {{"-o", out, "--height", "29"}, "--height"},
        {{"-o", out, "--picture1", picture, "--height", "29"}, "--height"},
        {{"-o", out, "--picture1", picture, "--height", "3841"}, "--height"},
        {{"--animation", dir.filePath(QStringLiteral("a.png"))}, ".gif or .webp"},
        {{"--animation", ""}, ".gif or .webp"},
        {{"-o", out, "--delay", "5"}, "--delay"},
        {{"-o", out, "--bounce"}, "--bounce"},
        {{"-o", out, "--smallest"}, "--smallest"},
        {{"--animation", gif, "--delay", "0"}, "--delay"},
        {{"--animation", gif, "--delay", "65536"}, "--delay"},
        {{"--animation", gif, "--hold", "long"}, "long"},
        {{"--animation", webp, "--quality", "101"}, "--quality"},
        {{"--animation", webp, "--quality", "-1"}, "--quality"},
        {{"--animation", gif, "--quality", "80"}, "WebP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QStringLiteral(" ")).toStdString());
        const CliRun r = Cli(QStringList{"render"} + c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.mentions))) << r.err.toStdString();
        // Checked after each row, so a stray file is reported under the arguments that made it.
        // The list includes folders, so even an empty "never" folder would fail the test; p.png is
        // the test's own input.
        EXPECT_EQ(Entries(dir.path()), QStringList{"p.png"});
    }
}

TEST(AnimationCommand, AnimationAloneWritesOnlyItsFileWithOneFramePerBitmap)
{
    QTemporaryDir dir;
    const std::vector<QImage> bitmaps = Bitmaps(dir.filePath(QStringLiteral("bmp")), {"--effect", "Fade2"});
    ASSERT_EQ(bitmaps.size(), 5u);
    // The animation gets a folder of its own, because the reference bitmaps would otherwise hide
    // whether the command wrote frames as well.
    QTemporaryDir alone;
    const QString webp = alone.filePath(QStringLiteral("banner.webp"));
    const CliRun r = Cli({"render", "--animation", webp, "--effect", "Fade2", "--bounce", "--hold", "300"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Entries(alone.path()), QStringList{"banner.webp"});
    const test::DecodedAnimation decoded = test::DecodeWebP(test::FileBytes(webp));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    // A loop count of 0 stands for endless repetition, in the WebP as in the GIF.
    EXPECT_EQ(decoded.loopCount, 0);
    // There and back without showing either end twice: five bitmaps give 2 * (5 - 1) = 8 frames.
    // The last one is bitmap 1, and the loop itself leads back to bitmap 0.
    const std::vector<std::size_t> order = {0, 1, 2, 3, 4, 3, 2, 1};
    ASSERT_EQ(decoded.frames.size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        // Exact equality holds because the WebP is lossless when no --quality is given.
        EXPECT_EQ(decoded.frames[k], bitmaps[order[k]]);
        // Delays are in hundredths of a second. --hold applies to both turning points, bitmaps 0
        // and 4, which stay for 3 seconds, while the frames between them keep the default of 10.
        EXPECT_EQ(decoded.delays[k], order[k] == 0 || order[k] == 4 ? 300 : 10);
    }
}

TEST(AnimationCommand, WithOutputItWritesTheBitmapsAndTheGif)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath(QStringLiteral("frames"));
    // The capital letters are deliberate input: the format is chosen from the extension whatever
    // its case.
    const QString gif = dir.filePath(QStringLiteral("loop.GIF"));
    const CliRun r = Cli({"render", "-o", frames, "--animation", gif, "--effect", "Wipe", "--delay", "4"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // This listing leaves hidden files out, so the .transfold-frames record is not counted among
    // the nine.
    EXPECT_EQ(QDir(frames).entryList(QDir::Files).size(), 9);
    const test::DecodedAnimation decoded = test::DecodeGif(test::FileBytes(gif));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    EXPECT_EQ(decoded.loopCount, 0);
    ASSERT_EQ(decoded.frames.size(), 9u);
    for (int k = 0; k < 9; ++k) {
        SCOPED_TRACE(k);
        // File numbers start at 1 and frame indexes at 0, so k = 0 reads fade01.bmp and k = 8
        // reads fade09.bmp.
        const QImage bitmap =
            QImage(QDir(frames).filePath(QStringLiteral("fade%1.bmp").arg(k + 1, 2, 10, QLatin1Char('0'))))
                .convertToFormat(QImage::Format_RGB32);
        // A GIF frame draws on a palette of at most 256 colours, so its pixels may differ slightly
        // from the bitmap's. The test therefore asks for closeness and not for equality.
        EXPECT_GE(test::Psnr(bitmap, decoded.frames[static_cast<std::size_t>(k)]), 40.0);
        // With --delay and no --hold, the first and last frames get the given delay too.
        EXPECT_EQ(decoded.delays[static_cast<std::size_t>(k)], 4);
    }
}

// --smallest changes how the files are stored, never what they show: the WebP still decodes to
// the bitmaps and the GIF to the GIF made without it, frame for frame, there and back.
TEST(AnimationCommand, SmallestKeepsEveryFrameOfBothFormats)
{
    QTemporaryDir dir;
    const QStringList effect = {"--effect", "Circle2", "--width", "240"};
    const std::vector<QImage> bitmaps = Bitmaps(dir.filePath(QStringLiteral("bmp")), effect);
    ASSERT_EQ(bitmaps.size(), 7u);
    const QString webp = dir.filePath(QStringLiteral("a.webp"));
    const QString gif = dir.filePath(QStringLiteral("a.gif"));
    const QString plainGif = dir.filePath(QStringLiteral("b.gif"));
    ASSERT_EQ(Cli(QStringList{"render", "--animation", webp, "--smallest", "--bounce"} + effect).status, 0);
    ASSERT_EQ(Cli(QStringList{"render", "--animation", gif, "--smallest", "--bounce"} + effect).status, 0);
    ASSERT_EQ(Cli(QStringList{"render", "--animation", plainGif, "--bounce"} + effect).status, 0);
    // Seven bitmaps there and back make 2 * (7 - 1) = 12 frames.
    const std::vector<std::size_t> order = {0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};
    const test::DecodedAnimation decoded = test::DecodeWebP(test::FileBytes(webp));
    ASSERT_TRUE(decoded.ok) << decoded.error;
    ASSERT_EQ(decoded.frames.size(), order.size());
    for (std::size_t k = 0; k < order.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(decoded.frames[k], bitmaps[order[k]]);
    }
    // Here "widest" is the GIF made with --smallest and "usual" the one made without it.
    const test::DecodedAnimation widest = test::DecodeGif(test::FileBytes(gif));
    const test::DecodedAnimation usual = test::DecodeGif(test::FileBytes(plainGif));
    ASSERT_TRUE(widest.ok && usual.ok) << widest.error << usual.error;
    ASSERT_EQ(widest.frames.size(), order.size());
    // The two GIFs are compared with each other and not with the bitmaps, since the reduction to a
    // palette may change colours in both. Equal frames show that --smallest added no change of its
    // own.
    EXPECT_EQ(widest.frames, usual.frames);
    EXPECT_EQ(widest.delays, usual.delays);
}

TEST(AnimationCommand, AnAnimationThatCannotBeWrittenLeavesTheFramesUnwritten)
{
    QTemporaryDir dir;
    const QString frames = dir.filePath(QStringLiteral("frames"));
    // The folder "missing" does not exist, so the animation's file cannot be created there. The
    // options are valid, hence status 1 and not 2.
    const CliRun r =
        Cli({"render", "-o", frames, "--animation", dir.filePath(QStringLiteral("missing/a.webp"))});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("a.webp"))) << r.err.toStdString();
    // Even the frames folder must be absent, so the failure has to come to light before anything
    // is put in place for -o.
    EXPECT_EQ(Entries(dir.path()), QStringList());
}

TEST(AnimationCommand, AnInterruptLeavesEveryFileOrNoneAndNoTemporary)
{
    // the child is interrupted at several moments: while it draws, encodes or writes
    for (const int afterMs : {30, 150, 400, 900, 2000}) {
        SCOPED_TRACE(afterMs);
        QTemporaryDir dir;
        const QString frames = dir.filePath(QStringLiteral("frames"));
        const QString gif = dir.filePath(QStringLiteral("a.gif"));
        // Output still buffered at the fork would exist in both processes and could be printed
        // twice, so it is flushed first.
        std::fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Signal settings are inherited across fork. If the test runner was started with
            // SIGINT ignored, the interrupt below would otherwise have no effect on the child.
            std::signal(SIGINT, SIG_DFL);
            // _exit ends the child on the spot. Returning from the test body instead would run the
            // destructor of its copy of dir, deleting the folder the parent is about to inspect,
            // and would carry on with the remaining tests a second time. The large width makes the
            // run long enough for the interrupts to hit different stages.
            _exit(Cli({"render", "-o", frames, "--animation", gif, "--width", "3840"}).status);
        }
        usleep(static_cast<useconds_t>(afterMs) * 1000);
        // The child may have finished already. Until waitpid collects it, its process number stays
        // reserved, so the signal cannot reach some other process.
        kill(child, SIGINT);
        int status = 0;
        // The files may be listed only once the child has ended. How it ended is not checked,
        // since being stopped by the signal and finishing in time are both valid outcomes.
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const QStringList top = Entries(dir.path());
        const QStringList written = Entries(frames);
        // The GIF's presence decides which outcome is expected: with it, the six bitmaps and their
        // record must be complete; without it, no frame may have been left behind. An extra name
        // in either listing, such as a temporary file, fails the comparison.
        if (top.contains(QStringLiteral("a.gif"))) {
            EXPECT_EQ(top, (QStringList{"a.gif", "frames"}));
            EXPECT_EQ(written, (QStringList{".transfold-frames", "fade01.bmp", "fade02.bmp", "fade03.bmp",
                                            "fade04.bmp", "fade05.bmp", "fade06.bmp"}));
        } else {
            // nothing but perhaps the empty folder
            EXPECT_TRUE(top.isEmpty() || top == QStringList{"frames"}) << top.join(' ').toStdString();
            EXPECT_TRUE(written.isEmpty()) << written.join(' ').toStdString();
        }
    }
}

namespace {

// A 32-bit sum over the pixels' red, green and blue, row by row, as the page computes it.
quint32 Checksum(const QImage& image)
{
    quint32 sum = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // The mask drops alpha, which the page leaves out as well. Multiplying by 31 makes the
            // order of the pixels count: values 1 then 2 give 33, while 2 then 1 give 63. The
            // unsigned sum wraps at 2^32, matching the page's ">>> 0"; the script's value before
            // that step stays far below 2^53, so its floating-point arithmetic is exact.
            sum = sum * 31u + (image.pixel(x, y) & 0xFFFFFFu);
        }
    }
    return sum;
}

// A page that decodes each animation with the browser's ImageDecoder, frame for frame, and writes
// "TYPE frames=N repeat=R size=WxH sums=S0@MS0,S1@MS1,..." for each (every frame's sum and its
// milliseconds), and the <img> element's width.
QString PlayerPage(const QList<std::pair<QByteArray, QString>>& files)
{
    QString calls;
    for (const auto& [bytes, type] : files) {
        // Base64 text contains no quotes or backslashes, so it can stand inside a script string
        // without escaping.
        calls += QStringLiteral("out.push(await check('%1', '%2'));\n")
                     .arg(QString::fromLatin1(bytes.toBase64()), type);
    }
    // The list must not be empty, since its first file also fills the <img> element. Results are
    // joined with semicolons, the image width first and then one entry per file in the given
    // order. The decoder reports durations in microseconds, so the script divides by 1000. The
    // element reads "pending" until the script replaces it with the results or an error.
    return QStringLiteral(R"(<!DOCTYPE html><html><body><pre id="r">pending</pre>
<img id="i" src="data:%1;base64,%2"><script>
async function check(b64, type) {
  const bytes = Uint8Array.from(atob(b64), c => c.charCodeAt(0));
  const d = new ImageDecoder({data: bytes, type});
  await d.tracks.ready;
  await d.completed;
  const t = d.tracks.selectedTrack;
  const sums = [];
  let w = 0, h = 0;
  for (let k = 0; k < t.frameCount; ++k) {
    const f = (await d.decode({frameIndex: k})).image;
    w = f.displayWidth; h = f.displayHeight;
    const duration = f.duration;
    const c = new OffscreenCanvas(w, h).getContext('2d', {willReadFrequently: true});
    c.drawImage(f, 0, 0);
    f.close();
    const p = c.getImageData(0, 0, w, h).data;
    let s = 0;
    for (let i = 0; i < p.length; i += 4) s = (s * 31 + p[i] * 65536 + p[i + 1] * 256 + p[i + 2]) >>> 0;
    sums.push(s + '@' + Math.round(duration / 1000));
  }
  return type + ' frames=' + t.frameCount + ' repeat=' + t.repetitionCount + ' size=' + w + 'x' + h +
         ' sums=' + sums.join(',');
}
// headless Chromium's virtual time runs on while the decoder works in other threads: a ticking
// timer holds it back to a few milliseconds a tick (some 15 s of real time for the whole
// budget) until the page is done
let done = false;
(function tick() { if (!done) setTimeout(tick, 1); })();
(async () => {
  const out = [];
  const img = document.getElementById('i');
  await img.decode();
  out.push('img=' + img.naturalWidth);
  %3
  document.getElementById('r').textContent = out.join(';');
  done = true;
})().catch(e => { document.getElementById('r').textContent = 'error ' + e; done = true; });
</script></body></html>)")
        .arg(files.front().second, QString::fromLatin1(files.front().first.toBase64()), calls);
}

// What the page wrote, read from headless Chromium's final DOM; empty when it did not run.
QString PlayInChromium(const QString& chromium, const QTemporaryDir& dir, const QString& page)
{
    const QString path = dir.filePath(QStringLiteral("player.html"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(page.toUtf8()) < 0) {
        return {};
    }
    // Closing flushes the page to disk; the browser is a separate process and could otherwise read
    // an incomplete file.
    file.close();
    // A profile inside the temporary folder keeps the run apart from the user's own browser data.
    // --dump-dom prints the document as the script left it, and the virtual time budget, in
    // milliseconds, limits how long the page may run before that.
    QStringList args = {"--headless",
                        "--disable-gpu",
                        "--disable-quic",
                        "--no-first-run",
                        "--disable-background-networking",
                        "--disable-component-update",
                        "--disable-sync",
                        "--user-data-dir=" + dir.filePath(QStringLiteral("profile")),
                        "--virtual-time-budget=6000000",
                        "--dump-dom",
                        QUrl::fromLocalFile(path).toString()};
    if (geteuid() == 0) {
        args.prepend(QStringLiteral("--no-sandbox")); // Chromium refuses to run as root with its sandbox
    }
    QProcess process;
    process.start(chromium, args);
    // This limit is in real time, unlike the budget above. It is also reached at once when the
    // browser cannot be started; after a kill, the second wait lets the process end before its
    // profile folder is removed.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // If the budget ran out before the script was done, this captures "pending", and a script
    // error is captured as its text. The caller then finds too few results and prints what it got.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("<pre id=\"r\">([^<]*)</pre>"))
                                          .match(QString::fromUtf8(process.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1) : QString();
}

// The page's line for an animation that shows `shown`, one frame each.
QString Expected(const QString& type, const std::vector<test::ShownPicture>& shown, int loopCount)
{
    QStringList sums;
    for (const test::ShownPicture& frame : shown) {
        // Hundredths of a second become milliseconds, as the page reports them: 10 turns into 100.
        sums << QStringLiteral("%1@%2").arg(Checksum(frame.picture)).arg(frame.hundredths * 10);
    }
    // The layout must match the string built by the page's check function character for character.
    // A loop count of 0 becomes "Infinity", which is how the script prints an endless repetition
    // count.
    return QStringLiteral("%1 frames=%2 repeat=%3 size=%4x%5 sums=%6")
        .arg(type)
        .arg(shown.size())
        .arg(loopCount == 0 ? QStringLiteral("Infinity") : QString::number(loopCount))
        .arg(shown.front().picture.width())
        .arg(shown.front().picture.height())
        .arg(sums.join(QLatin1Char(',')));
}

} // namespace

TEST(AnimationCommand, ABrowserPlaysBothFormatsFrameForFrameLoopingForEver)
{
    const QString chromium = QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty()
                                 ? QStandardPaths::findExecutable(QStringLiteral("chromium-browser"))
                                 : QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (chromium.isEmpty()) {
        GTEST_SKIP() << "chromium is not installed (scripts/setup.sh installs it)";
    }
    QTemporaryDir dir;
    const std::vector<QImage> bitmaps = Bitmaps(dir.filePath(QStringLiteral("bmp")), {"--effect", "Circle1"});
    const QString gif = dir.filePath(QStringLiteral("a.gif"));
    const QString webp = dir.filePath(QStringLiteral("a.webp"));
    ASSERT_EQ(Cli({"render", "--animation", gif, "--effect", "Circle1", "--bounce"}).status, 0);
    ASSERT_EQ(Cli({"render", "--animation", webp, "--effect", "Circle1"}).status, 0);
    const test::DecodedAnimation fromGif = test::DecodeGif(test::FileBytes(gif));
    ASSERT_TRUE(fromGif.ok) << fromGif.error;
    // The GIF was made with --bounce, so the ends appear once and the bitmaps between them twice.
    ASSERT_EQ(fromGif.frames.size(), 2 * (bitmaps.size() - 1));

    // two equal neighbours are one frame shown for both their times
    const std::vector<Picture> repeated = {Picture(bitmaps[1]), Picture(bitmaps[1]), Picture(bitmaps[2])};
    const Result<QByteArray> equalNeighbours = EncodeAnimation(repeated, AnimationFormat::WebP, {});
    ASSERT_TRUE(equalNeighbours.ok());

    const QString played =
        PlayInChromium(chromium, dir,
                       PlayerPage({{test::FileBytes(gif), QStringLiteral("image/gif")},
                                   {test::FileBytes(webp), QStringLiteral("image/webp")},
                                   {equalNeighbours.value(), QStringLiteral("image/webp")}}));
    const QStringList results = played.split(QLatin1Char(';'));
    // One entry for the <img> width and one for each of the three animations; this also keeps the
    // indexes below in range.
    ASSERT_EQ(results.size(), 4) << played.toStdString();
    EXPECT_EQ(results[0], QStringLiteral("img=%1").arg(bitmaps.front().width()));
    // the browser shows the GIF as giflib reads it, and the lossless WebP as the bitmaps, each
    // for the time of its frames
    EXPECT_EQ(results[1], Expected(QStringLiteral("image/gif"), test::Shown(fromGif), 0));
    std::vector<int> delays;
    // The WebP was rendered without timing options, so the default timeline gives the delays to
    // expect.
    for (const AnimationFrame& frame : AnimationTimeline(static_cast<int>(bitmaps.size()), {})) {
        delays.push_back(frame.delay);
    }
    EXPECT_EQ(results[2], Expected(QStringLiteral("image/webp"), test::Shown(bitmaps, delays), 0));
    // Three pictures get the default delays end, normal, end. The first two are equal and merge,
    // so the browser should report two frames: one lasting the end delay plus a normal one, then
    // one lasting the end delay.
    EXPECT_EQ(results[3],
              Expected(QStringLiteral("image/webp"),
                       {{bitmaps[1], kEndFrameDelay + kFrameDelay}, {bitmaps[2], kEndFrameDelay}}, 0));
}
