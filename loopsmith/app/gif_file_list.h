// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `File1`: the GIF files ("*.gif" in any letter case) of one folder, extended selection; a
// double-click (or Enter) reports the selected files.
#include <QListWidget>
#include <QString>

namespace loopsmith {

class GifFileList : public QListWidget {
    Q_OBJECT
public:
    explicit GifFileList(QWidget* parent = nullptr);

    QString folder() const { return m_folder; }
    // Lists `folder`; false, and nothing changes, when it does not exist or cannot be read.
    bool setFolder(const QString& folder);
    // The name of the first selected file in the list's order; empty when none is selected.
    QString selectedFileName() const;
    // The folder joined with that name; empty when none is selected.
    QString selectedFilePath() const;
    // The folder joined with each selected file's name, in the list's order.
    QStringList selectedFilePaths() const;

signals:
    void fileActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int firstSelectedRow() const;

    QString m_folder;
};

} // namespace loopsmith
