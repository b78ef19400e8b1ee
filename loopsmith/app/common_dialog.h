// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's file dialog. It keeps its current file name and initial folder between uses;
// the modal parts are asked of a DialogHost, which tests answer.
#include <QObject>
#include <QString>
#include <QStringList>

#include "loopsmith/app/dialog_host.h"

class QWidget;

namespace loopsmith {

// `Dialog1`: the open/save dialog shared by the open command and Make. A child of `parent`,
// the window that its dialogs and messages belong to.
class CommonDialog : public QObject {
    Q_OBJECT
public:
    CommonDialog(DialogHost& host, QWidget* parent);

    QString fileName() const { return m_fileName; }
    void setFileName(const QString& name) { m_fileName = name; }
    void setInitialFolder(const QString& folder) { m_initialFolder = folder; }
    void setFilter(const QString& filter) { m_filter = filter; }
    // The filter entry (from 0) the save dialog shows chosen, and that its last choice chose.
    int filterIndex() const { return m_filterIndex; }
    void setFilterIndex(int index) { m_filterIndex = index; }

    // Both return false on Cancel; on a choice the current file name becomes the chosen path
    // (the first one, when several files are opened).
    bool showOpen();
    // Every file chosen by the last showOpen, in order.
    QStringList openedFiles() const { return m_opened; }
    bool showSave();

    DialogHost& host() { return m_host; }

private:
    FileDialogRequest request(const char* purpose) const;

    DialogHost& m_host;
    QWidget* m_parent;
    QString m_fileName;
    QStringList m_opened;
    QString m_initialFolder;
    QString m_filter = QStringLiteral("*.gif|*.gif");
    int m_filterIndex = 0;
};

} // namespace loopsmith
