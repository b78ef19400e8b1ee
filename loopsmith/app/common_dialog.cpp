// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/common_dialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "loopsmith/app/translation.h"

namespace loopsmith {

namespace {

const QString kTitle = QStringLiteral("Loopsmith");

// The initial folder may hold a file's path (the last output): the dialog opens in its folder.
QString FolderToOpen(const QString& initialFolder)
{
    if (initialFolder.isEmpty()) {
        return {};
    }
    const QFileInfo info(initialFolder);
    if (info.isDir()) {
        return info.absoluteFilePath();
    }
    return info.absolutePath();
}

// A filter written "description|pattern|...", as the window passes it, into Qt's
// "description (pattern)" entries; a pattern's letters match in either case, so that
// "a.GIF" is offered beside "a.gif".
QStringList QtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList entries;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString pattern;
        for (const QChar c : parts[i + 1]) {
            if (c.isLetter()) {
                pattern += QLatin1Char('[') + c.toLower() + c.toUpper() + QLatin1Char(']');
            } else {
                pattern += c;
            }
        }
        entries << parts[i] + QStringLiteral(" (") + pattern + QLatin1Char(')');
    }
    return entries;
}

std::optional<QStringList> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                         QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, FolderToOpen(request.initialFolder));
    dialog.setNameFilters(QtNameFilters(request.filter));
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setDefaultSuffix(QStringLiteral("gif"));
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles();
}

} // namespace

std::optional<QStringList> QtDialogHost::openFiles(QWidget* parent, const FileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogHost::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    const auto chosen = RunFileDialog(parent, request, QFileDialog::AcceptSave);
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->first();
}

void QtDialogHost::message(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, kTitle, text, QMessageBox::Ok);
}

bool QtDialogHost::confirm(QWidget* parent, const QString& text)
{
    // OK is the default: the user has just chosen this name, and the old file is replaced only
    // by a complete new one
    return QMessageBox::question(parent, kTitle, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Ok) == QMessageBox::Ok;
}

CommonDialog::CommonDialog(DialogHost& host, QWidget* parent)
    : QObject(parent),
      m_host(host),
      m_parent(parent)
{
    setObjectName(QStringLiteral("Dialog1"));
}

// The program's name, then what the dialog opens or saves.
FileDialogRequest CommonDialog::request(const char* purpose) const
{
    return FileDialogRequest{kTitle + QStringLiteral(": ") + WindowText(purpose), m_filter, m_fileName,
                             m_initialFolder};
}

bool CommonDialog::showOpen()
{
    const auto chosen = m_host.openFiles(
        m_parent, request(QT_TRANSLATE_NOOP("loopsmith::mainform", "Add GIF files as frames")));
    if (!chosen || chosen->isEmpty()) {
        return false;
    }
    m_opened = *chosen;
    m_fileName = chosen->first();
    return true;
}

bool CommonDialog::showSave()
{
    const auto chosen = m_host.saveFile(
        m_parent, request(QT_TRANSLATE_NOOP("loopsmith::mainform", "Save the animated GIF as")));
    if (!chosen) {
        return false;
    }
    m_fileName = *chosen;
    return true;
}

} // namespace loopsmith
