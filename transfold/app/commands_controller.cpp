// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/commands_controller.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QPushButton>

#include "transfold/app/program_paths.h"
#include "transfold/app/translation.h"
#include "transfold/core/animation_formats.h"
#include "transfold/core/studio_export.h"

namespace transfold::app {

namespace {

// Runs the window's menu and button commands: saving frames into a folder, exporting an animation,
// converting saved bitmaps with an external converter and opening things on the desktop.
// framesFolder() is the one answer to where the frames lie, so saving, converting and opening the
// folder work on the same place. startUp() has to run before a conversion can do anything, because
// it looks up the converter. Outcomes are shown as messages; the converter and the desktop may
// answer later through callbacks, which hold a guarded pointer to the controller.
const QString kAniBase = QStringLiteral("/AniBase");

// The converter's message as the window shows it: at most a few lines and a few hundred
// characters, so that a converter that writes a lot still gives a box that fits on the screen.
QString Shortened(const QString& text)
{
    // Both limits apply in turn, lines first. Ten lines of 100 characters become six, joined to
    // 605 characters, then cut to 400; the mark brings them to 402. Blank input gives an empty
    // string, which showConverterFailure() tests for.
    constexpr int kMaxLines = 6;
    constexpr int kMaxChars = 400;
    QStringList lines = text.trimmed().split(QLatin1Char('\n'));
    bool cut = false;
    if (lines.size() > kMaxLines) {
        lines = lines.mid(0, kMaxLines);
        cut = true;
    }
    QString shown = lines.join(QLatin1Char('\n'));
    if (shown.size() > kMaxChars) {
        shown = shown.left(kMaxChars);
        cut = true;
    }
    return cut ? shown + QStringLiteral(" …") : shown;
}

// The line a SAVE or an Export adds when the masters, the effect or the step count had changed
// since the last Draw, so that the frames were drawn again before they were written.
QString DrewAgainNote(bool drewAgain)
{
    // An empty string lets the callers append the note without a test of their own. The line break
    // is part of the note, so no blank line is left when there is none.
    if (!drewAgain) {
        return {};
    }
    return QStringLiteral("\r\n") +
           WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                        "Drawn again first: the masters, the effect or the step count had "
                                        "changed since the last Draw"));
}

// How many files of each kind the converter's -i lines say it wrote: one line a file,
// "BITMAP -> WRITTEN: DESCRIPTION", the written file's ending naming its kind.
struct ConverterWrote {
    int png = 0;
    int gif = 0;
};

ConverterWrote ReadConverterLines(const QString& output)
{
    ConverterWrote wrote;
    for (const QString& line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const qsizetype arrow = line.indexOf(QStringLiteral(" -> "));
        const qsizetype description = line.lastIndexOf(QStringLiteral(": "));
        // A missing arrow, or no colon after it, marks a line of another form. Past this test the
        // length below cannot be negative: " -> " holds no colon, so the colon stands at arrow + 4
        // or later.
        if (arrow < 0 || description < arrow) {
            continue;
        }
        // In "fade01.bmp -> fade01.png: text" the arrow is at 10 and the colon at 24, so this
        // takes 10 characters from 14 on: fade01.png.
        const QString written = line.mid(arrow + 4, description - arrow - 4);
        if (written.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive)) {
            ++wrote.png;
        } else if (written.endsWith(QStringLiteral(".gif"), Qt::CaseInsensitive)) {
            ++wrote.gif;
        }
    }
    return wrote;
}

} // namespace

// The element pointers and the environment are copied, the studio is kept by reference. No element
// is touched here.
CommandsController::CommandsController(Studio& studio, const CommandElements& elements,
                                       const WindowEnvironment& environment, QObject* parent)
    : QObject(parent),
      m_studio(studio),
      m_e(elements),
      m_env(environment)
{}

// To be called once: a second call would connect each action again and run its command twice per
// trigger. The lambdas drop the checked flag that triggered carries, and `this` as context ends
// the connections with the controller.
void CommandsController::wire()
{
    connect(m_e.actionSave, &QAction::triggered, this, [this] { Save(); });
    connect(m_e.actionConvert, &QAction::triggered, this, [this] { convertToPng(); });
    connect(m_e.mnsaveto, &QAction::triggered, this, [this] { saveFramesTo(); });
    connect(m_e.mnframesfolder, &QAction::triggered, this, [this] { openFramesFolder(); });
    connect(m_e.mnexport, &QAction::triggered, this, [this] { exportAnimation(); });
    connect(m_e.mnend, &QAction::triggered, this, &CommandsController::closeRequested);
    connect(m_e.mnhelp, &QAction::triggered, this, [this] { Help(); });
    connect(m_e.mnabout, &QAction::triggered, this, [this] { About(); });
}

