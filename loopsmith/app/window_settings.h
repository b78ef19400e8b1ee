// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The settings kept between runs (application "Loopsmith", section "open"): the folder shown,
// the window's top and left edges, its size ("width", "height", in twips as the edges) and
// whether it is maximized, the dialog's last file, the state of Check2 and the kind of
// animation the save dialog chose last ("savetype").
#include <QObject>

class QCheckBox;
class QSettings;
class QWidget;

namespace loopsmith {

class CommonDialog;
class FolderBrowser;

class WindowSettings : public QObject {
    Q_OBJECT
public:
    // Reads and writes the place of `window`, the folder of `browser`, `dialog` and `Check2`;
    // all stay owned by the window.
    WindowSettings(QWidget* window, FolderBrowser& browser, CommonDialog& dialog, QCheckBox* Check2,
                   QObject* parent);

    // Restores each setting in turn; one that is missing or unusable leaves its element as it is.
    void load();
    // Writes them all and flushes them to the settings store.
    void save();

private:
    void loadSize(QSettings& settings);

    QWidget* m_window;
    FolderBrowser& m_browser;
    CommonDialog& m_dialog;
    QCheckBox* m_check2;
};

} // namespace loopsmith
