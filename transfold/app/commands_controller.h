// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window's commands: SAVE and Save Frames To…, Open Frames Folder, Export Animation…, BMP to
// PNG, Help, End and About.
#include <QObject>
#include <QString>

#include "transfold/app/window_services.h"
#include "transfold/core/studio.h"

class QAction;
class QPushButton;

namespace transfold::app {

// The elements the commands work on; the builder makes them, the window owns them.
struct CommandElements {
    QAction* actionSave = nullptr;     // SAVE, Command2
    QAction* actionConvert = nullptr;  // BMP to PNG, Command5
    QPushButton* Command5 = nullptr;   // BMP to PNG's button, whose tip says why it is off
    QAction* mnsaveto = nullptr;       // File > Save Frames To…
    QAction* mnframesfolder = nullptr; // File > Open Frames Folder
    QAction* mnexport = nullptr;       // File > Export Animation…
    QAction* mnend = nullptr;          // END, Command3, and File > End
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

    // Connects the commands' actions to their handlers.
    void wire();
    // Start-up's converter step: BMP to PNG is enabled when the converter lies in the executable's
    // folder; otherwise its tip says where it was looked for.
    void startUp();
    // After a Draw: SAVE, Save Frames To… and Export Animation… are enabled from then on.
    void enableSave();
    // The folder Save Frames To… last saved into, kept between runs; empty: AniBase in the
    // program's folder. Setting it makes it the frames folder, as such a save does.
    QString chosenFramesFolder() const { return m_chosenFolder; }
    void setChosenFramesFolder(const QString& folder) { m_chosenFolder = folder; }
    // Export Animation's last choices, kept between runs; the dialog starts from them.
    const ExportChoices& exportChoices() const { return m_exportChoices; }
    void setExportChoices(const ExportChoices& choices) { m_exportChoices = choices; }

signals:
    // END or File > End: the window is to close.
    void closeRequested();

private:
    // SAVE: the frames of the last Draw written into the frames folder, drawn again first when the
    // masters, the effect or the step count changed since (the message then says so). Only a
    // complete save is announced, with the folder and the number of files written; otherwise the
    // message names the file or folder and the cause.
    void Save();
    // Save Frames To…: asks for a folder, starting in the frames folder, and saves there as SAVE
    // does. Once that save is complete the chosen folder is the frames folder for the rest of the
    // run; a save that fails leaves the frames folder as it was. Nothing happens when the user
    // cancels.
    void saveFramesTo();
    // Open Frames Folder: the frames folder handed to the desktop's file manager. A message says so
    // when nothing has been saved there yet or the desktop cannot open it, at once or once it has
    // found that it cannot (with the desktop's words).
    void openFramesFolder();
    // Export Animation…: the export dialog's choices (the format by the name's ending, the first
    // format's ending added to a name without one; the size, timing, quality and luma picture),
    // written as ExportAnimation writes them: as drawn, the frames SAVE writes (drawn again first
    // when stale, and the message says so). A message says what was written, or names the file
    // and the cause when nothing was; a name of another kind is refused and nothing is written.
    // Nothing happens when the user cancels. The dialog starts from render's defaults with
    // transfold and the table's first ending in the environment's export folder, then from the
    // last choices made.
    void exportAnimation();
    // BMP to PNG: old PNG frames removed, then the converter started on the frames folder's
    // bitmaps. The window goes on at once; when the converter ends, a message says where and how
    // many files it wrote, or, when it failed, shows its own message, shortened.
    void convertToPng();
    void Help();
    void About();

    // The frames folder, which SAVE writes to and BMP to PNG and Open Frames Folder work on:
    // AniBase in the program's folder until Save Frames To… has saved into a folder of the user's.
    QString framesFolder() const;
    // Saves into `folder` and says how it went; true when every file was written.
    bool saveInto(const QString& folder);
    void showConverterFailure(const ProcessFailure& failure);
    // A converter run that ended well: the folder and how many files of each kind it wrote.
    void showConverterReport(const QString& folder, const QString& output);

    Studio& m_studio;
    CommandElements m_e;
    WindowEnvironment m_env;
    QString m_converter;           // the converter found at start-up; empty when none was
    QString m_chosenFolder;        // the frames folder once Save Frames To… has saved there; empty before
    ExportChoices m_exportChoices; // the last choices made; no path before the first export
};

} // namespace transfold::app
