// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `mainform`: Loopsmith's one window. It places each element of the window's layout under its
// own name, keeps the three frame lists in step, and hands every file format to loopsmith_core.
#include "loopsmith/app/common_dialog.h"
#include "loopsmith/app/program_places.h"

#include "loopsmith/core/make.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QToolBar;

namespace loopsmith {

class DelayList;
class DriveList;
class DropList;
class FolderList;
class GifFileList;
class ShellServices;
class StatusClock;

class mainform : public QWidget {
    Q_OBJECT
public:
    // Builds the window in its initial state, writes the preview page when it is missing,
    // restores the settings and then adds `startFiles` (see addStartFiles). `places.folder`
    // receives prev.gif and the two pages.
    mainform(ProgramPlaces places, DialogHost& dialogs, ShellServices& shell,
             const QStringList& startFiles = {}, QWidget* parent = nullptr);
    ~mainform() override;

    // The public operations of the window.
    void previwHtm(const QListWidget* imglist);
    void inisave();
    void iniload();
    void giffileopen();
    void make();
    void clearList();
    // Adds each file, in order, as a drop of that one file onto List2 adds it: a relative path
    // is taken from the current folder, and the file's type is not examined.
    void addStartFiles(const QStringList& files);
    // Toolbar dispatch by the button's index, counted from 1.
    void toolbarButtonClick(int index);

    // The row selected in List1 and List2, which holds the focus mark in ListTime; -1 for none.
    int currentRow() const;
    // The action of toolbar button `index` (1 … 9); separators included.
    QAction* toolbarAction(int index) const;
    // A file in the program folder.
    QString programFile(const QString& name) const;

    QToolBar* Toolbar1;
    DriveList* Drive1;
    FolderList* Dir1;
    GifFileList* File1;
    DelayList* ListTime;
    DropList* List2;
    QListWidget* List1;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    QGroupBox* Frame3;
    QCheckBox* Check1;
    QCheckBox* Check2;
    QRadioButton* Option1;
    QRadioButton* Option2;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QLabel* Label1;
    StatusClock* StatusBar1;
    QPushButton* Command1;
    CommonDialog Dialog1;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void applyLook();
    void buildBrowser();
    void buildFrameList();
    void buildOptions();
    void buildToolbar();
    void stackInLayoutOrder();
    void wireEvents();

    void insertEntry(const QString& fullPath, const QString& delayText);
    void makeRowCurrent(int row);
    void loadDelayBox(int row);
    void pathRowClick(int row);
    void delayRowClick();
    void delayEdit();
    void removeCurrent();
    void addFromFileList();
    void addDropped(const QString& path);
    QString delayForAddition() const;

    void driveChange(const QString& root);
    void dirChange(const QString& folder);
    void check1Click();
    void optionClick();

    bool runMake(QStringList& warnings);
    Status copyToPrevGif(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output) const;
    bool writeImageListPage(const QListWidget* imglist);
    void view();
    void writePreviewPageIfMissing();
    void deletePages();
    void openHelp();
    void ShellOpen(const QString& path);

    ProgramPlaces m_places;
    ShellServices& m_shell;
    QList<QAction*> m_toolbarActions;
    bool m_inListUpdate = false; // while the window moves the lists itself, their signals start no handler
    bool m_exited = false;
};

} // namespace loopsmith
