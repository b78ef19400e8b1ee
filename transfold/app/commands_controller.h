// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands: SAVE, BMP to PNG, Help, End and About.
#include "transfold/app/window_services.h"
#include "transfold/core/studio.h"

#include <QObject>
#include <QString>

class QAction;
class QPushButton;

namespace transfold::app {

// The elements the commands work on; the builder makes them, the window owns them.
struct CommandElements {
    QPushButton* Command2 = nullptr; // SAVE
    QPushButton* Command5 = nullptr; // BMP to PNG
    QPushButton* Command3 = nullptr; // END
    QAction* mnend = nullptr;
    QAction* mnhelp = nullptr;
    QAction* mnabout = nullptr;
};

// Writes and converts the frames of the last Draw and opens what the window hands to the desktop.
class CommandsController : public QObject {
    Q_OBJECT
public:
    // The studio, the elements and the environment's services must outlive the controller.
    // Nothing is wired until wire().
    CommandsController(Studio& studio, const CommandElements& elements, const WindowEnvironment& environment,
                       QObject* parent = nullptr);

    // Connects the elements' signals to the commands.
    void wire();
    // Start-up's converter step: BMP to PNG is enabled when the converter lies in the executable's
    // folder.
    void startUp();
    // After a Draw: SAVE is enabled from then on.
    void enableSave();

    // SAVE: the slots of the last Draw written into the frames folder. Only a complete save is
    // announced; otherwise the message names the file or folder and the cause.
    void Save();
    // BMP to PNG: old PNG frames removed, then the converter started on the frames folder's bitmaps.
    void convertToPng();
    void Help();
    void About();

    // The converter found at start-up; empty when none was.
    QString converterPath() const { return m_converter; }

signals:
    // END or File > End: the window is to close.
    void closeRequested();

private:
    QString framesFolder() const;

    Studio& m_studio;
    CommandElements m_e;
    WindowEnvironment m_env;
    QString m_converter;
};

} // namespace transfold::app
