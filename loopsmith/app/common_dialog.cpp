// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/common_dialog.h"

#include <algorithm>
#include <utility>

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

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

// The ending a name typed without one takes under the filter entry `entry` ("*.webp" gives
// "webp"); `fallback` when its pattern names no single ending.
QString SuffixOf(const QString& filter, int entry, const QString& fallback)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    const qsizetype pattern = 2 * static_cast<qsizetype>(entry) + 1;
    if (entry < 0 || pattern >= parts.size() || !parts[pattern].startsWith(QLatin1String("*."))) {
        return fallback;
    }
    const QString ending = parts[pattern].mid(2);
    return ending.contains(QLatin1Char('*')) || ending.contains(QLatin1Char(' ')) ? fallback : ending;
}

// The place in `entries` of the filter entry the dialog reports as `shown`; -1 for none. With
// HideNameFilterDetails the dialog may report the entry as its list shows it, without the
// last bracketed pattern, rather than the whole entry it was given.
int EntryIndex(const QStringList& entries, const QString& shown)
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QString& entry = entries[i];
        if (entry == shown || entry.left(entry.lastIndexOf(QStringLiteral(" ("))).trimmed() == shown) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The dialog's choice: the files, and the filter entry chosen.
std::optional<std::pair<QStringList, int>> RunFileDialog(QWidget* parent, const FileDialogRequest& request,
                                                         QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, request.title, FolderToOpen(request.initialFolder));
    const QStringList entries = QtNameFilters(request.filter);
    dialog.setNameFilters(entries);
    if (request.filterIndex >= 0 && request.filterIndex < entries.size()) {
        dialog.selectNameFilter(entries[request.filterIndex]);
    }
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    if (mode == QFileDialog::AcceptOpen) {
        dialog.setFileMode(QFileDialog::ExistingFiles);
    } else {
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        const auto suffixFor = [&](const QString& entry) {
            return SuffixOf(request.filter, EntryIndex(entries, entry), request.defaultSuffix);
        };
        dialog.setDefaultSuffix(suffixFor(dialog.selectedNameFilter()));
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                         [&](const QString& entry) { dialog.setDefaultSuffix(suffixFor(entry)); });
    }
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return std::make_pair(dialog.selectedFiles(),
                          std::max(0, EntryIndex(entries, dialog.selectedNameFilter())));
}

} // namespace

std::optional<QStringList> QtDialogHost::openFiles(QWidget* parent, const FileDialogRequest& request)
{
    const auto chosen = RunFileDialog(parent, request, QFileDialog::AcceptOpen);
    if (!chosen) {
        return std::nullopt;
    }
    return chosen->first;
}

std::optional<FileChoice> QtDialogHost::saveFile(QWidget* parent, const FileDialogRequest& request)
{
    const auto chosen = RunFileDialog(parent, request, QFileDialog::AcceptSave);
    if (!chosen) {
        return std::nullopt;
    }
    return FileChoice{chosen->first.first(), chosen->second};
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

void QtDialogHost::report(QWidget* parent, const MessageReport& report)
{
    const QMessageBox::Icon icon =
        report.icon == MessageReport::Icon::Warning ? QMessageBox::Warning : QMessageBox::Information;
    QMessageBox box(icon, kTitle, report.text, QMessageBox::Ok, parent);
    // the details scroll in the box's expandable part, so the box fits any screen
    box.setDetailedText(report.details);
    box.exec();
}

CloseChoice QtDialogHost::askBeforeClosing(QWidget* parent, const QString& text)
{
    QMessageBox box(QMessageBox::Question, kTitle, text, QMessageBox::NoButton, parent);
    QPushButton* make =
        box.addButton(QCoreApplication::translate("loopsmith::mainform", "Make"), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QMessageBox::Discard);
    box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(make);
    box.exec();
    if (box.clickedButton() == make) {
        return CloseChoice::Make;
    }
    return box.clickedButton() == discard ? CloseChoice::Discard : CloseChoice::Cancel;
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
    FileDialogRequest shown{kTitle + QStringLiteral(": ") + WindowText(purpose), m_filter, m_fileName,
                            m_initialFolder};
    shown.filterIndex = m_filterIndex;
    return shown;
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
    m_fileName = chosen->path;
    m_filterIndex = chosen->filterIndex;
    return true;
}

} // namespace loopsmith
