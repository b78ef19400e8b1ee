// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/preview_source.h"

#include <algorithm>
#include <functional>
#include <malloc.h>

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QThread>

#include "loopsmith/app/animation_frames.h"
#include "loopsmith/app/gif_stream.h"
#include "loopsmith/app/message_reports.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/app/window_file_reader.h"
#include "loopsmith/core/gif_files.h"

namespace loopsmith {
namespace {

// The cache of composited frames: 128 MiB, with the working canvases (at most 3 x 64 MiB) well
// inside the 512 MB a preview may take.
constexpr std::size_t kCacheBytes = std::size_t(128) << 20;

QString Lines(const std::vector<std::string>& texts)
{
    QStringList lines;
    for (const std::string& text : texts) {
        lines << QString::fromStdString(text);
    }
    return lines.join(QLatin1Char('\n'));
}

// The frames the preview can play and a line for each one it leaves out. A frame whose file is
// missing, a folder, no regular file (a FIFO, which Make's reading would wait on, or a device,
// which it would never finish) or no GIF is left out by its signature check, without waiting.
// "frame 3" for the frame list's row 2.
QString FrameName(std::size_t row)
{
    return QCoreApplication::translate("loopsmith", "frame %1").arg(row + 1);
}

struct Playable {
    std::vector<FrameEntry> entries;
    std::vector<std::size_t> rows; // the row in the frame list of each entry kept
    QStringList leftOut;           // "frame 2: cannot read /x/a.gif: ...", by the list's rows
};

Playable CheckedFrames(const std::vector<FrameEntry>& entries)
{
    Playable playable;
    for (std::size_t row = 0; row < entries.size(); ++row) {
        const Status checked = CheckGifSignature(entries[row].path);
        if (!checked.ok()) {
            playable.leftOut << FrameName(row) + QStringLiteral(": ") +
                                    EngineText(QFile::decodeName(QByteArray::fromStdString(checked.message)));
            continue;
        }
        playable.entries.push_back(entries[row]);
        playable.rows.push_back(row);
    }
    return playable;
}

// Leaves out the frame that the assembly `failed` on, whose message names it by its place among
// the frames kept ("frame K"), and names it again by its row in the frame list.
void LeaveOut(Playable& playable, const MakeStatus& failed)
{
    const auto kept = static_cast<std::size_t>(failed.failedRow);
    const std::string keptName = "frame " + std::to_string(kept + 1);
    const bool named = failed.message.rfind(keptName, 0) == 0;
    const std::string rest = named ? failed.message.substr(keptName.size()) : ": " + failed.message;
    playable.leftOut << FrameName(playable.rows[kept]) + QFile::decodeName(QByteArray::fromStdString(rest));
    playable.entries.erase(playable.entries.begin() + failed.failedRow);
    playable.rows.erase(playable.rows.begin() + failed.failedRow);
}

// How many images the GIF file `path` holds (at least 1), counted from their descriptors without
// decoding; a file that breaks off counts the images before the break.
std::size_t ImageCount(const std::string& path)
{
    const OpenedFile opened = OpenRegularFile(QByteArray::fromStdString(path));
    if (!opened.ok()) {
        return 1;
    }
    GifStream stream(LimitedReader(opened.fd.get(), std::uint64_t(opened.size)));
    while (stream.nextImage() && stream.skipImage()) {}
    return static_cast<std::size_t>(std::max(stream.imagesRead(), 1));
}

// Each image of the assembled animation named by its frame's row in the frame list (from 1), its
// file and, for a file of several images, which of them: "frame 3 (/x/a.gif)", "frame 4
// (/x/b.gif, image 2)".
std::vector<QString> FrameNames(const Playable& playable)
{
    std::vector<QString> names;
    for (std::size_t kept = 0; kept < playable.entries.size(); ++kept) {
        const QString path = QFile::decodeName(QByteArray::fromStdString(playable.entries[kept].path));
        const QString frame = QString::number(playable.rows[kept] + 1);
        const std::size_t images = ImageCount(playable.entries[kept].path);
        for (std::size_t image = 0; image < images; ++image) {
            names.push_back(images == 1
                                ? QCoreApplication::translate("loopsmith", "frame %1 (%2)").arg(frame, path)
                                : QCoreApplication::translate("loopsmith", "frame %1 (%2, image %3)")
                                      .arg(frame, path)
                                      .arg(image + 1));
        }
    }
    return names;
}

// The assembled animation scanned, its frames named by their files where the images of the files
// counted again are as many as the animation's (else by their numbers).
std::unique_ptr<AnimationFrames> Scan(const std::shared_ptr<std::vector<std::uint8_t>>& bytes,
                                      const Playable& playable)
{
    const std::vector<QString> names = FrameNames(playable);
    auto frames = std::make_unique<AnimationFrames>(bytes, names);
    if (frames->fault() == AnimationFault::None &&
        static_cast<std::size_t>(frames->count()) != names.size()) {
        frames = std::make_unique<AnimationFrames>(bytes);
    }
    return frames;
}

// What a load tells the window.
struct Assembled {
    QList<int> delays;
    QList<bool> showable;
    QSize canvas;
    QString message;
};

} // namespace

struct PreviewSource::Work {
    QObject* context = nullptr; // lives on the source's thread, runs what is sent there
    std::unique_ptr<AnimationFrames> frames;
    QString warnings; // of the assembly
    QString leftOut;  // the frames that cannot be read, a line each