// The converter is looked up here and not again by convertToPng(), so one that is put in place
// later is noticed only when this runs again.
void CommandsController::startUp()
{
    m_converter = FindConverter(m_env.executableFolder);
    m_e.actionConvert->setEnabled(!m_converter.isEmpty());
    if (m_converter.isEmpty()) {
        m_e.Command5->setToolTip(WindowText(
            QT_TRANSLATE_NOOP("transfold::app::FormMain",
                              "Convert Bmp to Png: off, the converter bmp2png is not beside Transfold")));
    }
}

void CommandsController::enableSave()
{
    m_e.actionSave->setEnabled(true);
    m_e.mnsaveto->setEnabled(true);
    m_e.mnexport->setEnabled(true);
}

// kAniBase brings its own slash: a program folder /opt/t gives /opt/t/AniBase.
QString CommandsController::framesFolder() const
{
    return m_chosenFolder.isEmpty() ? m_env.programFolder + kAniBase : m_chosenFolder;
}

void CommandsController::Save()
{
    saveInto(framesFolder());
}

// The chosen folder becomes the frames folder only with a complete save, so that SAVE, BMP to PNG
// and Open Frames Folder never point at a folder the frames could not be written to.
void CommandsController::saveFramesTo()
{
    const QString answer = m_env.dialogs->chooseFolder(
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "Save Frames To")), framesFolder());
    if (answer.isEmpty()) {
        return;
    }
    // Made absolute before it is kept, so that later commands do not depend on the working
    // directory of that moment.
    const QString folder = QDir(answer).absolutePath();
    if (saveInto(folder)) {
        m_chosenFolder = folder;
    }
}

// Shared by both save commands, with one message on either path. It leaves m_chosenFolder alone;
// saveFramesTo() sets that when the result is true.
bool CommandsController::saveInto(const QString& folder)
{
    const Result<Studio::SavedFrames> result = m_studio.saveFrames(folder);
    if (!result.ok()) {
        m_env.messages->showMessage(result.message());
        return false;
    }
    // Warnings do not make a save fail: they follow after a blank line and the result is still
    // true.
    m_env.messages->showMessage(
        folder + QStringLiteral("\r\n") +
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "/fade**.bmp  に保存しました。")) +
        QStringLiteral("\r\n") +
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1 files written"))
            .arg(result.value().paths.size()) +
        DrewAgainNote(result.value().drewAgain) +
        // what the save left in the folder, and why
        (result.warnings().isEmpty()
             ? QString()
             : QStringLiteral("\r\n\r\n") + result.warnings().join(QStringLiteral("\r\n"))));
    return true;
}

void CommandsController::openFramesFolder()
{
    const QString folder = framesFolder();
    // A plain file of that name fails this test too, so the desktop is handed only a directory.
    if (!QFileInfo(folder).isDir()) {
        m_env.messages->showMessage(
            WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1 does not exist yet: SAVE makes it"))
                .arg(folder));
        return;
    }
    // The controller may be gone when the desktop answers; the guard then drops the report.
    const bool started = m_env.documents->open(
        folder, [guard = QPointer<CommandsController>(this), folder](const QString& why) {
            if (guard) {
                guard->m_env.messages->showMessage(
                    WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                                 "%1: the desktop could not open it (%2)"))
                        .arg(folder, why));
            }
        });
    // A refusal known at once is reported here; a failure found later comes through the callback
    // above, with its cause.
    if (!started) {
        m_env.messages->showMessage(
            WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                         "%1: the desktop has no file manager to open it"))
                .arg(folder));
    }
}

void CommandsController::exportAnimation()
{
    // The default path goes into m_exportChoices before the dialog opens, so it stays there even
    // when the user cancels. A path from an earlier export or run is left as it is.
    if (m_exportChoices.path.isEmpty()) {
        const QString folder = m_env.exportFolder.isEmpty() ? m_env.programFolder : m_env.exportFolder;
        m_exportChoices.path = QDir(folder).filePath(DefaultAnimationName(QStringLiteral("transfold")));
    }
    const std::optional<ExportChoices> chosen =
        m_env.exportDialogs->chooseExport(m_exportChoices, m_studio.maxstep());
    if (!chosen) {
        return;
    }
    // Kept before the name is checked and the export tried, so that after a refusal or a failure
    // the dialog opens with the same choices again.
    m_exportChoices = *chosen;
    const QString path = WithAnimationEnding(chosen->path);
    if (FindAnimationFormat(path) == nullptr) {
        // Both values go into one arg() call, which fills %1 and %2 in a single pass; chained
        // calls would also replace a "%2" that is part of the file name.
        m_env.messages->showMessage(
            WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain",
                                         "%1: not written; an animation's name ends in %2"))
                .arg(path, AnimationEndingsText()));
        return;
    }
    const Result<ExportedAnimation> done = ExportAnimation(m_studio, *chosen);
    if (!done.ok()) {
        m_env.messages->showMessage(done.describe());
        return;
    }
    m_env.messages->showMessage(
        done.value().path + QStringLiteral("\r\n") +
        WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1 frames of %2 x %3, looping"))
            .arg(done.value().frames)
            .arg(done.value().size.width)
            .arg(done.value().size.height) +
        DrewAgainNote(done.value().drewAgain));
}

