// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's file dialog and message boxes. The dialog keeps its current file name and
// initial folder between uses; the modal parts are asked of a DialogHost, which tests answer.
#include <optional>

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace loopsmith {

struct FileDialogRequest {
    QString title;         // "Loopsmith: " and what the dialog opens or saves
    QString filter;        // "description|pattern", e.g. "*.gif|*.gif"
    QString fileName;      // proposed name, may be a full path
    QString initialFolder; // empty: the platform's choice
};

// Everything modal the window shows. Every box carries the program's name as its title.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // The chosen full paths (one or more, in the order chosen), or nothing when the user cancels.
    virtual std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) = 0;
    // Asks nothing of its own about overwriting; the caller does that.
    virtual std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // A message with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
};

// The real dialogs: QFileDialog and QMessageBox.
class QtDialogHost final : public DialogHost {
public:
    std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<QString> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void message(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
};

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
};

} // namespace loopsmith
