// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Make and the files beside the program: the animation written where the user chooses, its
// copy prev.gif, the preview and image-list pages, and the help page that Help opens.
#include <filesystem>
#include <vector>

#include <QObject>
#include <QString>

#include "loopsmith/app/program_places.h"
#include "loopsmith/core/make.h"
#include "loopsmith/core/result.h"
#include "loopsmith/encode/encoded_make.h"

class QCheckBox;
class QWidget;

namespace loopsmith {

class CommonDialog;
class FrameModel;
class ShellServices;

class AnimationMaker : public QObject {
    Q_OBJECT
public:
    // `window` owns the messages; `places.folder` receives prev.gif and the two pages; Check2
    // (stays owned by the window) says whether Make opens the preview page.
    AnimationMaker(QWidget* window, ProgramPlaces places, CommonDialog& dialog, ShellServices& shell,
                   QCheckBox* Check2, QObject* parent);

    // Asks for the output through the save dialog (and, for an existing file, whether to
    // overwrite it), writes the animation of `frames` there as the dialog's chosen entry asks
    // (the plain join, an optimised GIF or a lossless WebP; a name ending in ".webp" is always a
    // WebP) and copies it to prev.gif (a WebP's plain join), beeps,
    // reports what was written by `made` and shows the warnings (delays that browsers slow
    // down, damaged or animated inputs) in one box, a line per kind with every warning in its
    // details; opens the preview page when Check2 is ticked. Fewer than two frames, Cancel or a
    // failure (shown as a warning, naming every frame that cannot be read) end it early; the
    // old output is then as it was, and `notMade` tells of it. When only prev.gif fails, the
    // message says the animation was made.
    void make(const std::vector<FrameEntry>& frames, MakeOptions options);
    // Writes the image-list page of the full paths of `frames` and opens it; a failure is shown
    // as a message naming the page.
    void view(const FrameModel& frames);
    // Writes the preview page unless one is there already; a failure is not reported.
    void writePreviewPageIfMissing();
    // Deletes both pages beside the program, those that are there.
    void deletePages();
    // Opens the help page: the one beside the program, else the installed one.
    void openHelp();

signals:
    // An animation was written: a line saying how many frames, how many bytes and which file.
    void made(const QString& summary);
    // Make ended without writing an animation: `note` says that it failed (and, once the save
    // dialog has named it, for which file); empty when the user cancelled.
    void notMade(const QString& note);

private:
    // A file in the program folder.
    QString programFile(const QString& name) const;
    // Writes the image-list page of `paths`; false, after a message naming the page, when it
    // cannot be written.
    bool writeImageListPage(const std::vector<std::string>& paths);
    // False when Make ends early: nothing was written (`notMade` has told of it), or only
    // prev.gif failed (`made` has told of the animation).
    bool runMake(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                 std::vector<std::string>& warnings);
    // Tells by `notMade` that Make failed, naming `output` when it is known.
    void reportFailed(const QString& output);
    // Tells by `made` what was written: the frames, the bytes, the file and, unless it is the
    // plain join asked for, its kind as `encoded` gives it (with a WebP, an optimised GIF that
    // would be smaller).
    void reportMade(const std::vector<FrameEntry>& frames, const QString& output, qsizetype warnings,
                    OutputKind asked, const EncodedStatus& encoded);
    // prev.gif: a copy of a GIF output, else the plain join made again in memory.
    Status copyToPrevGif(const std::vector<FrameEntry>& frames, const MakeOptions& options,
                         const std::filesystem::path& output, OutputKind written) const;
    void ShellOpen(const QString& path);

    QWidget* m_window;
    ProgramPlaces m_places;
    CommonDialog& m_dialog;
    ShellServices& m_shell;
    QCheckBox* m_check2;
};

} // namespace loopsmith
