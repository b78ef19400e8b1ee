// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/animation_maker.h"

#include <algorithm>
#include <span>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QStringList>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/message_reports.h"
#include "loopsmith/app/shell_services.h"
#include "loopsmith/app/std_text.h"
#include "loopsmith/app/translation.h"
#include "loopsmith/core/file_io.h"
#include "loopsmith/core/gif_files.h"
#include "loopsmith/core/image_list_page.h"
#include "loopsmith/core/preview_page.h"

namespace loopsmith {

namespace {

const QString kPreviewGif = QStringLiteral("prev.gif");
const QString kHelpPage = QStringLiteral("lsmhelp.htm");
// the save dialog's entries after the plain join's
constexpr int kOptimizedEntry = 1;
constexpr int kWebPEntry = 2;

std::span<const std::uint8_t> AsBytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The save dialog's entries, in their order: the plain join's written one first, then the two
// that store the frames again.
QString SaveFilter()
{
    return QStringLiteral("*.gif|*.gif|") +
           WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "最適化した GIF (*.gif)")) +
           QStringLiteral("|*.gif|") +
           WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "可逆圧縮の WebP (*.webp)")) +
           QStringLiteral("|*.webp");
}

// What the save dialog's entry `entry` asks for. A name's own ending wins, as on the command
// line: one ending in ".webp" is a WebP whatever the entry, and one ending in ".gif" a GIF, stored
// again when the WebP entry was chosen with it; a name with another ending takes the entry's kind.
OutputKind KindChosen(int entry, const QString& output)
{
    switch (KindForOutput(ToFsPath(output), entry == kOptimizedEntry || entry == kWebPEntry)) {
    case OutputKind::WebP: return OutputKind::WebP;
    case OutputKind::OptimizedGif:
        if (entry == kWebPEntry && !output.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)) {
            return OutputKind::WebP;
        }
        return OutputKind::OptimizedGif;
    case OutputKind::PlainGif: break;
    }
    return OutputKind::PlainGif;
}

// What the status adds to "N frames, B bytes: NAME" for the kind written: nothing for the plain
// join asked for.
QString WrittenKindNote(OutputKind asked, const EncodedStatus& made)
{
    switch (made.written) {
    case OutputKind::OptimizedGif:
        return QStringLiteral(" (") + WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "最適化した GIF")) +
               QLatin1Char(')');
    case OutputKind::WebP: {
        QString note = QStringLiteral(" (") +
                       WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "可逆圧縮の WebP")) +
                       QLatin1Char(')');
        if (made.smallerGifBytes) {
            note +=
                QStringLiteral("; ") +
                WindowText(QT_TRANSLATE_NOOP(
                               "loopsmith::mainform",
                               "最適化した GIF なら %1 バイトで、この WebP の %2 バイトより小さくなります"))
                    .arg(QLocale().toString(static_cast<qulonglong>(*made.smallerGifBytes)),
                         QLocale().toString(static_cast<qulonglong>(made.bytes)));
        }
        return note;
    }
    case OutputKind::PlainGif: break;
    }
    if (asked == OutputKind::OptimizedGif) {
        return QStringLiteral(" (") +
               WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                            "GIF: 最適化しても小さくならないため、そのまま結合")) +
               QLatin1Char(')');
    }
    return QString();
}

// Whether every frame's file is a regular file that starts as a GIF, each opened without waiting.
bool AllFramesAreGifFiles(const std::vector<FrameEntry>& frames)
{
    return std::all_of(frames.begin(), frames.end(),
                       [](const FrameEntry& frame) { return CheckGifSignature(frame.path).ok(); });
}

// Every frame that cannot be read or split, "frame 3: cannot read /x/c.gif: ...", none of them
// waited on.
QStringList UnreadableFrameTexts(const std::vector<FrameEntry>& frames)
{
    // the engine's "frame N" in the window's language
    static const QRegularExpression kFrame(QStringLiteral("^frame (\\d+)"));
    QStringList unreadable;
    for (const std::string& frame : UnreadableFrames(frames)) {
        QString text = QFile::decodeName(QByteArray::fromStdString(frame));
        if (const QRegularExpressionMatch named = kFrame.match(text); named.hasMatch()) {
            text.replace(0, named.capturedLength(),
                         QCoreApplication::translate("loopsmith", "frame %1").arg(named.captured(1)));
        }
        unreadable << text;
    }
    return unreadable;
}

} // namespace

