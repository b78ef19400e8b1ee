/*
 * Turns the program's arguments into an exit status and, for "render", into frame files.
 * RunCommandLine picks the command; ParseRender then hands the remaining arguments to ParseOption,
 * which fetches values through TakeValue, all three moving one shared index. The first fault ends
 * parsing with a message and status 2, so Render runs only on options that were all accepted.
 * Render sets up a Studio, draws one transition and saves it, returning 1 when a picture or the
 * saving fails.
 */
#include "command_line.h"
#include <optional>
#include "design_fonts.h"
#include "effect_catalogue.h"
#include "studio.h"

namespace transfold {

namespace {

// An empty optional means the option was not given, which differs from an empty value: an empty
// --text1 replaces the caption, a missing one leaves the Studio's own. An empty outDir means no
// folder was given.
struct RenderOptions {
    QString outDir;
    std::optional<int> effect;
    int width = Studio::kStartWidth;
    std::optional<QString> text[2];
    std::optional<QString> font;
    std::optional<QString> picture[2];
};

// When error is set, options holds only what was read up to the fault and must not be used.
struct ParseResult {
    RenderOptions options;
    QString error; // empty when the arguments are good
};

// "--name value" or "--name=value"; advances i past what it used.
std::optional<QString> TakeValue(const QStringList& args, qsizetype& i, const QString& name, QString& error)
{
    const QString& arg = args[i];
    if (arg.startsWith(name + QLatin1Char('='))) {
        // "--name=" with nothing behind it yields an empty string, not an error; callers that need
        // more must check.
        return arg.mid(name.size() + 1);
    }
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1 needs a value").arg(name);
        return std::nullopt;
    }
    // The next argument is taken as the value whatever it looks like, so a caption may begin with
    // a dash.
    return args[++i];
}

// The name must be followed by "=" or by nothing, so "--text10" does not pass for "--text1".
bool Matches(const QString& arg, const QString& name)
{
    return arg == name || arg.startsWith(name + QLatin1Char('='));
}

// Handles the option at args[i] and leaves i on the last argument it used, the caller's loop
// stepping past it. Each false return has error set, which is how ParseRender's caller learns of
// the fault. An option given twice keeps the later value.
bool ParseOption(const QStringList& args, qsizetype& i, RenderOptions& o, QString& error)
{
    const QString arg = args[i];
    // Call this at most once per option, since it may advance i.
    const auto value = [&](const QString& name) { return TakeValue(args, i, name, error); };
    if (Matches(arg, QStringLiteral("-o")) || Matches(arg, QStringLiteral("--output"))) {
        // TakeValue must get the spelling that was typed: asked for "-o" on "--output=x", it would
        // find no "=" form and take the next argument instead.
        const auto v =
            value(arg.startsWith(QStringLiteral("--")) ? QStringLiteral("--output") : QStringLiteral("-o"));
        // Refused here, so that an empty outDir after the loop can only mean the option was
        // missing.
        if (v && v->isEmpty()) {
            error = QStringLiteral("-o needs a folder");
            return false;
        }
        if (v) {
            o.outDir = *v;
        }
        return v.has_value();
    }
    if (Matches(arg, QStringLiteral("--effect"))) {
        const auto v = value(QStringLiteral("--effect"));
        if (!v) {
            return false;
        }
        o.effect = FindEffect(*v);
        if (!o.effect) {
            error = QStringLiteral("unknown effect \"%1\"; give 0 ... 9 or one of: %2")
                        .arg(*v, EffectLabels().join(QStringLiteral(", ")));
        }
        return o.effect.has_value();
    }
    if (Matches(arg, QStringLiteral("--width"))) {
        const auto v = value(QStringLiteral("--width"));
        if (!v) {
            return false;
        }
        bool ok = false;
        o.width = v->toInt(&ok);
        // toInt clears ok for text that is not wholly a number, such as "360px", and for one too
        // big for an int. Both limits are allowed values. A refused number stays in o.width, but
        // the false return keeps it from Render.
        if (!ok || o.width < Studio::kMinWidth || o.width > Studio::kMaxWidth) {
            error = QStringLiteral("--width must be a whole number from %1 to %2, not \"%3\"")
                        .arg(Studio::kMinWidth)
                        .arg(Studio::kMaxWidth)
                        .arg(*v);
            return false;
        }
        return true;
    }
    if (Matches(arg, QStringLiteral("--font"))) {
        o.font = value(QStringLiteral("--font"));
        // Checked while parsing, so an unknown family ends with status 2 before anything is drawn.
        if (o.font && !IsFamilyInstalled(*o.font)) {
            error = QStringLiteral("font \"%1\" is not installed").arg(*o.font);
            return false;
        }
        return o.font.has_value();
    }
    for (int side = 0; side < 2; ++side) {
        // Options count the sides from 1, the arrays from 0.
        const QString textName = QStringLiteral("--text%1").arg(side + 1);
        const QString pictureName = QStringLiteral("--picture%1").arg(side + 1);
        if (Matches(arg, textName)) {
            o.text[side] = value(textName);
            return o.text[side].has_value();
        }
        if (Matches(arg, pictureName)) {
            o.picture[side] = value(pictureName);
            return o.picture[side].has_value();
        }
    }
    error = QStringLiteral("unknown option \"%1\"").arg(arg);
    return false;
}

ParseResult ParseRender(const QStringList& args)
{
    ParseResult r;
    // args[0] is the word "render" itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (!ParseOption(args, i, r.options, r.error)) {
            return r;
        }
    }
    // Reached only when every option was accepted, so it cannot overwrite an earlier message.
    if (r.options.outDir.isEmpty()) {
        r.error = QStringLiteral("render needs -o DIR, the folder for the frames");
    }
    return r;
}

