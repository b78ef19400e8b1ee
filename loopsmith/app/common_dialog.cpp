// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/common_dialog.h"

#include <QCoreApplication>
#include <QWidget>

#include "loopsmith/app/translation.h"

namespace loopsmith {

namespace {

const QString kTitle = QStringLiteral("Loopsmith");

} // namespace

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
