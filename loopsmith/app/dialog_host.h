// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window asks of its file dialogs and message boxes, which tests answer: the
// requests, the answers and the host that shows them.
#include <optional>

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
    enum class IconKind {
        Information,
        Warning
    };
    IconKind icon = IconKind::Information;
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

} // namespace loopsmith