AnimationMaker::AnimationMaker(QWidget* window, ProgramPlaces places, CommonDialog& dialog,
                               ShellServices& shell, QCheckBox* Check2, QObject* parent)
    : QObject(parent),
      m_window(window),
      m_places(std::move(places)),
      m_dialog(dialog),
      m_shell(shell),
      m_check2(Check2)
{}

QString AnimationMaker::programFile(const QString& name) const
{
    return QDir(m_places.folder).filePath(name);
}

void AnimationMaker::make(const std::vector<FrameEntry>& frames, MakeOptions options)
{
    options.warnShortDelays = true;
    if (frames.size() < 2) {
        m_dialog.host().message(m_window, WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                                                       "2つ以上の画像を選択してください。")));
        reportFailed(QString());
        return;
    }
    std::vector<std::string> warnings;
    if (!runMake(frames, options, warnings)) {
        return;
    }
    m_shell.beep();
    // the animation is made; frames copied from damaged files are worth a look
    if (!warnings.empty()) {
        m_dialog.host().report(m_window, WarningsReport(warnings));
    }
}

// The old output is not deleted first: the engine renames the finished file over it, so a
// failure leaves it as it was. Every failure is reported with the frame and the cause.
bool AnimationMaker::runMake(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                             std::vector<std::string>& warnings)
{
    m_dialog.setFilter(SaveFilter());
    if (m_dialog.fileName().isEmpty()) {
        m_dialog.setFileName(QStringLiteral("loopout.gif"));
    }
    if (!m_dialog.showSave()) {
        emit notMade(QString());
        return false;
    }
    const QString output = m_dialog.fileName();
    if (QFileInfo::exists(output) &&
        !m_dialog.host().confirm(m_window,
                                 WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "OverWrite OK?")))) {
        emit notMade(QString());
        return false;
    }
    QCoreApplication::processEvents();

    // the engine's reading would wait on a FIFO among the frames (given at start or handed over
    // since) or never finish a device: each frame is first opened without waiting, and only when
    // every one is a regular file that starts as a GIF are they read
    if (!AllFramesAreGifFiles(frames)) {
        const QStringList unreadable = UnreadableFrameTexts(frames);
        m_dialog.host().report(m_window, MakeFailedReport(unreadable.value(0), unreadable));
        reportFailed(output);
        return false;
    }
    const EncodeOptions encode{KindChosen(m_dialog.filterIndex(), output), Effort::Default};
    const EncodedStatus made = MakeEncoded(frames, options, encode, ToFsPath(output));
    if (!made.ok()) {
        // Make stops at the first frame it cannot read; the user is told of every such frame
        const QStringList unreadable = made.failedRow >= 0 ? UnreadableFrameTexts(frames) : QStringList();
        m_dialog.host().report(
            m_window,
            MakeFailedReport(QFile::decodeName(QByteArray::fromStdString(made.message)), unreadable));
        reportFailed(output);
        return false;
    }
    warnings = made.warnings;

    QCoreApplication::processEvents();
    if (const Status copied = copyToPrevGif(frames, options, ToFsPath(output), made.written); !copied.ok()) {
        reportMade(frames, output, static_cast<qsizetype>(warnings.size()), encode.kind, made);
        // the engine's message names prev.gif already
        m_dialog.host().message(
            m_window,
            WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                         "The animation %1 was made; only its preview copy failed: %2"))
                .arg(QFileInfo(output).fileName(), FromStd(copied.message)));
        return false;
    }
    reportMade(frames, output, static_cast<qsizetype>(warnings.size()), encode.kind, made);
    if (m_check2->isChecked()) {
        writePreviewPageIfMissing();
        ShellOpen(programFile(QString::fromLatin1(kPreviewPageName)));
    }
    return true;
}

