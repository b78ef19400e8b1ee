// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `File1`: the GIF files ("*.gif" in any letter case) of one folder, extended selection; a
// double-click (or Enter) reports the selected files. Only regular files are listed: a link is
// followed, and one to a FIFO or a device is left out.
#include <QListView>
#include <QString>

class QStringListModel;

namespace loopsmith {

class GifFileList : public QListView {
    Q_OBJECT
public:
    explicit GifFileList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // Lists `folder`; false, and nothing changes, when it does not exist or cannot be read.
    bool setFolder(const QString& folder);
    // The folder joined with each selected file's name, in the list's order.
    QStringList selectedFilePaths() const;

signals:
    void fileActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QStringListModel* m_names;
    QString m_folder;
};

} // namespace loopsmith
