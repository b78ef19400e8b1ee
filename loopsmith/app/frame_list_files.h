// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Frame lists kept in files (".lsl"): "Save Frame List…" writes the frames and the transparency
// options, "Open Frame List…" (and a list given at start or by a later start) puts them back.
// Whether the frames changed since they were last made or saved is the undo stack's clean state.
#include <QByteArray>
#include <QObject>
#include <QString>

class QUndoStack;
class QWidget;

namespace loopsmith {

class DialogHost;
class FrameList;
class OptionsBox;

class FrameListFiles : public QObject {
    Q_OBJECT
public:
    // `window` owns the dialogs and messages; `host`, `frames` and `options` must outlive this.
    FrameListFiles(QWidget* window, DialogHost& host, FrameList& frames, OptionsBox& options,
                   QObject* parent);

    // Asks for a list file in the save dialog (and whether to replace an existing one) and writes
    // the frames and the transparency there, through a temporary file: a failure (a name holding
    // a line break, an index box that holds no index, a disk that refuses) is shown, naming the
    // cause, and leaves an earlier file as it was. False when nothing was written.
    bool save();
    // Asks for a list file in the open dialog and opens it as openList does; Cancel does nothing.
    void open();
    // Replaces the frames with those of the list `file` (its path's own bytes) as one undo step
    // and sets the transparency options from it; frames whose files are missing stay and are
    // named in one message. A list that cannot be read changes nothing and is shown as a message.
    void openList(const QByteArray& file);
    // True when the frames differ from what was last made, saved or opened.
    bool framesChanged() const;
    // The frames as they stand now were made, saved or opened.
    void markUnchanged();

signals:
    // A line for the status panel saying what was written or opened.
    void noted(const QString& note);

private:
    QWidget* m_window;
    DialogHost& m_host;
    FrameList& m_frames;
    OptionsBox& m_options;
    QString m_lastFile; // the list last saved or opened, proposed by the dialogs
};

// True when `file` names a frame list by its ending (".lsl" in any letter case).
bool IsFrameListName(const QByteArray& file);

} // namespace loopsmith