// The order matters: captions, font and width go in before StartUp, pictures are dropped after it,
// and the effect is drawn last, just before saving.
int Render(const RenderOptions& o, QTextStream& out, QTextStream& err)
{
    Studio studio;
    for (int side = 0; side < 2; ++side) {
        if (o.text[side]) {
            studio.setCaptionText(side, *o.text[side]);
        }
    }
    // start-up with the widgets holding the given values: the masters' font is picked, which fits
    // and draws both captions at the slider's width
    studio.Master(0).setFontName(o.font.value_or(studio.Master(0).fontName()));
    studio.setSliderWidth(o.width);
    StartUp(studio);
    // Counts code points, with the same minimum of 2 that DrawCaptions applies to the caption it
    // is called for.
    const bool short0 = studio.caption(0).text.toUcs4().size() < 2;
    const bool short1 = studio.caption(1).text.toUcs4().size() < 2;
    if (short0 && !short1) {
        studio.RedrawCaptions(1); // as typing the second caption would
    }
    // Only a notice: the run goes on and can still end with status 0. Pictures make it pointless,
    // as the masters then do not show captions.
    if (short0 && short1 && !o.picture[0] && !o.picture[1]) {
        err << "transfold: both captions are shorter than 2 characters, so neither is drawn" << Qt::endl;
    }
    for (int side = 0; side < 2; ++side) {
        if (o.picture[side]) {
            const DropResult dropped = studio.Drop(side, {*o.picture[side]});
            // A picture that cannot be used ends the run before SaveFrames, so no frame is
            // written.
            if (!dropped.ok()) {
                err << "transfold: " << dropped.message << Qt::endl;
                return 1;
            }
        }
    }
    const int ptn = o.effect.value_or(kStartEffect);
    // Without --effect nothing is selected, and kStartEffect is drawn with the settings StartUp
    // left.
    if (o.effect) {
        studio.SelectEffect(ptn);
    }
    studio.Draw(ptn);
    const SaveResult saved = studio.SaveFrames(o.outDir);
    if (!saved.ok) {
        err << "transfold: " << saved.message << Qt::endl;
        return 1;
    }
    // Effect(ptn) is used without a null test, so ptn must be a number from the catalogue; it
    // comes from FindEffect or kStartEffect.
    out << "wrote " << saved.written.size() << " frames of " << studio.Master(0).width() << " x "
        << studio.Master(0).height() << " (" << Effect(ptn)->label << ") to " << o.outDir << Qt::endl;
    return 0;
}

} // namespace

// Labels and captions are filled in by a single arg call, so a "%1" inside one of them would not
// be replaced in turn. The widths, the default effect and the frame counts are plain text here and
// have to be changed by hand along with the constants.
QString CommandLineHelp()
{
    return QStringLiteral(
               "Usage:\n"
               "  transfold                  open the window\n"
               "  transfold render -o DIR [options]\n"
               "                             draw one whole transition and write DIR/fade01.bmp ...\n"
               "  transfold --help           show this text\n"
               "\n"
               "Options of render (each also as --name=value):\n"
               "  -o, --output DIR     folder for the frames; made when missing (required)\n"
               "  --effect N|LABEL     0 ... 9 or a label: %1 (default 6 with 6 frames)\n"
               "  --width W            width of the masters, 30 ... 420 (default 360)\n"
               "  --text1 T, --text2 T the two captions (default \"%2\" and \"%3\")\n"
               "  --font FAMILY        an installed font family for the captions\n"
               "                       (default: Impact or its installed stand-in)\n"
               "  --picture1 FILE, --picture2 FILE\n"
               "                       a BMP, JPEG or PNG picture for a master; either selects Picture\n"
               "                       mode, where both masters take the proportion of picture 1 (or of\n"
               "                       the built-in sample 1 when only picture 2 is given)\n"
               "\n"
               "Writes maxstep + 1 frames (5 to 9 files), replacing files of those names and leaving\n"
               "every other file in DIR as it is. On bad arguments (status 2) or an unreadable\n"
               "picture or folder (status 1) it writes nothing.\n")
        .arg(EffectLabels().join(QStringLiteral(", ")), Studio::DesignCaption(0), Studio::DesignCaption(1));
}

// Expects args without the program's name, so the first entry is the command. Returns the exit
// status: 0 for success, 1 for a failed render, 2 for bad arguments.
int RunCommandLine(const QStringList& args, QTextStream& out, QTextStream& err)
{
    // With no command the help goes to err, not out, because this counts as bad usage.
    if (args.isEmpty()) {
        err << CommandLineHelp();
        return 2;
    }
    const QString& command = args.first();
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") ||
        command == QStringLiteral("help")) {
        out << CommandLineHelp();
        return 0;
    }
    if (command == QStringLiteral("--version")) {
        out << "Transfold 1.0" << Qt::endl;
        return 0;
    }
    if (command != QStringLiteral("render")) {
        err << "transfold: unknown command \"" << command << "\"; try transfold --help" << Qt::endl;
        return 2;
    }
    // Help is recognised only directly after "render"; further on, "-h" is either the value of the
    // option before it or an unknown option.
    if (args.size() >= 2 && (args[1] == QStringLiteral("--help") || args[1] == QStringLiteral("-h"))) {
        out << CommandLineHelp();
        return 0;
    }
    const ParseResult parsed = ParseRender(args);
    if (!parsed.error.isEmpty()) {
        err << "transfold: " << parsed.error << Qt::endl;
        return 2;
    }
    return Render(parsed.options, out, err);
}

} // namespace transfold
