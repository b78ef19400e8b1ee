// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `Dir1`: the current folder with its ancestors above it and its subfolders below it;
// a double-click (or Enter) opens the folder of that row. Only real folders are listed: a link
// to a FIFO or a device is no folder. Folders are kept as the file system's own bytes and shown
// with a replacement character where they are not UTF-8.
#include <QByteArray>
#include <QListView>
#include <QString>

class QStandardItemModel;

namespace loopsmith {

class FolderList : public QListView {
    Q_OBJECT
public:
    explicit FolderList(QWidget* parent = nullptr);

    // The folder shown, as text and as its bytes.
    QString path() const;
    QByteArray nativePath() const { return m_path; }
    // Shows `folder`; false, and nothing changes, when it does not exist or cannot be read.
    bool setPath(const QString& folder);
    bool setNativePath(const QByteArray& folder);

signals:
    // The shown folder really changed, by the user or by the program.
    void pathChanged(const QByteArray& folder);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void rebuild();
    void openRow(int row);

    QStandardItemModel* m_rows;
    QByteArray m_path;
};

} // namespace loopsmith
