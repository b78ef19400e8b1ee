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
    QString title;                                 // "Loopsmith: " and what the dialog opens or saves
    QString filter;                                // "description|pattern", e.g. "*.gif|*.gif"
    QString fileName;                              // proposed name, may be a full path
    QString initialFolder;                         // empty: the platform's choice
    QString defaultSuffix = QStringLiteral("gif"); // given to a saved name typed without one
    int filterIndex = 0;                           // the filter entry chosen when shown, from 0
};

// A name chosen in the save dialog and the filter entry chosen with it (from 0).
struct FileChoice {
    QString path;
    int filterIndex = 0;
};

// A message box with more to say than fits a screen: a few lines shown whole, and the rest in
// the box's expandable part, which scrolls.
struct MessageReport {
    enum class Icon {
        Information,
        Warning
    };
    Icon icon = Icon::Information;
    QString text;    // the lines shown
    QString details; // the expandable part; empty for none
};

// What the user chose when asked before closing a window whose frames changed since they were
// last made or saved.
enum class CloseChoice {
    Make,
    Discard,
    Cancel
};

// Everything modal the window shows. Every box carries the program's name as its title.
class DialogHost {
public:
    virtual ~DialogHost() = default;
    // The chosen full paths (one or more, in the order chosen), or nothing when the user cancels.
    virtual std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) = 0;
    // Asks nothing of its own about overwriting; the caller does that. A name typed without an
    // ending takes the chosen entry's (a pattern "*.webp" gives ".webp"), else defaultSuffix.
    virtual std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogRequest& request) = 0;
    // A message with an OK button.
    virtual void message(QWidget* parent, const QString& text) = 0;
    // OK and Cancel; true for OK.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // A message with an OK button, its icon and its details as `report` says.
    virtual void report(QWidget* parent, const MessageReport& report) = 0;
    // Make, Discard and Cancel, asked with `text`.
    virtual CloseChoice askBeforeClosing(QWidget* parent, const QString& text) = 0;
};

// The real dialogs: QFileDialog and QMessageBox.
class QtDialogHost final : public DialogHost {
public:
    std::optional<QStringList> openFiles(QWidget* parent, const FileDialogRequest& request) override;
    std::optional<FileChoice> saveFile(QWidget* parent, const FileDialogRequest& request) override;
    void message(QWidget* parent, const QString& text) override;
    bool confirm(QWidget* parent, const QString& text) override;
    void report(QWidget* parent, const MessageReport& report) override;
    CloseChoice askBeforeClosing(QWidget* parent, const QString& text) override;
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
