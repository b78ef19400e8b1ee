// SPDX-License-Identifier: GPL-3.0-or-later
// The preview window's and the hover pictures' bounds, measured on the real widgets (headless):
// - how long the window's thread stalls after each edit with the preview open (the median over
//   several edits of the longest stall), at 250 frames of 640 x 360 and at 1,000 of 40 x 40;
//   goal: at most 50 ms. Beside it, what the same animation costs when assembled and decoded
//   whole on the window's thread, and what gifsicle and ImageMagick take to read and composite it;
// - the window's resident memory while 600 frames of 640 x 360 play (goal: growth of at most
//   256 MB plus the frames' files' size) and 5 s after the preview closes (goal: within 48 MB of
//   where it was before it opened);
// - hostile inputs (huge declared images, many large images, a FIFO, a link to /dev/zero, a sparse
//   3 GB file), each as a hover and as a preview frame: how long the window's thread is held
//   (goal: at most 100 ms for a hover), how long until the answer, the peak memory it adds (goal:
//   64 MiB for a hover, 512 MB for the preview) and what it says.
// Prints its figures; the goals are checked by reading them, not by this program's exit status.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gif_lib.h>

#include "loopsmith/app/gif_animation.h"
#include "loopsmith/app/gif_hover_tip.h"
#include "loopsmith/app/preview_window.h"
#include "loopsmith/bench/program_run.h"
#include "loopsmith/core/make.h"
#include "loopsmith/tests/window/preview_probe.h"

namespace {
namespace fs = std::filesystem;
using loopsmith::FrameEntry;
using loopsmith::MakeOptions;
using loopsmith::PreviewWindow;

constexpr int kEdits = 9;

// The resident and peak resident memory of this process in bytes, from /proc/self/status.
long long StatusBytes(const char* key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string wanted = std::string(key) + ":";
    while (std::getline(status, line)) {
        if (line.rfind(wanted, 0) == 0) {
            return std::atoll(line.c_str() + wanted.size()) * 1024;
        }
    }
    return -1;
}

long long Resident()
{
    return StatusBytes("VmRSS");
}

// Starts the peak resident memory afresh at what is resident now.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

double Mb(long long bytes)
{
    return double(bytes) / 1e6;
}

// A frame of `width` x `height` in 16 colours: diagonal bands that move with `frame`, a little
// noise so that it does not compress to nothing. Written by giflib.
void WriteFrame(const fs::path& path, int width, int height, int frame)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(path.c_str(), false, &error);
    if (gif == nullptr) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        std::exit(1);
    }
    GifColorType colors[16];
    for (int i = 0; i < 16; ++i) {
        colors[i] = {static_cast<GifByteType>(i * 16), static_cast<GifByteType>(255 - i * 16),
                     static_cast<GifByteType>((i * 64) & 255)};
    }
    ColorMapObject* table = GifMakeMapObject(16, colors);
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, width, height, 4, 0, table);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    unsigned noise = static_cast<unsigned>(frame) * 2654435761u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            noise = noise * 1103515245u + 12345u;
            const int band = ((x + y + frame * 4) / 12) % 15;
            row[static_cast<std::size_t>(x)] = static_cast<GifPixelType>((noise >> 28) == 0 ? 15 : band);
        }
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(table);
}

std::vector<FrameEntry> WriteFrames(const fs::path& folder, const std::string& stem, int count, int width,
                                    int height, long long& bytes)
{
    std::vector<FrameEntry> entries;
    bytes = 0;
    for (int i = 0; i < count; ++i) {
        const fs::path path = folder / (stem + std::to_string(i) + ".gif");
        WriteFrame(path, width, height, i);
        bytes += static_cast<long long>(fs::file_size(path));
        entries.push_back({path.string(), "4"});
    }
    return entries;
}

// Waits until the preview has assembled what it was last given and shows a frame (or failed).
bool WaitSettled(PreviewWindow& preview, const std::function<void()>& action, int timeoutMs = 120000)
{
    bool assembled = false;
    bool shown = false;
    const auto a = QObject::connect(&preview, &PreviewWindow::framesAssembled, [&](int count) {
        assembled = true;
        shown = shown || count == 0;
    });
    const auto s = QObject::connect(&preview, &PreviewWindow::frameShown, [&](int) { shown = assembled; });
    action();
    const bool done = QTest::qWaitFor([&] { return assembled && shown; }, timeoutMs);
    QObject::disconnect(a);
    QObject::disconnect(s);
    return done;
}

