// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/cli/command_line.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <QCommandLineOption>
#include <QCommandLineParser>

#include "transfold/core/animation_export.h"
#include "transfold/core/animation_formats.h"
#include "transfold/core/color.h"
#include "transfold/core/effect_catalogue.h"
#include "transfold/core/font_stand_ins.h"
#include "transfold/core/frame_files.h"
#include "transfold/core/luma_wipe.h"
#include "transfold/core/native_name.h"
#include "transfold/core/output_file.h"
#include "transfold/core/picture_fit.h"
#include "transfold/core/result.h"
#include "transfold/core/signals_held.h"
#include "transfold/core/studio.h"
#include "transfold/core/studio_export.h"

namespace transfold {

namespace {

// Turns a command line into one rendered transition. RunCommandLine answers the help and version
// requests itself and hands a render command to ParseRender, which fills RenderOptions through a
// chain of checks and stops at the first bad value. Render then sets up a Studio from those
// options, in the order its drawing depends on, and WriteFramesAndAnimation draws the steps once,
// feeding the same frames to the bitmap set and the animation encoder. An empty optional means
// that the option was not given, so the default is chosen where the value is used. Errors found
// while parsing end in ExitCode::BadArguments, later ones in ExitCode::Failed.
struct RenderOptions {
    QString outDir;
    // Holds a value for effect 0 too, so ask whether it is set, not whether it is nonzero. Render
    // selects an effect only when this is set.
    std::optional<int> effect;
    int width = Studio::kStartWidth;
    // Empty when the option is absent, which keeps the start caption; --text1 "" instead holds an
    // empty string and blanks that caption.
    std::optional<QString> text[2];
    std::optional<QString> font;
    std::optional<QString> picture[2];
    std::optional<int> maxstep;
    std::optional<QString> luma;
    // Handed to the Studio as it is, empty or not, for pictures and captions alike.
    std::optional<int> height;
    std::optional<QString> animation;
    // Filled by CheckAnimationValues, which refuses these options unless --animation came with
    // them.
    AnimationOptions timing;
    std::optional<PictureFit> fit;
    std::optional<Color> color[2]; // the captions' text colours
    std::optional<Color> back[2];  // the masters' background colours
};

// A luma wipe takes this many steps unless --maxstep says otherwise.
constexpr int kLumaMaxstep = kLumaWipeMaxstep;

// What render was asked, or the message for a command line it cannot take.
using ParsedRender = Result<RenderOptions>;

// The Status it returns also converts to Result<int> and ParsedRender, so every check can return
// it directly. RunCommandLine prints the message behind "transfold: ", so the text needs no prefix
// of its own.
Status BadArguments(const QString& message)
{
    return {StatusCode::BadArgument, message};
}

// QCommandLineParser reports unknown options without their dashes.
QString Dashed(const QString& name)
{
    // The length of the name decides: "x" becomes "-x" and "widht" becomes "--widht".
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
}

// Keeps the option objects beside the parser that knows them, so the checks look values up by
// member instead of repeating name strings. Options that come in pairs are arrays indexed by side:
// 0 is the left master and the number 1 in the option's name, 1 is the right master and the number
// 2.
struct RenderParser {
    QCommandLineParser parser;
    // Both names lead to the same value. The third argument, the value name, is what makes Qt
    // expect a value after the option.
    QCommandLineOption output{
        {QStringLiteral("o"), QStringLiteral("output")}, QString(), QStringLiteral("DIR")};
    QCommandLineOption effect{QStringLiteral("effect"), QString(), QStringLiteral("N|LABEL")};
    QCommandLineOption width{QStringLiteral("width"), QString(), QStringLiteral("W")};
    QCommandLineOption font{QStringLiteral("font"), QString(), QStringLiteral("FAMILY")};
    QCommandLineOption text[2] = {{QStringLiteral("text1"), QString(), QStringLiteral("T")},
                                  {QStringLiteral("text2"), QString(), QStringLiteral("T")}};
    QCommandLineOption picture[2] = {{QStringLiteral("picture1"), QString(), QStringLiteral("FILE")},
                                     {QStringLiteral("picture2"), QString(), QStringLiteral("FILE")}};
    QCommandLineOption maxstep{QStringLiteral("maxstep"), QString(), QStringLiteral("N")};
    QCommandLineOption luma{QStringLiteral("luma"), QString(), QStringLiteral("FILE")};
    QCommandLineOption height{QStringLiteral("height"), QString(), QStringLiteral("H")};
    QCommandLineOption animation{QStringLiteral("animation"), QString(), QStringLiteral("FILE")};
    QCommandLineOption delay{QStringLiteral("delay"), QString(), QStringLiteral("CS")};
    QCommandLineOption hold{QStringLiteral("hold"), QString(), QStringLiteral("CS")};
    // Has no value name, so Qt treats it as a switch that is either present or absent; --smallest
    // works the same way.
    QCommandLineOption bounce{QStringLiteral("bounce")};
    QCommandLineOption quality{QStringLiteral("quality"), QString(), QStringLiteral("Q")};
    QCommandLineOption smallest{QStringLiteral("smallest")};
    QCommandLineOption fit{QStringLiteral("fit"), QString(), QStringLiteral("stretch|fit|fill")};
    QCommandLineOption color[2] = {{QStringLiteral("color1"), QString(), QStringLiteral("#RRGGBB")},
                                   {QStringLiteral("color2"), QString(), QStringLiteral("#RRGGBB")}};
    QCommandLineOption back[2] = {{QStringLiteral("back1"), QString(), QStringLiteral("#RRGGBB")},
                                  {QStringLiteral("back2"), QString(), QStringLiteral("#RRGGBB")}};