    // Assembles and scans the frames that can be read, each one that cannot left out and named;
    // `moot` says that a later load has come meanwhile.
    Assembled assemble(const std::vector<FrameEntry>& entries, const MakeOptions& options,
                       const std::function<bool()>& moot)
    {
        frames.reset();
        warnings.clear();
        leftOut.clear();
        Assembled done;
        Playable playable = CheckedFrames(entries);
        auto bytes = std::make_shared<std::vector<std::uint8_t>>();
        MakeStatus built = BuildAnimation(playable.entries, options, *bytes);
        // each pass leaves out one more frame that cannot be split, so this ends
        while (!built.ok() && built.failedRow >= 0 && !moot()) {
            LeaveOut(playable, built);
            built = BuildAnimation(playable.entries, options, *bytes);
        }
        leftOut = playable.leftOut.join(QLatin1Char('\n'));
        if (built.code == ErrorCode::TooFewFrames) {
            built.message = ToStd(QCoreApplication::translate(
                "loopsmith", "an animation needs two or more frames that can be read"));
        }
        if (!built.ok() || moot()) {
            done.message = Joined({leftOut, QFile::decodeName(QByteArray::fromStdString(built.message))});
            return done;
        }
        std::unique_ptr<AnimationFrames> scanned = Scan(bytes, playable);
        if (scanned->fault() != AnimationFault::None) {
            done.message = Joined({leftOut, scanned->message()});
            return done;
        }
        scanned->setCacheBytes(kCacheBytes);
        for (const ScannedImage& image : scanned->images()) {
            done.delays << image.control.delayHundredths;
            done.showable << !image.skipped;
        }
        done.canvas = scanned->canvasSize();
        warnings = Lines(built.warnings);
        frames = std::move(scanned);
        done.message = said();
        return done;
    }

    // The frames left out, the warnings, then what went wrong with frames shown.
    QString said() const { return Joined({leftOut, warnings, frames ? frames->message() : QString()}); }

    // The texts that are not empty, a line each.
    static QString Joined(const QStringList& parts)
    {
        QStringList lines;
        for (const QString& part : parts) {
            if (!part.isEmpty()) {
                lines << part;
            }
        }
        return lines.join(QLatin1Char('\n'));
    }
};

PreviewSource::PreviewSource(QObject* parent)
    : QObject(parent),
      m_thread(new QThread),
      m_work(std::make_shared<Work>()),
      m_generation(std::make_shared<std::atomic<std::uint64_t>>(0)),
      m_wanted(std::make_shared<std::atomic<int>>(-1))
{
    m_thread->setObjectName(QStringLiteral("PreviewFrames"));
    m_work->context = new QObject;
    m_work->context->moveToThread(m_thread);
    connect(m_thread, &QThread::finished, m_work->context, &QObject::deleteLater);
    m_thread->start();
}

PreviewSource::~PreviewSource()
{
    ++*m_generation;
    // the work in hand is finished first; what waits behind it finds itself moot
    QMetaObject::invokeMethod(
        m_work->context, [work = m_work] { work->frames.reset(); }, Qt::QueuedConnection);
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void PreviewSource::load(const std::vector<FrameEntry>& entries, const MakeOptions& options)
{
    const std::uint64_t generation = ++*m_generation;
    m_wanted->store(-1);
    QMetaObject::invokeMethod(
        m_work->context,
        [this, work = m_work, current = m_generation, generation, entries, options] {
            if (*current != generation) {
                return; // a later load came meanwhile
            }
            const Assembled done = work->assemble(entries, options, [&] { return *current != generation; });
            QMetaObject::invokeMethod(
                this,
                [this, current, generation, done] {
                    if (*current == generation) {
                        emit loaded(done.delays, done.showable, done.canvas, done.message);
                    }
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
}

void PreviewSource::request(int index)
{
    m_wanted->store(index);
    const std::uint64_t generation = *m_generation;
    QMetaObject::invokeMethod(
        m_work->context,
        [this, work = m_work, current = m_generation, wanted = m_wanted, generation, index] {
            if (*current != generation || !work->frames || *wanted != index) {
                return;
            }
            const QImage image = work->frames->frame(index);
            const QString message = work->said();
            QMetaObject::invokeMethod(
                this,
                [this, current, generation, index, image, message] {
                    if (*current == generation) {
                        emit composed(index, image, message);
                    }
                },
                Qt::QueuedConnection);
            // the next frame is likely asked for next; it waits in the cache
            if (index + 1 < work->frames->count()) {
                work->frames->frame(index + 1);
            }
        },
        Qt::QueuedConnection);
}

void PreviewSource::release()
{
    ++*m_generation;
    m_wanted->store(-1);
    QMetaObject::invokeMethod(
        m_work->context,
        [work = m_work] {
            work->frames.reset();
            work->warnings.clear();
            work->leftOut.clear();
            // the frames' pages go back to the system rather than staying in the heap
            malloc_trim(0);
        },
        Qt::QueuedConnection);
}

} // namespace loopsmith