void AnimationMaker::reportMade(const std::vector<FrameEntry>& frames, const QString& output,
                                qsizetype warnings, OutputKind asked, const EncodedStatus& encoded)
{
    // a device or a FIFO as the output has no size of its own; the encoders count their bytes,
    // and prev.gif holds the plain join's
    const QFileInfo written(output);
    const qint64 bytes = written.isFile()    ? written.size()
                         : encoded.bytes > 0 ? static_cast<qint64>(encoded.bytes)
                                             : QFileInfo(programFile(kPreviewGif)).size();
    QString summary = WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "%1 frames, %2 bytes: %3"))
                          .arg(frames.size())
                          .arg(QLocale().toString(bytes), written.fileName());
    summary += WrittenKindNote(asked, encoded);
    if (warnings > 0) {
        const QString counted =
            warnings == 1 ? WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "1 warning"))
                          : WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "%1 warnings")).arg(warnings);
        summary += QStringLiteral(" (") + counted + QLatin1Char(')');
    }
    emit made(summary);
}

// The free panel must not go on naming the last animation made as if this Make had written it.
void AnimationMaker::reportFailed(const QString& output)
{
    if (output.isEmpty()) {
        emit notMade(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Make failed")));
        return;
    }
    emit notMade(WindowText(QT_TRANSLATE_NOOP("loopsmith::mainform", "Make failed: %1"))
                     .arg(QFileInfo(output).fileName()));
}

// An output that is a regular file is copied. One that cannot be read back (a device such as
// /dev/null, which reads as empty, or a FIFO, whose reading would wait for ever) gives prev.gif
// the same animation made again in memory.
Status AnimationMaker::copyToPrevGif(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                                     const std::filesystem::path& output, OutputKind written) const
{
    const std::filesystem::path prevGif = ToFsPath(programFile(kPreviewGif));
    std::error_code ec;
    // prev.gif is a GIF for the preview page: a WebP output gives it the plain join
    if (written != OutputKind::WebP && std::filesystem::is_regular_file(output, ec)) {
        return CopyFileAtomically(output, prevGif);
    }
    std::vector<std::uint8_t> animation;
    if (Status built = BuildAnimation(frames, options, animation); !built.ok()) {
        return built;
    }
    return WriteFileAtomically(prevGif, animation);
}

bool AnimationMaker::writeImageListPage(const std::vector<std::string>& paths)
{
    const std::string page = ImageListPage(paths, ToStd(m_places.folder));
    const QString file = programFile(QString::fromLatin1(kImageListPageName));
    if (const Status written = WriteFileAtomically(ToFsPath(file), AsBytes(page)); !written.ok()) {
        m_dialog.host().message(m_window, file + QStringLiteral(": ") + FromStd(written.message));
        return false;
    }
    return true;
}

void AnimationMaker::view(const FrameModel& frames)
{
    std::vector<std::string> paths;
    for (const FrameEntry& frame : frames.entries()) {
        paths.push_back(frame.path);
    }
    if (writeImageListPage(paths)) {
        ShellOpen(programFile(QString::fromLatin1(kImageListPageName)));
    }
}

// A page already there (left by an earlier run) is kept as it is. Failing to write it is not
// worth stopping the start for: Make writes it again before opening it.
void AnimationMaker::writePreviewPageIfMissing()
{
    const QString file = programFile(QString::fromLatin1(kPreviewPageName));
    if (QFileInfo::exists(file)) {
        return;
    }
    WriteFileAtomically(ToFsPath(file), PreviewPageBytes());
}

void AnimationMaker::deletePages()
{
    QFile::remove(programFile(QString::fromLatin1(kImageListPageName)));
    QFile::remove(programFile(QString::fromLatin1(kPreviewPageName)));
}

void AnimationMaker::openHelp()
{
    const QString beside = programFile(kHelpPage);
    ShellOpen(QFileInfo::exists(beside) || m_places.helpPage.isEmpty() ? beside : m_places.helpPage);
}

void AnimationMaker::ShellOpen(const QString& path)
{
    m_shell.openDocument(path);
}

} // namespace loopsmith