    RenderParser()
    {
        // A new option member must also go into one of these two lists, or parse() reports it as
        // unknown.
        parser.addOptions({output, effect, width, font, text[0], text[1], picture[0], picture[1], maxstep,
                           luma, height, animation, delay, hold, bounce, quality, smallest});
        parser.addOptions({fit, color[0], color[1], back[0], back[1]});
    }
};

// The whole number `option` gives, within first ... last.
Result<int> NumberIn(const RenderParser& p, const QCommandLineOption& option, int first, int last)
{
    // When an option is repeated, Qt returns the last value given, so --delay 5 --delay 8 yields
    // 8.
    const QString v = p.parser.value(option);
    bool ok = false;
    const int n = v.toInt(&ok);
    // toInt clears ok for text such as "12px", for an empty value and for a number too large for
    // int, and returns 0 then; ok has to be tested as well because 0 is inside the range of
    // --quality.
    if (!ok || n < first || n > last) {
        // The user's text is put in last, so a marker such as %1 inside it is not replaced by a
        // later argument.
        return BadArguments(QStringLiteral("--%1 must be a whole number from %2 to %3, not \"%4\"")
                                .arg(option.names().first())
                                .arg(first)
                                .arg(last)
                                .arg(v));
    }
    return n;
}

// The animation's options: its file, the timing and the WebP quality.
Status CheckAnimationValues(const RenderParser& p, RenderOptions& o)
{
    // Comes first because the checks below look at o.animation to decide whether the timing
    // options are allowed.
    if (p.parser.isSet(p.animation)) {
        o.animation = p.parser.value(p.animation);
        // Refusing an unknown ending here is what lets the later lookups of the same name, below
        // and in WriteFramesAndAnimation, use the format row without a null test.
        if (FindAnimationFormat(*o.animation) == nullptr) {
            return BadArguments(QStringLiteral("--animation needs a file name ending in %1, not \"%2\"")
                                    .arg(AnimationEndingsText(), *o.animation));
        }
    }
    // These four arrays run in parallel: index 0 is --delay, 1 is --hold and 2 is --quality.
    // Another number needs an entry in each of them and a higher loop bound.
    std::optional<int>* const numbers[] = {&o.timing.delay, &o.timing.hold, &o.timing.quality};
    const QCommandLineOption* const options[] = {&p.delay, &p.hold, &p.quality};
    // A quality of 0 is valid, while a delay or hold must be at least 1.
    const int first[] = {1, 1, 0};
    const int last[] = {kMaxAnimationDelay, kMaxAnimationDelay, 100};
    for (int k = 0; k < 3; ++k) {
        if (!p.parser.isSet(*options[k])) {
            continue;
        }
        // Asked before the number is read, so --delay abc without an animation complains about the
        // missing --animation, not about the number.
        if (!o.animation) {
            return BadArguments(
                QStringLiteral("--%1 is an option of --animation FILE").arg(options[k]->names().first()));
        }
        // A number out of range leaves the target optional empty, and the failed result is passed
        // on as this function's Status.
        const Result<int> n = NumberIn(p, *options[k], first[k], last[k]);
        if (!n.ok()) {
            return n;
        }
        *numbers[k] = n.value();
    }
    if (p.parser.isSet(p.bounce) && !o.animation) {
        return BadArguments(QStringLiteral("--bounce is an option of --animation FILE"));
    }
    // By now a set --bounce implies an animation, so the flag can be copied as it is.
    o.timing.bounce = p.parser.isSet(p.bounce);
    if (p.parser.isSet(p.smallest) && !o.animation) {
        return BadArguments(QStringLiteral("--smallest is an option of --animation FILE"));
    }
    o.timing.smallest = p.parser.isSet(p.smallest);
    // Tests whether a quality is present, not its value, so --quality 0 is refused as well for a
    // format that takes none. A quality present here implies that o.animation is set, since the
    // loop above refused it otherwise.
    if (o.timing.quality && !FindAnimationFormat(*o.animation)->takesQuality) {
        return BadArguments(QStringLiteral("--quality is for a %1 animation; a %2 has no quality to choose")
                                .arg(QualityFormatNamesText(true), FindAnimationFormat(*o.animation)->name));
    }
    return {};
}

// The masters' colours: each a #RRGGBB text.
Status CheckColorValues(const RenderParser& p, RenderOptions& o)
{
    for (int side = 0; side < 2; ++side) {
        // Pairs each option with the field it fills. The pairs hold pointers, so writing through
        // the copied value reaches o. With several bad colours the first reported follows the
        // order --color1, --back1, --color2, --back2.
        for (auto [option, value] :
             {std::pair{&p.color[side], &o.color[side]}, std::pair{&p.back[side], &o.back[side]}}) {
            if (!p.parser.isSet(*option)) {
                continue;
            }
            const QString v = p.parser.value(*option);
            *value = ParseHexColor(v);
            // An empty optional from ParseHexColor means that the text is no colour. The test asks
            // for presence, so black, #000000, passes.
            if (!*value) {
                return BadArguments(
                    QStringLiteral("--%1 must be a colour written #RRGGBB, such as #FFCC00, not \"%2\"")
                        .arg(option->names().first(), v));
            }
        }
    }
    return {};
}

// How the pictures are shown: --fit names one of the fits, and needs a picture to show.
Status CheckPictureValues(const RenderParser& p, RenderOptions& o)
{
    // Without --fit, o.fit stays empty and Render falls back to stretching.
    if (!p.parser.isSet(p.fit)) {
        return {};
    }
    const QString v = p.parser.value(p.fit);
    o.fit = PictureFitNamed(v);
    if (!o.fit) {
        return BadArguments(QStringLiteral("--fit must be one of %1, not \"%2\"")
                                .arg(PictureFitNames().join(QStringLiteral(", ")), v));
    }
    // Asks the parser and not o.picture, because ParseRender fills o.picture only after these
    // checks have run. One picture on either side is enough.
    if (!p.parser.isSet(p.picture[0]) && !p.parser.isSet(p.picture[1])) {
        return BadArguments(QStringLiteral("--fit is for Picture mode: give --picture1 or --picture2"));
    }
    return {};
}

// Each value is checked as it would be used: the effect in the catalogue, the width in the
// slider's range, the font among the installed families.
Status CheckValues(const RenderParser& p, RenderOptions& o)
{
    // Must stay ahead of the --luma check, which reads o.effect to refuse the two together.
    if (p.parser.isSet(p.effect)) {
        const QString v = p.parser.value(p.effect);
        o.effect = FindEffect(v);
        // Tests for presence, so effect 0 is accepted.
        if (!o.effect) {
            return BadArguments(QStringLiteral("unknown effect \"%1\"; give 0 ... %2 or one of: %3")
                                    .arg(v)
                                    .arg(kEffectCount - 1)
                                    .arg(EffectLabels().join(QStringLiteral(", "))));
        }
    }
    if (p.parser.isSet(p.width)) {
        const QString v = p.parser.value(p.width);
        bool ok = false;
        // Written before the range is checked; a bad number does no harm because ParseRender then
        // returns the message and drops o.
        o.width = v.toInt(&ok);
        if (!ok || o.width < Studio::kMinWidth || o.width > Studio::kMaxRenderWidth) {
            return BadArguments(QStringLiteral("--width must be a whole number from %1 to %2, not \"%3\"")
                                    .arg(Studio::kMinWidth)
                                    .arg(Studio::kMaxRenderWidth)
                                    .arg(v));
        }
    }
    if (p.parser.isSet(p.height)) {
        // Height shares the limits of the width, so both sides of a master have the same smallest
        // and largest size.
        const Result<int> height = NumberIn(p, p.height, Studio::kMinWidth, Studio::kMaxRenderWidth);
        if (!height.ok()) {
            return height;
        }
        o.height = height.value();
    }
    if (p.parser.isSet(p.maxstep)) {
        const QString v = p.parser.value(p.maxstep);
        bool ok = false;
        o.maxstep = v.toInt(&ok);
        // The last step, not the number of frames: a value of 1 gives steps 0 and 1, hence two
        // frames. The bound keeps the Studio within the longest sequence it draws.
        if (!ok || *o.maxstep < 1 || *o.maxstep > Studio::kMaxSequenceSteps) {
            return BadArguments(QStringLiteral("--maxstep must be a whole number from 1 to %1, not \"%2\"")
                                    .arg(Studio::kMaxSequenceSteps)
                                    .arg(v));
        }
    }
    if (p.parser.isSet(p.luma)) {
        o.luma = p.parser.value(p.luma);
        if (o.luma->isEmpty()) {
            return BadArguments(QStringLiteral("--luma needs a picture file"));
        }
        // The luma picture decides by itself when each pixel turns, so a chosen effect would have
        // nothing to do.
        if (o.effect) {
            return BadArguments(QStringLiteral("--luma is a wipe of its own; give it or --effect, not both"));
        }
    }
    if (p.parser.isSet(p.font)) {
        o.font = p.parser.value(p.font);
        // Qt replaces a family it cannot find with another one, so without this test a misspelt
        // name would give frames in the wrong face instead of a message.
        if (!IsFamilyInstalled(*o.font)) {
            return BadArguments(QStringLiteral("font \"%1\" is not installed").arg(*o.font));
        }
    }
    if (const Status colors = CheckColorValues(p, o); !colors.ok()) {
        return colors;
    }
    return CheckPictureValues(p, o);
}

// args[0] is "render", which takes the place of the program name for the parser.
ParsedRender ParseRender(const QStringList& args)
{
    RenderParser p;
    // parse() leaves the reporting to the caller, whereas process() would print the error and end
    // the program itself, past the err stream and the exit code used here.
    if (!p.parser.parse(args)) {
        const QStringList unknown = p.parser.unknownOptionNames();
        // Unknown names go first so that they are shown with their dashes; other failures, such as
        // a missing value, keep Qt's own text.
        if (!unknown.isEmpty()) {
            return BadArguments(QStringLiteral("unknown option \"%1\"").arg(Dashed(unknown.first())));
        }
        return BadArguments(p.parser.errorText());
    }
    // render takes no bare words, so in "render -o out extra" the word extra is refused instead of
    // being ignored.
    if (!p.parser.positionalArguments().isEmpty()) {
        return BadArguments(
            QStringLiteral("unknown option \"%1\"").arg(p.parser.positionalArguments().first()));
    }
    RenderOptions o;
    // An empty folder that was typed is told apart here from an option left out; after the next
    // assignment both would look the same.
    if (p.parser.isSet(p.output) && p.parser.value(p.output).isEmpty()) {
        return BadArguments(QStringLiteral("-o needs a folder"));
    }
    // Stays empty when -o is absent, and WriteFramesAndAnimation takes that to mean that no
    // bitmaps are wanted.
    o.outDir = p.parser.value(p.output);
    if (const Status checked = CheckValues(p, o); !checked.ok()) {
        return checked;
    }
    if (const Status checked = CheckAnimationValues(p, o); !checked.ok()) {
        return checked;
    }
    for (int side = 0; side < 2; ++side) {
        // An empty caption is allowed, unlike an empty picture name below, which could not name a
        // file.
        if (p.parser.isSet(p.text[side])) {
            o.text[side] = p.parser.value(p.text[side]);
        }
        if (p.parser.isSet(p.picture[side])) {
            o.picture[side] = p.parser.value(p.picture[side]);
            if (o.picture[side]->isEmpty()) {
                return BadArguments(QStringLiteral("--picture%1 needs a picture file").arg(side + 1));
            }
        }
    }
    // Has to follow CheckAnimationValues, which sets o.animation. It also guarantees that
    // WriteFramesAndAnimation has at least one output to put in place.
    if (o.outDir.isEmpty() && !o.animation) {
        return BadArguments(
            QStringLiteral("render needs -o DIR, the folder for the frames, or --animation FILE"));
    }
    return o;
}

// Each frame goes to its bitmap's temporary file as it is drawn, so that memory stays flat in the
// frame count, and with --animation FILE to the animation's encoder (only encoded frames are
// held). The animation's file is opened first, so that a name it cannot take refuses the run
// before anything is drawn, and it joins the frame set's one replacement: every file is synced
// first, then all are put in place together, or on failure every earlier file, frames and
// animation, stays as it was and nothing is reported as written.
ExitCode WriteFramesAndAnimation(const RenderOptions& o, Studio& studio, const LumaWipe* luma, int ptn,
                                 int maxstep, const QString& label, QTextStream& out, QTextStream& err)
{
    std::optional<OutputFile> file;
    // Not null when an animation was asked, because parsing refused endings without a format.
    const AnimationFormatRow* format = o.animation ? FindAnimationFormat(*o.animation) : nullptr;
    std::unique_ptr<AnimationEncoder> stream;
    if (o.animation) {
        file.emplace(*o.animation);
        if (const Status opened = file->open(); !opened.ok()) {
            err << "transfold: " << opened.describe() << Qt::endl;
            return ExitCode::Failed;
        }
        // The steps run from 0 to maxstep, both included, so a maxstep of 20 makes 21 frames.
        stream = format->makeEncoder(maxstep + 1, o.timing);
    }
    std::optional<FrameSetWriter> writer;
    // Starts as success, so that a run without -o goes straight on to the drawing. From here on
    // each stage runs only if drawn is still ok, and the first failure is carried down to the one
    // place that reports it.
    Status drawn;
    if (!o.outDir.isEmpty()) {
        writer.emplace(o.outDir, maxstep + 1);
        // the pictures this run reads are never replaced or taken away with an earlier set
        QStringList read;
        // Names that were not given are skipped, so the list holds between none and three files.
        for (const std::optional<QString>& input : {o.picture[0], o.picture[1], o.luma}) {
            if (input) {
                read << *input;
            }
        }
        writer->setReadFiles(read);
        // A failure is kept in drawn instead of being returned, so it skips the drawing and both
        // commits and is printed below.
        drawn = writer->begin();
    }
    // Passed to the Studio as the receiver of the frames. The encoder gets a frame before the
    // bitmap writer does, and an encoder failure returns at once, so that frame is not written as
    // a bitmap.
    const auto take = [&](const Picture& frame) {
        if (stream) {
            if (const Status added = stream->add(frame); !added.ok()) {
                // The encoder was created from the frame count and the timing alone, so the
                // animation's name is added to its message here.
                return Status{added.code(),
                              ShownName(*o.animation) + QStringLiteral(": ") + added.describe()};
            }
        }
        // Without -o there is no writer, and a frame the encoder accepted counts as done.
        return writer ? writer->add(frame) : Status();
    };
    if (drawn.ok()) {
        // A luma wipe replaces the effect entirely; ptn is not used for it.
        drawn = luma != nullptr ? studio.DrawLumaSequence(*luma, maxstep, take)
                                : studio.DrawSequence(ptn, maxstep, take);
    }
    if (drawn.ok() && stream) {
        // Only after the last frame has been added is the animation complete. Its bytes go to the
        // opened output file, which takes its final name at the commit below.
        const Result<QByteArray> encoded = stream->finish();
        drawn = encoded.ok() ? file->write(encoded.value())
                             : Status{encoded.code(),
                                      ShownName(*o.animation) + QStringLiteral(": ") + encoded.describe()};
    }
    std::vector<OutputFile*> alongside;
    if (file) {
        // Points into the optional declared at the top of this function, so file must not be reset
        // or emplaced again before the commit.
        alongside.push_back(&*file);
    }
    Result<QStringList> saved{QStringList()};
    // With a folder, one commit covers the frames and the animation, if there is one; without a
    // folder the animation is the only file in the list.
    if (drawn.ok() && writer) {
        saved = writer->commit(alongside);
        // drawn takes over the outcome of the commit, because the failure test and the notes below
        // read it and not saved.
        drawn = saved;
    } else if (drawn.ok()) {
        // alone, as the frames are put in place: an interrupt meanwhile waits and is noted
        drawn = CommitTogether(alongside, {});
    }
    if (!drawn.ok()) {
        err << "transfold: " << drawn.describe() << Qt::endl;
        return ExitCode::Failed;
    }
    // Both "wrote" lines report the size of the first master, read after the drawing.
    const int width = studio.Master(0).width();
    const int height = studio.Master(0).height();
    if (writer) {
        out << "wrote " << saved.value().size() << " frames of " << width << " x " << height << " (" << label
            << ") to " << ShownName(o.outDir) << Qt::endl;
    }
    if (o.animation) {
        // Counts the frames as played, which differs from those drawn with --bounce: a maxstep of
        // 20 draws 21 frames and plays 21 forward and 19 back, 40 in all, as the two ends are not
        // doubled.
        const std::size_t played = AnimationTimeline(maxstep + 1, o.timing).size();
        out << "wrote " << ShownName(*o.animation) << ": " << format->name << " animation of " << played
            << " frames of " << width << " x " << height << " (" << label << "), looping" << Qt::endl;
    }
    // Warnings come with a successful run: they go to err as notes and leave the exit code at
    // Success.
    for (const QString& warning : drawn.warnings()) {
        err << "transfold: note: " << warning << Qt::endl;
    }
    return ExitCode::Success;
}

// Sets up the Studio in steps whose order matters: limits, colours and captions before StartUp,
// which draws with them, then the font, the pictures, and last the wipe or effect. A picture or
// luma file that fails to load ends the run before any output file is opened.
ExitCode Render(const RenderOptions& o, QTextStream& out, QTextStream& err)
{
    // an interrupt removes the frames' temporary files, and a write past the file-size limit
    // (ulimit -f) fails with "File too large" so that the frames' usual cleanup runs
    RemoveTemporaryFilesOnSignals();
    Studio studio;
    // no wider than asked, so that a tall picture refused only at a greater width is taken
    studio.setWidthLimit(std::max(o.width, static_cast<int>(Studio::kMaxWidth)));
    studio.setPictureHeight(o.height);
    studio.setCaptionHeight(o.height);
    // Has an effect only in Picture mode; parsing has already refused --fit without a picture.
    studio.setPictureFit(o.fit.value_or(PictureFit::Stretch));
    // no typing here, so a one-character caption is drawn at once
    studio.setShortestCaption(1);
    // Only the colours that were given are set, so the other masters keep their defaults. This
    // comes before StartUp so that its first drawing already uses them.
    for (int side = 0; side < 2; ++side) {
        if (o.color[side]) {
            studio.Master(side).setForeColor(*o.color[side]);
        }
        if (o.back[side]) {
            studio.Master(side).setBackColor(*o.back[side]);
        }
    }
    for (int side = 0; side < 2; ++side) {
        if (o.text[side]) {
            studio.setCaptionText(SideAt(side), *o.text[side]);
        }
    }
    // start-up with the widgets holding the given values: the masters' font is picked, which fits
    // and draws both captions at the slider's width; a face of the user's own is then chosen from
    // the font list, as in the window, whose fit starts from the sizes the start-up left
    studio.setSliderWidth(o.width);
    StartUp(studio);
    if (o.font) {
        studio.FontPick(*o.font);
    }
    // Reads the captions from the Studio and not from the options, so a start caption that was
    // left alone counts as text.
    const bool empty0 = studio.caption(0).text.isEmpty();
    const bool empty1 = studio.caption(1).text.isEmpty();
    if (empty0 && !empty1) {
        studio.RedrawCaptions(1); // as typing the second caption would
    }
    // A note, not an error: the run goes on and writes frames of the plain masters.
    if (empty0 && empty1 && !o.picture[0] && !o.picture[1]) {
        err << "transfold: both captions are empty, so neither is drawn" << Qt::endl;
    }
    // Picture 1 is dropped before picture 2, so with both given the masters' proportion is known
    // from picture 1 when the second arrives.
    for (int side = 0; side < 2; ++side) {
        if (o.picture[side]) {
            const Status dropped = studio.Drop(SideAt(side), {*o.picture[side]});
            if (!dropped.ok()) {
                err << "transfold: " << dropped.describe() << Qt::endl;
                return ExitCode::Failed;
            }
        }
    }
    // Declared outside the block because its address is passed to WriteFramesAndAnimation at the
    // end; inside, it would be gone by then.
    LumaWipe luma;
    if (o.luma) {
        Result<LumaWipe> loaded = LumaWipe::Load(*o.luma);
        if (!loaded.ok()) {
            err << "transfold: " << loaded.describe() << Qt::endl;
            return ExitCode::Failed;
        }
        // Moves the loaded wipe out instead of copying it, which is why loaded is not const.
        luma = std::move(loaded.value());
    }
    const int ptn = o.effect.value_or(kStartEffect);
    // Must come before studio.maxstep() is read below, since the default number of steps is that
    // of the selected effect.
    if (!o.luma && o.effect) {
        studio.selectEffect(ptn);
    }
    // The first value available wins: --maxstep, then the luma default if a luma file was given,
    // then the effect's own. A typed value is already within range, so the clamp matters for the
    // defaults.
    const int maxstep = std::clamp(o.maxstep.value_or(o.luma ? kLumaMaxstep : studio.maxstep()), 1,
                                   Studio::kMaxSequenceSteps);
    // Used only in the "wrote" lines. The effect lookup can be dereferenced because ptn comes from
    // FindEffect or is the start effect.
    const QString label =
        o.luma ? QStringLiteral("luma wipe %1").arg(ShownName(*o.luma)) : Effect(ptn)->label;
    return WriteFramesAndAnimation(o, studio, o.luma ? &luma : nullptr, ptn, maxstep, label, out, err);
}

} // namespace

QString CommandLineHelp()
{
    // Lists every ending of every format as FILE plus the ending, later joined with " or ", so a
    // format added to the table shows up in the help without a change here.
    QStringList animationNames;
    for (const AnimationFormatRow& format : AnimationFormats()) {
        for (const QString& ending : format.endings) {
            animationNames << QStringLiteral("FILE") + ending;
        }
    }
    // Markers %1 to %12 match the arguments of the one arg() call at the end by position, so an
    // argument added in the middle renumbers those after it. Filling them all in one call keeps a
    // percent sign in a label or caption from being taken for a marker; that call accepts strings
    // alone, hence QString::number. The size limits, the default width and colours and the largest
    // --maxstep are written out in the text and must be edited along with their constants.
    return QStringLiteral(
               "Usage:\n"
               "  transfold [PICTURE1 [PICTURE2]]\n"
               "                             open the window, with PICTURE1 dropped on the left master\n"
               "                             and PICTURE2 on the right one (a file named render is\n"
               "                             given as ./render, one starting with - after --)\n"
               "  transfold render -o DIR [options]\n"
               "                             draw one whole transition and write DIR/fade01.bmp ...\n"
               "  transfold render --animation FILE [-o DIR] [options]\n"
               "                             the same transition as one looping %10 file\n"
               "                             (and the bitmaps too when -o DIR is given)\n"
               "  transfold --help           show this text\n"
               "  transfold --version        show the program's name and version\n"
               "\n"
               "Options of render (each also as --name=value):\n"
               "  -o, --output DIR     folder for the frames; made when missing (required unless\n"
               "                       --animation is given)\n"
               "  --effect N|LABEL     0 ... %4 or a label: %1 (default %5 with %6 frames)\n"
               "  --width W            width of the masters, 30 ... 3840 (default 360); captions are\n"
               "                       fitted to it as the window fits them\n"
               "  --height H           height of the masters, 30 ... 3840: each caption is fitted\n"
               "                       inside W x H and centred, at the size that fits (one line stays\n"
               "                       one line, nothing is stretched); pictures take that height\n"
               "                       (default: 1.1 x the taller caption, or the proportion of\n"
               "                       picture 1); banners such as 728 x 90, 468 x 60, 300 x 250 or\n"
               "                       1200 x 628 are --width W --height H\n"
               "  --text1 T, --text2 T the two captions (default \"%2\" and \"%3\");\n"
               "                       one character is enough (the window waits for a second one\n"
               "                       while one types)\n"
               "  --color1 #RRGGBB, --color2 #RRGGBB\n"
               "                       the captions' colours (default #FFFFFF and #FFFF00)\n"
               "  --back1 #RRGGBB, --back2 #RRGGBB\n"
               "                       the masters' background colours (default #000000 and #0000FF),\n"
               "                       also around a picture that --fit fit leaves smaller\n"
               "  --font FAMILY        an installed font family for the captions\n"
               "                       (default: Impact or its installed stand-in)\n"
               "  --picture1 FILE, --picture2 FILE\n"
               "                       a BMP, JPEG or PNG picture for a master; either selects Picture\n"
               "                       mode, where both masters take the proportion of picture 1 (or of\n"
               "                       the built-in sample 1 when only picture 2 is given)\n"
               "  --fit stretch|fit|fill\n"
               "                       how each picture fills its master: stretched to it (default);\n"
               "                       fitted whole, centred, the rest in that side's background colour\n"
               "                       (--back1, --back2); or covering it, centred, what runs over cut\n"
               "  --maxstep N          the transition's last step, 1 ... 99: N + 1 frames fade01 ...\n"
               "                       (default: the effect's own, %7 ... %8; %9 for --luma)\n"
               "  --luma FILE          a grey picture as a wipe of your own, in place of --effect: it\n"
               "                       is stretched to the masters' size, and at step k of N a pixel\n"
               "                       shows the second master where its grey v has v x N < 256 x k,\n"
               "                       the first elsewhere; dark parts turn first, white ones last\n"
               "  --animation FILE     also (or, without -o, only) write the frames as one animation\n"
               "                       that loops for ever: %11 (any letter case)\n"
               "  --delay CS           every frame shows CS hundredths of a second, 1 ... 65535\n"
               "                       (default: 200 for the first and last picture, 10 for the others)\n"
               "  --hold CS            the first and the last picture show at least CS hundredths\n"
               "  --bounce             play there and back: A ... B ... A, the ends not doubled\n"
               "                       (2 x maxstep frames)\n"
               "  --quality Q          a lossy %12 of quality 0 ... 100 (default: lossless)\n"
               "  --smallest           spend more time for a smaller file: a lossless WebP also\n"
               "                       tries libwebp's slowest method and a GIF a wider search of\n"
               "                       its compressed data; the frames stay the same\n"
               "\n"
               "A GIF keeps every frame's colours when it has at most 256 and otherwise chooses 256\n"
               "and dithers, as bmp2png --gif does; a lossless WebP gives back every pixel.\n"
               "\n"
               "Writes maxstep + 1 frames fade01.bmp, fade02.bmp, ... (two digits; three for every frame,\n"
               "fade001.bmp ... fade100.bmp, when there are 100, as --maxstep 99 makes them, so that\n"
               "fade*.bmp lists them in order either way), replacing files of those names. What an\n"
               "earlier set wrote there and nobody changed since goes with it: bitmaps beyond the new\n"
               "frames and the .png and .gif files bmp2png made from them, as listed in the folder's\n"
               "record DIR/.transfold-frames (name, size, modification time and inode of each file),\n"
               "which each set puts in place with its frames. A file the run reads (--picture1,\n"
               "--picture2, --luma) is never replaced or taken away. In a folder without a record\n"
               "nothing goes, and a note names the older fade files that stay; every other file in DIR\n"
               "stays as it is. Each frame is written to a temporary name as it is drawn;\n"
               "only when all are complete and on the disk are they renamed into place, together. A\n"
               "frame name that is a FIFO or a device is written into, a read-only one is refused, and\n"
               "so is a symbolic link that another user planted in a shared folder such as /tmp (in any\n"
               "part of the name), a FIFO or device of another user there, or a loop of links. On bad\n"
               "arguments (status 2), or a picture, luma file or folder that\n"
               "cannot be read or written (status 1, with the system's reason), every earlier file\n"
               "stays as it was. An interrupt that arrives while the frames are put in place waits\n"
               "until all are there; the run then ends with status 0 and a note. With --animation and\n"
               "-o DIR the animation is put in place together with the frames, or on a failure neither.\n")
        .arg(EffectLabels().join(QStringLiteral(", ")), Studio::StartCaption(0), Studio::StartCaption(1),
             QString::number(kEffectCount - 1), QString::number(kStartEffect),
             QString::number(kStartMaxstep + 1), QString::number(SmallestEffectMaxstep()),
             QString::number(LargestEffectMaxstep()), QString::number(kLumaMaxstep), AnimationNamesText(),
             animationNames.join(QStringLiteral(" or ")), QualityFormatNamesText(true));
}

// Expects args without the program name, so the first entry is the command. Output that was asked
// for goes to out; complaints go to err.
ExitCode RunCommandLine(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // The same text as --help, but on err and with a failing status, because nothing was asked
    // for. It also makes args.first() below valid.
    if (args.isEmpty()) {
        err << CommandLineHelp();
        return ExitCode::BadArguments;
    }
    const QString& command = args.first();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        out << CommandLineHelp();
        return ExitCode::Success;
    }
    if (command == QStringLiteral("--version")) {
        out << "Transfold 1.0" << Qt::endl;
        return ExitCode::Success;
    }
    if (command != QStringLiteral("render")) {
        err << "transfold: unknown command \"" << command << "\"; try transfold --help" << Qt::endl;
        return ExitCode::BadArguments;
    }
    // Looked for only directly after render and before parsing, because the parser declares no
    // help option.
    if (args.size() >= 2 && (args[1] == QStringLiteral("--help") || args[1] == QStringLiteral("-h"))) {
        out << CommandLineHelp();
        return ExitCode::Success;
    }
    // Gets the whole list, with render still in front, because Qt's parser skips the first entry
    // as the program name.
    const ParsedRender parsed = ParseRender(args);
    if (!parsed.ok()) {
        err << "transfold: " << parsed.message() << Qt::endl;
        return ExitCode::BadArguments;
    }
    // Reached only with every option checked, so a bad command line is refused before the Studio
    // exists or a file is opened for writing.
    return Render(parsed.value(), out, err);
}

} // namespace transfold
