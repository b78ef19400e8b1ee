// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_list_files.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/frame_list.h"
#include "loopsmith/app/frame_model.h"
#include "loopsmith/app/message_reports.h"
#include "loopsmith/app/options_box.h"
#include "loopsmith/core/frame_list_file.h"

namespace loopsmith {

namespace {

// Saves the frame list with the transparency options to a file and reads both back, showing
// dialogs and messages through the dialog host. Saving and opening end alike: the file is
// remembered for the next dialog, the undo stack is marked clean and a note is emitted. Whatever
// fails or is cancelled returns before that, so the remembered name and the clean mark change only
// after a success.
QString Text(const char* source)
{
    return QCoreApplication::translate("loopsmith::mainform", source);
}

// Decodes as file names are decoded, the reverse of the encoding used for paths here, so that a
// path quoted inside a message reads as its file is named.
QString FromBytes(const std::string& bytes)
{
    return QFile::decodeName(QByteArray::fromStdString(bytes));
}

FileDialogRequest ListRequest(const char* title, const QString& lastFile)
{
    FileDialogRequest request;
    // the program's name, then what the dialog opens or saves, as the window's other dialogs say
    request.title = QStringLiteral("Loopsmith: ") + Text(title);
    request.filter =
        Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリスト")) + QStringLiteral("|*.lsl");
    request.fileName = lastFile;
    request.defaultSuffix = QStringLiteral("lsl");
    return request;
}

} // namespace

bool IsFrameListName(const QByteArray& file)
{
    return file.toLower().endsWith(kFrameListEnding);
}

FrameListFiles::FrameListFiles(QWidget* window, DialogHost& host, FrameList& frames, OptionsBox& options,
                               QObject* parent)
    : QObject(parent),
      m_window(window),
      m_host(host),
      m_frames(frames),
      m_options(options)
{}

bool FrameListFiles::save()
{
    // The options are checked before any dialog opens, so the user is not asked for a file name
    // that could not be used.
    const Result<Transparency> transparency = m_options.makeOptions().transparency;
    if (!transparency.ok()) {
        m_host.message(m_window, FromBytes(transparency.message));
        return false;
    }
    const std::optional<FileChoice> chosen = m_host.saveFile(
        m_window, ListRequest(QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを保存"),
                              m_lastFile.isEmpty() ? QStringLiteral("frames.lsl") : m_lastFile));
    if (!chosen) {
        return false;
    }
    const QString file = QFileInfo(chosen->path).absoluteFilePath();
    // The question is put only when the file exists, and about the same absolute path that is
    // written below.
    if (QFileInfo::exists(file) &&
        !m_host.confirm(m_window, Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "OverWrite OK?")))) {
        return false;
    }
    const FrameListFile list{transparency.value, m_frames.model().entries()};
    if (const Status written = WriteFrameList(QFile::encodeName(file).toStdString(), list); !written.ok()) {
        m_host.message(m_window, FromBytes(written.message));
        return false;
    }
    m_lastFile = file;
    markUnchanged();
    emit noted(Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを保存しました：%1"))
                   .arg(QFileInfo(file).fileName()));
    return true;
}

void FrameListFiles::open()
{
    const std::optional<QStringList> chosen = m_host.openFiles(
        m_window, ListRequest(QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを開く"), m_lastFile));
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    openList(QFile::encodeName(QFileInfo(chosen->first()).absoluteFilePath()));
}

void FrameListFiles::openList(const QByteArray& file)
{
    const Result<FrameListFile> list = ReadFrameList(file.toStdString());
    if (!list.ok()) {
        m_host.message(m_window, FromBytes(list.message));
        return;
    }
    m_frames.replaceFrames(list.value.frames);
    m_options.setTransparency(list.value.transparency);
    m_lastFile = QFile::decodeName(file);
    // This has to follow replaceFrames(), which pushes an undo step: marked earlier, the clean
    // point would lie before that step and the list just opened would count as changed.
    markUnchanged();
    emit noted(Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "フレームリストを開きました：%1"))
                   .arg(QFileInfo(m_lastFile).fileName()));
    // Missing files do not stop the opening: the list is in place and marked clean by now, and the
    // warnings are gathered into a single report.
    if (!list.warnings.empty()) {
        QStringList missing;
        for (const std::string& warning : list.warnings) {
            missing << FromBytes(warning);
        }
        m_host.report(m_window, MissingFilesReport(missing));
    }
}

bool FrameListFiles::framesChanged() const
{
    // Undoing or redoing back to the marked step makes the list count as unchanged again.
    return !m_frames.undoStack()->isClean();
}

void FrameListFiles::markUnchanged()
{
    m_frames.undoStack()->setClean();
}

} // namespace loopsmith
