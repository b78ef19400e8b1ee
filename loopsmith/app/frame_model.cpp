// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/frame_model.h"

#include <utility>

#include <QCoreApplication>
#include <QFile>
#include <QMimeData>

#include "loopsmith/app/std_text.h"
#include "loopsmith/core/compact_path.h"

namespace loopsmith {

namespace {

// Holds the frames as rows and serves each view the role it asks for. Changes to the rows are
// announced through Qt's begin and end calls or dataChanged, which is how views and selections
// keep pace, so m_rows must not be altered outside them. A drag carries just a row number behind a
// prefix naming the process and model, and draggedRow() takes it back only if that prefix matches.
constexpr int kDisplayBudget = 32;

// A row dragged within the list: "<process>:<model>:<row>".
const QString kRowFormat = QStringLiteral("application/x-loopsmith-frame-row");

// The closing colon keeps one address from passing as the start of a longer one: "7:12:" is no
// prefix of "7:123:4".
QByteArray ModelIdentity(const FrameModel* model)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ':' +
           QByteArray::number(reinterpret_cast<quintptr>(model)) + ':';
}

std::string AsStd(const QByteArray& bytes)
{
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

FrameModel::FrameModel(QObject* parent) : QAbstractListModel(parent) {}

// The path is decoded for the shortened text only; the row keeps the bytes untouched, so a name
// that does not decode cleanly still reaches its file.
FrameRow FrameModel::makeRow(const QByteArray& path, const QString& delay)
{
    return {path, delay, FromStd(CompactPath(ToStd(QFile::decodeName(path)), kDisplayBudget))};
}

int FrameModel::rowCount(const QModelIndex& parent) const
{
    // Rows of a list have no children, so a valid parent has none.
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant FrameModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const FrameRow& row = m_rows[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole: return row.displayPath;
    case FullPathRole: return QFile::decodeName(row.path);
    case PathBytesRole: return row.path;
    case DelayRole: return row.delay;
    default: return {};
    }
}

QStringList FrameModel::mimeTypes() const
{
    return {kRowFormat};
}

QMimeData* FrameModel::mimeData(const QModelIndexList& indexes) const
{
    // With no indexes the data stays without the row format, and draggedRow() answers -1 for it.
    auto* carried = new QMimeData;
    if (!indexes.isEmpty()) {
        carried->setData(kRowFormat, ModelIdentity(this) + QByteArray::number(indexes.first().row()));
    }
    return carried;
}

int FrameModel::draggedRow(const QMimeData* data) const
{
    if (data == nullptr || !data->hasFormat(kRowFormat)) {
        return -1;
    }
    const QByteArray payload = data->data(kRowFormat);
    const QByteArray identity = ModelIdentity(this);
    if (!payload.startsWith(identity)) {
        return -1;
    }
    bool ok = false;
    const int row = payload.mid(identity.size()).toInt(&ok);
    // The range is checked against the rows as they are now, since the list may have become
    // shorter after the drag began.
    return ok && row >= 0 && row < rowCount() ? row : -1;
}

std::vector<FrameEntry> FrameModel::entries() const
{
    std::vector<FrameEntry> frames;
    frames.reserve(m_rows.size());
    for (const FrameRow& row : m_rows) {
        frames.push_back({AsStd(row.path), ToStd(row.delay)});
    }
    return frames;
}

void FrameModel::insertFrames(int row, const std::vector<FrameRow>& rows)
{
    if (rows.empty() || row < 0 || row > rowCount()) {
        return;
    }
    // Qt takes the first and last new row, both inclusive: three rows put in at 2 are announced as
    // 2 to 4. An empty insert would give a last row before the first, hence the early return.
    beginInsertRows(QModelIndex(), row, row + static_cast<int>(rows.size()) - 1);
    m_rows.insert(m_rows.begin() + row, rows.begin(), rows.end());
    endInsertRows();
}

void FrameModel::removeFrame(int row)
{
    if (row < 0 || row >= rowCount()) {
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void FrameModel::moveFrame(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount()) {
        return;
    }
    // Qt names the row that the moved one goes before, in the order before the move
    beginMoveRows(QModelIndex(), from, from, QModelIndex(), to > from ? to + 1 : to);
    // Here `to` is the final place, counted after the row is taken out. Moving 1 to 3 in A B C D
    // is announced as going before row 4; erasing leaves A C D, and inserting at 3 gives A C D B.
    FrameRow moved = std::move(m_rows[static_cast<std::size_t>(from)]);
    m_rows.erase(m_rows.begin() + from);
    m_rows.insert(m_rows.begin() + to, std::move(moved));
    endMoveRows();
}

void FrameModel::setDelays(const QList<int>& rows, const QString& delay)
{
    for (const int row : rows) {
        if (row < 0 || row >= rowCount()) {
            continue;
        }
        m_rows[static_cast<std::size_t>(row)].delay = delay;
        const QModelIndex changed = index(row, 0);
        // Each row is announced by itself, as the rows given need not be neighbours.
        emit dataChanged(changed, changed, {DelayRole});
    }
}

void FrameModel::setFrames(std::vector<FrameRow> rows)
{
    // A reset makes attached selection models drop their current index and selection, so a caller
    // that wants them kept must put them back afterwards.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}

} // namespace loopsmith
