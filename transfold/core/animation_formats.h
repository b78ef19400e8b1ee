// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The format table: one row per kind of animation file the program writes, with the endings that
// name it, its name, its file dialog filter, whether it takes a quality and the encoder that makes
// it. The window's dialog and messages, the command line's checks, help and report, and the export
// all read it; a format is added here alone.
#include <memory>
#include <optional>
#include <span>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "transfold/core/picture.h"
#include "transfold/core/result.h"

namespace transfold {

struct AnimationOptions;

enum class AnimationFormat {
    Gif,
    WebP
};

// An animation encoded a picture at a time (the pictures it was made for, in order), then taken
// whole.
class AnimationEncoder {
public:
    virtual ~AnimationEncoder() = default;
    // Takes the next picture; a failure ends the encoding and is given again by every later call.
    virtual Status add(const Picture& picture) = 0;
    // The file's bytes once every picture is added; otherwise the failure.
    virtual Result<QByteArray> finish() = 0;
};

struct AnimationFormatRow {
    AnimationFormat format;
    QStringList endings;  // as a name ends, in any letter case; the first is the one offered
    QString name;         // as messages name the format: "GIF"
    QString dialogFilter; // one entry of a file dialog's filter: "GIF (*.gif)"
    bool takesQuality;    // whether AnimationOptions::quality applies
    // An encoder for an animation of `pictures` pictures with the timing and quality of
    // `options`; the caller owns it.
    std::unique_ptr<AnimationEncoder> (*makeEncoder)(int pictures, const AnimationOptions& options);
};

// The formats, the first being the one a new name is offered in.
std::span<const AnimationFormatRow> AnimationFormats();

// The row whose ending `path` has, in any letter case; nullptr for any other name.
const AnimationFormatRow* FindAnimationFormat(const QString& path);
// The row of `format`.
const AnimationFormatRow& AnimationFormatOf(AnimationFormat format);
// FindAnimationFormat's format; nothing for a name of no format.
std::optional<AnimationFormat> AnimationFormatFor(const QString& path);

// Every format's endings for a message, as ".gif or .webp".
QString AnimationEndingsText();
// Every format's names, as "GIF or WebP".
QString AnimationNamesText();
// The names of the formats that take a quality, and of those that do not, as AnimationNamesText.
QString QualityFormatNamesText(bool takesQuality);
// A file dialog's filter: first every format together under `allTitle` ("Animations"), then each
// format by itself.
QString AnimationDialogFilter(const QString& allTitle);
// `baseName` with the first format's first ending.
QString DefaultAnimationName(const QString& baseName);

} // namespace transfold