// The converter gets the pattern unexpanded, as one argument; it expands it itself.
void CommandsController::convertToPng()
{
    if (m_converter.isEmpty()) {
        return;
    }
    const QString framesPath = framesFolder();
    const QDir folder(framesPath);
    // QDir matches name patterns without regard to case unless CaseSensitive is given; with it,
    // FADE1.BMP does not count as a frame.
    const QDir::Filters files = QDir::Files | QDir::Hidden | QDir::CaseSensitive;
    // Tested before any PNG is deleted, so that without bitmaps to convert the old PNG files stay.
    // A folder that does not exist lists nothing and ends here too.
    if (folder.entryList({QStringLiteral("fade*.bmp")}, files).isEmpty()) {
        m_env.messages->showMessage(
            WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "not found ConvertBaseFile")));
        return;
    }
    // If 20 frames were converted earlier and there are 10 now, surplus PNG files could otherwise
    // remain among the new ones. The list is read before the loop, so deleting does not disturb
    // it. At the first file that cannot be deleted the command stops; those already deleted stay
    // deleted.
    for (const QString& name : folder.entryList({QStringLiteral("fade*.png")}, files)) {
        QFile old(folder.filePath(name));
        if (!old.remove()) {
            m_env.messages->showMessage(
                WindowText(
                    QT_TRANSLATE_NOOP("transfold::app::FormMain", "%1: cannot delete the old PNG file (%2)"))
                    .arg(folder.filePath(name), old.errorString()));
            return;
        }
    }
    // The controller may be gone when a run ends; the guard then drops the report.
    m_env.processes->start(
        m_converter,
        {QStringLiteral("-8"), QStringLiteral("-e"), QStringLiteral("-i"),
         framesPath + QStringLiteral("/fade*.bmp")},
        m_env.programFolder,
        [guard = QPointer<CommandsController>(this)](const ProcessFailure& failure) {
            if (guard) {
                guard->showConverterFailure(failure);
            }
        },
        [guard = QPointer<CommandsController>(this), framesPath](const QString& output) {
            // framesPath is captured by value: Save Frames To… may change the frames folder while
            // the converter runs, and the report has to name the one this run worked on.
            if (guard) {
                guard->showConverterReport(framesPath, output);
            }
        });
}

// A kind with a count of zero gets no line of its own. Ten PNG files and no GIF give the folder
// and one line with 10; only when both counts are zero does the last text appear.
void CommandsController::showConverterReport(const QString& folder, const QString& output)
{
    const ConverterWrote wrote = ReadConverterLines(output);
    QStringList lines{folder};
    if (wrote.png > 0) {
        lines << WindowText(
                     QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG: PNG files written: %1"))
                     .arg(wrote.png);
    }
    if (wrote.gif > 0) {
        lines << WindowText(
                     QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG: GIF files written: %1"))
                     .arg(wrote.gif);
    }
    if (wrote.png == 0 && wrote.gif == 0) {
        lines << WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG: no files written"));
    }
    m_env.messages->showMessage(lines.join(QStringLiteral("\r\n")));
}

// The order of the tests matters: an exit status says something only about a process that started
// and did not crash. The converter's own words follow on a new line when it wrote any.
void CommandsController::showConverterFailure(const ProcessFailure& failure)
{
    QString how;
    if (!failure.started) {
        how = WindowText(
            QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG: the converter could not start"));
    } else if (failure.crashed) {
        how = WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG: the converter crashed"));
    } else {
        how = WindowText(QT_TRANSLATE_NOOP("transfold::app::FormMain", "BMP to PNG failed (exit status %1)"))
                  .arg(failure.exitCode);
    }
    const QString said = Shortened(failure.errorOutput);
    m_env.messages->showMessage(said.isEmpty() ? how : how + QStringLiteral("\r\n") + said);
}

void CommandsController::Help()
{
    m_env.documents->open(m_env.helpPage, {});
}

void CommandsController::About()
{
    m_env.messages->showMessage(QStringLiteral("Transfold 1.0"));
}

} // namespace transfold::app
