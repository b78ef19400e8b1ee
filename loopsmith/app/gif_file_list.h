// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `File1`: the GIF files ("*.gif" in any letter case) of one folder, extended selection; a
// double-click (or Enter) reports the selected files. Only regular files are listed: a link is
// followed, and one to a FIFO or a device is left out. Names are kept as the file system's own
// bytes and shown with a replacement character where they are not UTF-8.
#include <QByteArray>
#include <QList>
#include <QListView>
#include <QString>

class QStandardItemModel;

namespace loopsmith {

class GifFileList : public QListView {
    Q_OBJECT
public:
    explicit GifFileList(QWidget* parent = nullptr);

    // The folder listed, as shown and as its bytes.
    QString folder() const;
    QByteArray nativeFolder() const { return m_folder; }
    // Lists `folder`; false, and nothing changes, when it does not exist or cannot be read.
    bool setFolder(const QString& folder);
    bool setNativeFolder(const QByteArray& folder);
    // The folder joined with each selected file's name, as bytes, in the list's order.
    QList<QByteArray> selectedFilePaths() const;
    // The folder joined with the name at `row`; empty for no row.
    QByteArray filePath(int row) const;

signals:
    void fileActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStandardItemModel* m_names;
    QByteArray m_folder;
};

} // namespace loopsmith
