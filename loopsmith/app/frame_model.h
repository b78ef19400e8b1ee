// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The frames of the animation, one row each: the file's full path, held as the name's own bytes,
// the delay text exactly as entered, and what the window keeps about the file (its display path).
// List1, List2 and ListTime are views over this one model, each showing a role of its own.
#include <vector>

#include <QAbstractListModel>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include "loopsmith/core/make.h"

namespace loopsmith {

struct FrameRow {
    QByteArray path;     // the file name's own bytes, as the file system takes them
    QString delay;       // hundredths of a second, exactly as entered
    QString displayPath; // the full path shortened for List2

    bool operator==(const FrameRow& other) const { return path == other.path && delay == other.delay; }
};

class FrameModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum ItemRole {
        // Qt::DisplayRole is the display path that List2 shows
        FullPathRole = Qt::UserRole, // QString: the full path as List1 shows it
        PathBytesRole,               // QByteArray: the full path's own bytes
        DelayRole,                   // QString: the delay text that ListTime shows
    };

    explicit FrameModel(QObject* parent = nullptr);

    // A row for `path` with `delay`, its display path made.
    static FrameRow makeRow(const QByteArray& path, const QString& delay);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // A drag of a row within the window carries the row and who it belongs to: this model of
    // this process, so that a drag from another window of the program is not taken for one.
    QStringList mimeTypes() const override;
    // Carries the first of `indexes`; owned by the caller.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    // The row that a drag of this model's row carries; -1 for any other data.
    int draggedRow(const QMimeData* data) const;

    const std::vector<FrameRow>& rows() const { return m_rows; }
    // The frames in order, as Make reads them: each row's path and delay text.
    std::vector<FrameEntry> entries() const;

    // Puts `rows` in before row `row` (0 ... rowCount()).
    void insertFrames(int row, const std::vector<FrameRow>& rows);
    // Takes row `row` out; nothing for a row that is not there.
    void removeFrame(int row);
    // Moves row `from` to stand at `to` (both 0 ... rowCount() - 1).
    void moveFrame(int from, int to);
    // Gives each of `rows` the delay text `delay`.
    void setDelays(const QList<int>& rows, const QString& delay);
    // Replaces every row at once.
    void setFrames(std::vector<FrameRow> rows);

private:
    std::vector<FrameRow> m_rows;
};

} // namespace loopsmith