// The longest stall of the event loop while `wait` holds: a 2 ms timer's late ticks.
double LongestStallMs(const std::function<bool()>& busy, int atLeastMs)
{
    QElapsedTimer clock;
    clock.start();
    qint64 last = clock.nsecsElapsed();
    qint64 longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    tick.start();
    if (!QTest::qWaitFor([&] { return !busy() && clock.elapsed() >= atLeastMs; }, 60000)) {
        std::printf("  (still busy after 60 s)\n");
    }
    tick.stop();
    return std::max(0.0, double(longest) / 1e6 - 2.0);
}

// Wall time and peak memory of a program run to its end, its output thrown away.
struct Run {
    double seconds = -1;
    double peakMb = -1;
};

Run RunProgram(const std::vector<std::string>& args)
{
    const auto start = std::chrono::steady_clock::now();
    const loopsmith::bench::ProgramRun run = loopsmith::bench::RunToEnd(args);
    if (!run.succeeded) {
        return {};
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return {seconds, double(run.peakKilobytes) * 1024 / 1e6};
}

void EditLatency(const fs::path& folder, const char* name, int count, int width, int height)
{
    long long bytes = 0;
    std::vector<FrameEntry> entries = WriteFrames(folder, name, count, width, height, bytes);
    const MakeOptions options;
    PreviewWindow preview;
    preview.show();
    if (!WaitSettled(preview, [&] { preview.setFrames(entries, options); })) {
        std::printf("%s: the preview did not settle\n", name);
        return;
    }
    std::vector<double> stalls;
    for (int edit = 0; edit < kEdits; ++edit) {
        entries[static_cast<std::size_t>(edit * 7 % count)].delayText = std::to_string(5 + edit);
        bool settled = false;
        const auto a =
            QObject::connect(&preview, &PreviewWindow::framesAssembled, [&](int) { settled = true; });
        preview.setFrames(entries, options); // as the main window does on every edit
        stalls.push_back(LongestStallMs([&] { return !settled; }, 100));
        QObject::disconnect(a);
    }
    std::sort(stalls.begin(), stalls.end());

    // the same animation assembled and decoded whole on the window's thread, for comparison
    std::vector<std::uint8_t> animation;
    QElapsedTimer whole;
    whole.start();
    loopsmith::BuildAnimation(entries, options, animation);
    const loopsmith::DecodedAnimation decoded = loopsmith::DecodeAnimation(animation);
    const double wholeMs = double(whole.nsecsElapsed()) / 1e6;
    const fs::path gif = folder / (std::string(name) + "-anim.gif");
    std::ofstream(gif, std::ios::binary)
        .write(reinterpret_cast<const char*>(animation.data()),
               static_cast<std::streamsize>(animation.size()));
    const Run gifsicle = RunProgram({"gifsicle", "--unoptimize", gif.string(), "-o", "/dev/null"});
    const Run magick = RunProgram({"convert", gif.string(), "-coalesce", "null:"});
    std::printf("%-22s stall after an edit: median %.1f ms, longest %.1f ms (goal <= 50 ms median)\n", name,
                stalls[stalls.size() / 2], stalls.back());
    std::printf("%-22s   assembled and decoded whole on one thread: %.0f ms%s; gifsicle -U %.0f ms %.0f MB; "
                "convert -coalesce %.0f ms %.0f MB\n",
                "", wholeMs, decoded.ok() ? "" : " (refused as too large)", gifsicle.seconds * 1e3,
                gifsicle.peakMb, magick.seconds * 1e3, magick.peakMb);
}

void PlayingMemory(const fs::path& folder)
{
    long long bytes = 0;
    const std::vector<FrameEntry> entries = WriteFrames(folder, "play", 600, 640, 360, bytes);
    PreviewWindow preview;
    auto* position = preview.findChild<QLabel*>(QStringLiteral("PreviewPosition"));
    QTest::qWait(200);
    const long long before = Resident();
    long long highest = before;
    if (!WaitSettled(preview, [&] {
            preview.setFrames(entries, {});
            preview.show();
        })) {
        std::printf("600 x 640x360: the preview did not settle\n");
        return;
    }
    // played at its own pace (4 hundredths a frame) for one round and a half
    int shown = 0;
    const auto s = QObject::connect(&preview, &PreviewWindow::frameShown, [&](int) {
        ++shown;
        highest = std::max(highest, Resident());
    });
    loopsmith::test::PreviewPlay(preview);
    if (!QTest::qWaitFor([&] { return shown >= 900; }, 120000)) {
        std::printf("  (played only %d frames in 120 s)\n", shown);
    }
    QObject::disconnect(s);
    const QString last = position->text();
    preview.close();
    QTest::qWait(5000);
    const long long after = Resident();
    std::printf(
        "600 x 640x360 playing    %d frames shown (last: %s); resident %.0f MB before, growth at most "
        "%.0f MB (goal <= 256 + %.0f MB of files)\n",
        shown, last.toUtf8().constData(), Mb(before), Mb(highest - before), Mb(bytes));
    std::printf("%-22s   5 s after closing: %.0f MB, %+.0f MB from before (goal within 48 MB)\n", "",
                Mb(after), Mb(after - before));
}

void PutWord(std::vector<std::uint8_t>& out, int value)
{
    out.push_back(static_cast<std::uint8_t>(value & 0xFF));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

// A head of `width` x `height` with a 2-colour global table.
std::vector<std::uint8_t> Head(int width, int height)
{
    std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a'};
    PutWord(gif, width);
    PutWord(gif, height);
    gif.insert(gif.end(), {0x80, 0x00, 0x00, 0, 0, 0, 255, 255, 255});
    return gif;
}

// An image descriptor at (left, top) and its data; `data` holds the code size and sub-blocks.
void PutImage(std::vector<std::uint8_t>& gif, int left, int top, int width, int height,
              const std::vector<std::uint8_t>& data)
{
    gif.push_back(0x2C);
    PutWord(gif, left);
    PutWord(gif, top);
    PutWord(gif, width);
    PutWord(gif, height);
    gif.push_back(0x00);
    gif.insert(gif.end(), data.begin(), data.end());
}

// The image data giflib writes for `width` x `height` pixels of colour 1.
std::vector<std::uint8_t> SolidData(const fs::path& scratch, int width, int height)
{
    int error = 0;
    GifFileType* gif = EGifOpenFileName(scratch.c_str(), false, &error);
    GifColorType colors[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* table = GifMakeMapObject(2, colors);
    EGifPutScreenDesc(gif, width, height, 1, 0, table);
    EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr);
    std::vector<GifPixelType> row(static_cast<std::size_t>(width), 1);
    for (int y = 0; y < height; ++y) {
        EGifPutLine(gif, row.data(), width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(table);
    std::ifstream in(scratch, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // past the head (13), the global table (6) and the image descriptor (10); without the trailer
    return std::vector<std::uint8_t>(bytes.begin() + 29, bytes.end() - 1);
}

void WriteBytes(const fs::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

struct Hostile {
    std::string name;
    fs::path path;
};

std::vector<Hostile> WriteHostile(const fs::path& folder)
{
    const std::vector<std::uint8_t> tiny = {0x02, 0x02, 0x4C, 0x01, 0x00}; // never decoded whole
    std::vector<Hostile> files;
    std::vector<std::uint8_t> wide = Head(65535, 32000);
    PutImage(wide, 0, 0, 65535, 32000, tiny);
    wide.push_back(0x3B);
    WriteBytes(folder / "wide.gif", wide);
    files.push_back({"one 65535 x 32000 image", folder / "wide.gif"});

    const std::vector<std::uint8_t> solid = SolidData(folder / "scratch.gif", 4096, 4096);
    std::vector<std::uint8_t> many = Head(4096, 4096);
    for (int i = 0; i < 200; ++i) {
        PutImage(many, 0, 0, 4096, 4096, solid);
    }
    many.push_back(0x3B);
    WriteBytes(folder / "many.gif", many);
    files.push_back({"200 images of 4096^2", folder / "many.gif"});

    std::vector<std::uint8_t> outside = Head(1, 1);
    PutImage(outside, 0, 0, 46000, 46000, tiny);
    PutImage(outside, 0, 0, 46000, 46000, tiny);
    outside.push_back(0x3B);
    WriteBytes(folder / "outside.gif", outside);
    files.push_back({"two 46000^2 on 1 x 1", folder / "outside.gif"});

    mkfifo((folder / "pipe.gif").c_str(), 0600);
    files.push_back({"a FIFO", folder / "pipe.gif"});
    fs::create_symlink("/dev/zero", folder / "zero.gif");
    files.push_back({"a link to /dev/zero", folder / "zero.gif"});
    std::vector<std::uint8_t> sparse = Head(2, 2);
    PutImage(sparse, 0, 0, 2, 2, SolidData(folder / "scratch.gif", 2, 2));
    WriteBytes(folder / "sparse.gif", sparse);
    fs::resize_file(folder / "sparse.gif", std::uintmax_t(3) << 30);
    files.push_back({"a sparse 3 GB file", folder / "sparse.gif"});
    return files;
}

void HostileInputs(const fs::path& folder)
{
    const std::vector<Hostile> files = WriteHostile(folder);
    const fs::path small = folder / "small.gif";
    WriteFrame(small, 8, 8, 0);
    for (const Hostile& file : files) {
        // the hover: the window's thread is held by tipFor only
        loopsmith::GifHoverTip tips;
        const QString path = QString::fromStdString(file.path.string());
        bool ready = false;
        QObject::connect(&tips, &loopsmith::GifHoverTip::tipReady, [&] { ready = true; });
        QTest::qWait(50);
        const long long base = Resident();
        ResetPeak();
        QElapsedTimer clock;
        clock.start();
        QString tip = tips.tipFor(path, QStringLiteral("Tip"));
        const double heldMs = double(clock.nsecsElapsed()) / 1e6;
        if (tip.contains(QStringLiteral("reading the file"))) {
            if (!QTest::qWaitFor([&] { return ready; }, 60000)) {
                std::printf("  (no answer in 60 s)\n");
            }
            tip = tips.tipFor(path, QStringLiteral("Tip"));
        }
        const double answerMs = double(clock.nsecsElapsed()) / 1e6;
        const long long peak = StatusBytes("VmHWM") - base;
        QString said = tip;
        said.remove(QRegularExpression(QStringLiteral("<img[^>]*>")))
            .remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        std::printf("hover   %-24s held %.1f ms, answered in %.0f ms, peak +%.1f MB: %s\n", file.name.c_str(),
                    heldMs, answerMs, Mb(peak), said.simplified().left(110).toUtf8().constData());

        // the preview: the file as the second of three frames
        PreviewWindow preview;
        preview.show();
        QTest::qWait(50);
        const long long previewBase = Resident();
        ResetPeak();
        clock.restart();
        const std::vector<FrameEntry> entries = {
            {small.string(), "10"}, {file.path.string(), "10"}, {small.string(), "10"}};
        const bool settled = WaitSettled(preview, [&] { preview.setFrames(entries, {}); });
        // a round through what can be shown, or its first 30 steps
        for (int i = 0; settled && i < std::min(loopsmith::test::PreviewFrameCount(preview), 30); ++i) {
            bool shown = false;
            const auto s = QObject::connect(&preview, &PreviewWindow::frameShown, [&](int) { shown = true; });
            loopsmith::test::PreviewStepForward(preview);
            if (!QTest::qWaitFor([&] { return shown; }, 60000)) {
                std::printf("  (frame not shown in 60 s)\n");
            }
            QObject::disconnect(s);
        }
        std::printf(
            "preview %-24s %s, stepped through (30 at most) in %.0f ms, peak +%.0f MB, %d frames: %s\n",
            file.name.c_str(), settled ? "answered" : "NOT answered", double(clock.nsecsElapsed()) / 1e6,
            Mb(StatusBytes("VmHWM") - previewBase), loopsmith::test::PreviewFrameCount(preview),
            loopsmith::test::PreviewMessage(preview).simplified().left(110).toUtf8().constData());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    QTemporaryDir scratch;
    const fs::path folder = scratch.path().toStdString();
    std::printf("Preview and hover bounds (offscreen)\n");
    EditLatency(folder, "250 x 640x360", 250, 640, 360);
    EditLatency(folder, "1000 x 40x40", 1000, 40, 40);
    PlayingMemory(folder);
    HostileInputs(folder);
    return 0;
}
