// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the window keeps between runs, and the settings file (QSettings' INI form, plain text
// values) it is kept in. Each value is one row of the table in window_choices.cpp: its key, how it
// is written and how it is read back; a new choice is a member here and a row there.
#include <array>
#include <optional>

#include <QRect>
#include <QString>

#include "transfold/core/color.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/picture_fit.h"
#include "transfold/core/result.h"
#include "transfold/core/studio_export.h"

namespace transfold {

class Studio;

// One side's caption as the user left it.
struct CaptionChoices {
    QString text;
    bool bold = true;
    bool shadow = true;
    Color fore = kWhite; // the text colour
    Color back = kBlack; // the background colour

    bool operator==(const CaptionChoices&) const = default;
};

// Default-constructed values are not a first start's: FirstStartChoices() gives those.
struct WindowChoices {
    std::array<CaptionChoices, 2> captions;
    QString font; // the font list's family
    int width = 360;
    PictureFit fit = PictureFit::Stretch;
    int effect = kStartEffect;
    int maxstep = kStartMaxstep;
    QString framesFolder; // empty: AniBase in the program's folder
    // Export Animation's last choices; empty path: the dialog's own first name
    ExportChoices exportChoices;
    // The outer frame's top-left corner and the inner area's size (when maximized: the place it
    // takes again once it is not); nothing: where and as large as a first start opens it.
    std::optional<QRect> place;
    bool maximized = false;

    bool operator==(const WindowChoices&) const = default;
};

// The choices of a window opened for the first time: the captions, colours, Bold and Shadow of a
// new Studio, its font, width 360, Stretch, effect 6 with maxstep 5, AniBase, render's export
// defaults, the written place.
WindowChoices FirstStartChoices();

// The choices `studio` holds now (captions, Bold, Shadow, colours, font, width, fit, effect,
// maxstep); the frames folder, the place and the font list's family are the window's to fill in.
WindowChoices ChoicesOf(const Studio& studio);

// The largest settings file read; a larger one is taken as damaged.
inline constexpr qint64 kMaxSettingsBytes = 1 << 20;

// Reads the choices kept in `path`. A missing file gives FirstStartChoices() and no warning. A
// value that is missing keeps its first-start value; one that is present but unusable does too,
// and adds a warning naming its key and the text found; lines that are no settings are skipped
// with one warning. An effect taken without a usable step count has that effect's own. Failure
// (Unreadable), with
// FirstStartChoices() as the value: the file exists but is not a regular file, is larger than
// kMaxSettingsBytes, or cannot be read; the message names the file and why.
Result<WindowChoices> ReadWindowChoices(const QString& path);

// Writes every choice into `path` (the folder is made when missing; keys of other names in the file
// stay, and lines that were no settings go). Unwritable, with the file and the cause, when the file
// is one ReadWindowChoices cannot use, or the folder cannot be made or the file written; the file
// is then left as it was.
Status WriteWindowChoices(const QString& path, const WindowChoices& choices);

} // namespace transfold
