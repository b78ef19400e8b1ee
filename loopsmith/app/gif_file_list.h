// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `File1`: the GIF files ("*.gif" in any letter case) of one folder; a double-click (or Enter)
// on a file reports it.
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
    // The name of the selected file; empty when none is selected.
    QString selectedFileName() const;
    // The folder joined with the selected file's name; empty when none is selected.
    QString selectedFilePath() const;

signals:
    void fileActivated();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString m_folder;
};

} // namespace loopsmith
