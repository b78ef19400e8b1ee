// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/window_choices.h"

#include <cstdlib>
#include <functional>
#include <vector>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include "transfold/core/effect_catalogue.h"
#include "transfold/core/studio.h"
#include "transfold/core/surface.h"

namespace transfold {

namespace {

// One kept value: its key in the file, its text, and how a text becomes the value again (false:
// the text is no such value, and the choice stays as it was).
struct Row {
    // The part before the slash becomes the section of the INI file, so caption1/text is the entry
    // text under [caption1].
    QString key;
    std::function<QString(const WindowChoices&)> write;
    // Must leave the choices untouched when it returns false: ReadWindowChoices passes in the
    // result it will hand out, and that already holds the value to fall back on.
    std::function<bool(const QString& text, WindowChoices&)> read;
};

QString BoolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// The match is exact, case included, so "True", "yes" and an empty text give nothing. BoolText
// writes the words; 1 and 0 are taken on reading as well.
std::optional<bool> BoolFrom(const QString& text)
{
    if (text == QLatin1String("true") || text == QLatin1String("1")) {
        return true;
    }
    if (text == QLatin1String("false") || text == QLatin1String("0")) {
        return false;
    }
    return std::nullopt;
}

// Both ends of the range belong to it. A failed toInt() gives 0, so without the test of ok a text
// such as "abc" would pass as 0 wherever the range starts there.
std::optional<int> IntFrom(const QString& text, int lowest, int highest)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < lowest || value > highest) {
        return std::nullopt;
    }
    return value;
}

// The member pointer is captured by value because both functions stay in the table long after this
// call has returned.
Row BoolRow(const QString& key, bool WindowChoices::*member)
{
    return {key, [member](const WindowChoices& c) { return BoolText(c.*member); },
            [member](const QString& text, WindowChoices& c) {
                const auto value = BoolFrom(text);
                if (value) {
                    c.*member = *value;
                }
                return value.has_value();
            }};
}

// The range is tested on reading alone; writing puts down whatever number the member holds.
Row IntRow(const QString& key, int WindowChoices::*member, int lowest, int highest)
{
    return {key, [member](const WindowChoices& c) { return QString::number(c.*member); },
            [member, lowest, highest](const QString& text, WindowChoices& c) {
                const auto value = IntFrom(text, lowest, highest);
                if (value) {
                    c.*member = *value;
                }
                return value.has_value();
            }};
}

// A number or nothing: "" stands for the option not given.
Row OptionalIntRow(const QString& key, std::optional<int> AnimationOptions::*member, int lowest, int highest)
{
    return {key,
            [member](const WindowChoices& c) {
                const std::optional<int>& value = c.exportChoices.timing.*member;
                return value ? QString::number(*value) : QString();
            },
            [member, lowest, highest](const QString& text, WindowChoices& c) {
                std::optional<int>& kept = c.exportChoices.timing.*member;
                // Must come before IntFrom, which finds no number in an empty text and would have
                // the row refused with a warning. So "" clears the option, while "0" sets it to
                // zero if the range allows.
                if (text.isEmpty()) {
                    kept.reset();
                    return true;
                }
                const auto value = IntFrom(text, lowest, highest);
                if (value) {
                    kept = *value;
                }
                return value.has_value();
            }};
}

// Does the work of BoolRow for a flag that sits deeper, in exportChoices.timing, which a pointer
// to a member of WindowChoices cannot reach.
Row ExportFlagRow(const QString& key, bool AnimationOptions::*member)
{
    return {key, [member](const WindowChoices& c) { return BoolText(c.exportChoices.timing.*member); },
            [member](const QString& text, WindowChoices& c) {
                const auto value = BoolFrom(text);
                if (value) {
                    c.exportChoices.timing.*member = *value;
                }
                return value.has_value();
            }};
}

// A file or folder name is kept as it stands; an empty one is none, and a relative one is no name
// the window gave.
bool IsKeptPath(const QString& text)
{
    // The form of the name is all that is tested. Whether the file or folder exists is not asked,
    // so a name stays kept while its place is absent.
    return text.isEmpty() || QDir::isAbsolutePath(text);
}

// For names that are direct members of WindowChoices; the two inside exportChoices have rows of
// their own in AddExportRows, under the same IsKeptPath rule.
Row PathRow(const QString& key, QString WindowChoices::*member)
{
    return {key, [member](const WindowChoices& c) { return c.*member; },
            [member](const QString& text, WindowChoices& c) {
                if (!IsKeptPath(text)) {
                    return false;
                }
                c.*member = text;
                return true;
            }};
}

// "728x90": one of the banner sizes the dialog offers; "" as drawn.
QString SizeText(const std::optional<FrameSize>& size)
{
    // Serves the writing of export/size and the comparison when it is read back, so the two forms
    // cannot drift apart.
    return size ? QStringLiteral("%1x%2").arg(size->width).arg(size->height) : QString();
}

void AddExportRows(std::vector<Row>& rows)
{
    rows.push_back({QStringLiteral("export/file"),
                    [](const WindowChoices& c) { return c.exportChoices.path; },
                    [](const QString& text, WindowChoices& c) {
                        if (!IsKeptPath(text)) {
                            return false;
                        }
                        c.exportChoices.path = text;
                        return true;
                    }});
    rows.push_back({QStringLiteral("export/size"),
                    [](const WindowChoices& c) { return SizeText(c.exportChoices.size); },
                    [](const QString& text, WindowChoices& c) {
                        if (text.isEmpty()) {
                            c.exportChoices.size.reset();
                            return true;
                        }
                        // The text is compared with that of each offered size instead of being
                        // parsed. A size that is not in the list is refused, and so is another
                        // spelling such as "0728x90".
                        for (const FrameSize& size : BannerSizes()) {
                            if (SizeText(size) == text) {
                                c.exportChoices.size = size;
                                return true;
                            }
                        }
                        return false;
                    }});
    // Delay and hold share one range, 0 to kMaxAnimationDelay; quality below has 0 to 100, so
    // "101" is refused and the choice stays as it was.
    rows.push_back(
        OptionalIntRow(QStringLiteral("export/delay"), &AnimationOptions::delay, 0, kMaxAnimationDelay));
    rows.push_back(
        OptionalIntRow(QStringLiteral("export/hold"), &AnimationOptions::hold, 0, kMaxAnimationDelay));
    rows.push_back(ExportFlagRow(QStringLiteral("export/bounce"), &AnimationOptions::bounce));
    rows.push_back(OptionalIntRow(QStringLiteral("export/quality"), &AnimationOptions::quality, 0, 100));
    rows.push_back(ExportFlagRow(QStringLiteral("export/smallest"), &AnimationOptions::smallest));
    rows.push_back({QStringLiteral("export/luma"),
                    [](const WindowChoices& c) { return c.exportChoices.luma; },
                    [](const QString& text, WindowChoices& c) {
                        if (!IsKeptPath(text)) {
                            return false;
                        }
                        c.exportChoices.luma = text;
                        return true;
                    }});
}

// The rows of one side's caption, under "caption1/" or "caption2/" as the command line counts its
// --text1/--color1/--back1.
void AddCaptionRows(std::vector<Row>& rows, std::size_t i)
{
    // Sides count from 0 in the array and from 1 in the file: i = 0 gives the group "caption1/".
    const QString group = QStringLiteral("caption%1/").arg(i + 1);
    rows.push_back({group + QStringLiteral("text"),
                    [i](const WindowChoices& c) { return c.captions[i].text; },
                    [i](const QString& text, WindowChoices& c) {
                        // Every text is a valid caption, the empty one included, so this row
                        // refuses nothing.
                        c.captions[i].text = text;
                        return true;
                    }});
    // This helper may capture by reference since it runs only inside this function. The functions
    // it stores outlive the call, so they copy i and member instead.
    const auto flag = [&](const QString& name, bool CaptionChoices::*member) {
        rows.push_back({group + name,
                        [i, member](const WindowChoices& c) { return BoolText(c.captions[i].*member); },
                        [i, member](const QString& text, WindowChoices& c) {
                            const auto value = BoolFrom(text);
                            if (value) {
                                c.captions[i].*member = *value;
                            }
                            return value.has_value();
                        }});
    };
    flag(QStringLiteral("bold"), &CaptionChoices::bold);
    flag(QStringLiteral("shadow"), &CaptionChoices::shadow);
    // The same pattern as flag, for the colours, with HexColorText and ParseHexColor as the pair
    // that writes and reads.
    const auto color = [&](const QString& name, Color CaptionChoices::*member) {
        rows.push_back({group + name,
                        [i, member](const WindowChoices& c) { return HexColorText(c.captions[i].*member); },
                        [i, member](const QString& text, WindowChoices& c) {
                            const auto value = ParseHexColor(text);
                            if (value) {
                                c.captions[i].*member = *value;
                            }
                            return value.has_value();
                        }});
    };
    color(QStringLiteral("color"), &CaptionChoices::fore);
    color(QStringLiteral("back"), &CaptionChoices::back);
}

// "754x549+31+38": the inner area's size and the outer frame's corner, as X11 writes a geometry.
QString PlaceText(const QRect& place)
{
    // The sign is written for zero and positive numbers too, because it is what separates the
    // fields; abs() keeps a negative from getting two. A corner at -8, 0 gives "754x549-8+0". The
    // minus means a negative coordinate here, not a distance from the far edge as in an X11
    // geometry.
    const auto signedNumber = [](int n) {
        return (n < 0 ? QStringLiteral("-") : QStringLiteral("+")) + QString::number(std::abs(n));
    };
    return QStringLiteral("%1x%2").arg(place.width()).arg(place.height()) + signedNumber(place.x()) +
           signedNumber(place.y());
}

std::optional<QRect> PlaceFrom(const QString& text)
{
    // Compiled once and kept. At most five digits a field means no number exceeds 99999, so the
    // toInt() calls below cannot overflow.
    static const QRegularExpression form(
        QStringLiteral("^(\\d{1,5})x(\\d{1,5})([+-]\\d{1,5})([+-]\\d{1,5})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch()) {
        return std::nullopt;
    }
    // The text has the size first while QRect takes the corner first, hence captures 3, 4, 1, 2:
    // "754x549+31+38" becomes QRect(31, 38, 754, 549). toInt() accepts the leading plus.
    const QRect place(m.captured(3).toInt(), m.captured(4).toInt(), m.captured(1).toInt(),
                      m.captured(2).toInt());
    // The pattern lets "0x0+0+0" through, so the lower bound is needed as well as the upper one.
    // The corner is not tested against any screen.
    if (place.width() < 1 || place.height() < 1 || place.width() > Surface::kMaxSide ||
        place.height() > Surface::kMaxSide) {
        return std::nullopt;
    }
    return place;
}

// Every kept value, in the order the file lists them. A new choice is one more row here.
const std::vector<Row>& Rows()
{
    // Built on the first call and shared by reading and writing from then on, so both go by the
    // same keys.
    static const std::vector<Row> rows = [] {
        std::vector<Row> r;
        AddCaptionRows(r, 0);
        AddCaptionRows(r, 1);
        r.push_back({QStringLiteral("masters/font"), [](const WindowChoices& c) { return c.font; },
                     [](const QString& text, WindowChoices& c) {
                         // Trimming is for the test alone: a blank name is refused, any other is
                         // kept with its spaces as they stand.
                         if (text.trimmed().isEmpty()) {
                             return false;
                         }
                         c.font = text;
                         return true;
                     }});
        r.push_back(IntRow(QStringLiteral("masters/width"), &WindowChoices::width, Studio::kMinWidth,
                           Studio::kMaxWidth));
        r.push_back({QStringLiteral("masters/fit"),
                     [](const WindowChoices& c) { return PictureFitName(c.fit); },
                     [](const QString& text, WindowChoices& c) {
                         const auto fit = PictureFitNamed(text);
                         if (fit) {
                             c.fit = *fit;
                         }
                         return fit.has_value();
                     }});
        // ReadWindowChoices asks for frames/effect and frames/maxstep by these same literal keys,
        // so a renamed key must change there too.
        r.push_back(IntRow(QStringLiteral("frames/effect"), &WindowChoices::effect, 0, kEffectCount - 1));
        r.push_back(IntRow(QStringLiteral("frames/maxstep"), &WindowChoices::maxstep, 1, kSlotCount - 1));
        r.push_back(PathRow(QStringLiteral("frames/folder"), &WindowChoices::framesFolder));
        AddExportRows(r);
        r.push_back({QStringLiteral("window/place"),
                     [](const WindowChoices& c) { return c.place ? PlaceText(*c.place) : QString(); },
                     [](const QString& text, WindowChoices& c) {
                         // Matches the writer, which gives an empty text when there is no place,
                         // so "no place" survives a round trip without a warning.
                         if (text.isEmpty()) {
                             c.place.reset();
                             return true;
                         }
                         const auto place = PlaceFrom(text);
                         if (place) {
                             c.place = place;
                         }
                         return place.has_value();
                     }});
        r.push_back(BoolRow(QStringLiteral("window/maximized"), &WindowChoices::maximized));
        return r;
    }();
    return rows;
}

// A value as the text it was written as. An INI value with a comma that was not written in quotes
// reads as a list, which is joined again; a value of another kind has no text.
std::optional<QString> ValueText(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        return value.toString();
    }
    // A hand-written line text=Hello, world arrives as the list "Hello", "world" and becomes
    // "Hello, world" again. The space after the comma comes from the join, so "a,b" reads as "a,
    // b".
    if (value.typeId() == QMetaType::QStringList) {
        return value.toStringList().join(QStringLiteral(", "));
    }
    return std::nullopt;
}

// Why the file cannot be used at all; empty when it may be read.
QString RefusedFile(const QFileInfo& info)
{
    // isFile() follows links, so a link to a regular file passes, while a folder or a link with no
    // target does not.
    if (!info.isFile()) {
        return QStringLiteral("not a regular file");
    }
    // A file of exactly kMaxSettingsBytes, 1048576 bytes, is still accepted.
    if (info.size() > kMaxSettingsBytes) {
        return QStringLiteral("larger than %1 bytes").arg(kMaxSettingsBytes);
    }
    // Really opens the file, because errorString() then gives the cause in words, where QSettings
    // has just a status code. The file closes when the function returns.
    QFile file(info.filePath());
    if (!file.open(QIODevice::ReadOnly)) {
        return file.errorString();
    }
    return {};
}

} // namespace

WindowChoices FirstStartChoices()
{
    const Studio studio;
    WindowChoices choices = ChoicesOf(studio);
    // These three replace what a new Studio holds; captions, colours, font and fit stay as
    // ChoicesOf took them from it.
    choices.width = Studio::kStartWidth;
    choices.effect = kStartEffect;
    choices.maxstep = kStartMaxstep;
    return choices;
}

WindowChoices ChoicesOf(const Studio& studio)
{
    WindowChoices choices;
    for (std::size_t i = 0; i < 2; ++i) {
        const int side = static_cast<int>(i);
        // The values follow the member order of CaptionChoices: text, bold, shadow, fore, back.
        // Swapping the two flags or the two colours would still compile, so a change of order
        // there must be made here too.
        choices.captions[i] = {studio.caption(side).text, studio.Master(side).fontBold(),
                               studio.caption(side).shadow, studio.Master(side).foreColor(),
                               studio.Master(side).backColor()};
    }
    // There is one font choice for both sides, and the first master's stands for it.
    choices.font = studio.Master(0).fontName();
    choices.width = studio.sliderWidth();
    choices.fit = studio.pictureFit();
    choices.effect = studio.selectedEffect();
    choices.maxstep = studio.maxstep();
    return choices;
}

Result<WindowChoices> ReadWindowChoices(const QString& path)
{
    // Everything starts from the first-start values, so a key that is missing or refused needs no
    // further handling to keep its own.
    WindowChoices choices = FirstStartChoices();
    const QFileInfo info(path);
    // exists() follows links and is false for one whose target is gone. The second test sends such
    // a link on to RefusedFile, so it is reported instead of passing for a first start.
    if (!info.exists() && !info.isSymLink()) {
        return choices;
    }
    const auto unusable = [&](const QString& why) {
        // The failure still carries usable choices, so a caller can report the message and go on
        // with the value.
        Result<WindowChoices> result(Status{StatusCode::Unreadable, QStringLiteral("%1: %2").arg(path, why)});
        result.value() = choices;
        return result;
    };
    // Must come before QSettings is constructed, since that would already load the file, whatever
    // its size.
    if (const QString why = RefusedFile(info); !why.isEmpty()) {
        return unusable(why);
    }
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() == QSettings::AccessError) {
        return unusable(QStringLiteral("cannot be read"));
    }
    Result<WindowChoices> result(choices);
    // the lines that are settings are read, the others skipped
    if (settings.status() == QSettings::FormatError) {
        result.addWarning(QStringLiteral("lines that are not settings"));
    }
    QStringList taken;
    for (const Row& row : Rows()) {
        if (!settings.contains(row.key)) {
            continue;
        }
        const QVariant value = settings.value(row.key);
        const std::optional<QString> text = ValueText(value);
        // The order matters: read() gets *text only once there is a text. A value of another kind
        // shows as "?" in the warning.
        if (!text || !row.read(*text, result.value())) {
            result.addWarning(QStringLiteral("%1 = %2").arg(row.key, text.value_or(QStringLiteral("?"))));
        } else {
            // Only keys whose value was accepted are listed, so an unusable step count is treated
            // below like a missing one.
            taken << row.key;
        }
    }
    // an effect without its step count takes the effect's own, as choosing it in the list does
    WindowChoices& c = result.value();
    // Done after the loop, when both keys have been seen. With effect = 3 and maxstep = abc, the
    // step count is refused with a warning and then taken from effect 3. With neither key in the
    // file, the first-start pair stays.
    if (taken.contains(QStringLiteral("frames/effect")) &&
        !taken.contains(QStringLiteral("frames/maxstep"))) {
        if (const auto effect = Effect(c.effect)) {
            c.maxstep = effect->maxstep;
        }
    }
    return result;
}

Status WriteWindowChoices(const QString& path, const WindowChoices& choices)
{
    const QFileInfo info(path);
    // The same test as on reading, so a file that was refused there is not replaced here. A path
    // where nothing exists skips it and goes on to be created.
    if (info.exists() || info.isSymLink()) {
        if (const QString why = RefusedFile(info); !why.isEmpty()) {
            return {StatusCode::Unwritable, QStringLiteral("%1: not written over, %2").arg(path, why)};
        }
    }
    const QString folder = info.absolutePath();
    // mkpath() also succeeds when the folder is already there, so this needs no test of its own.
    if (!QDir().mkpath(folder)) {
        return {StatusCode::Unwritable, QStringLiteral("%1: the folder cannot be made").arg(folder)};
    }
    QSettings settings(path, QSettings::IniFormat);
    for (const Row& row : Rows()) {
        // Changes the settings in memory. QSettings puts a text containing a comma in quotes, so
        // it comes back as one string and not as a list.
        settings.setValue(row.key, row.write(choices));
    }
    // Writes now instead of leaving it to the destructor, which would run after the status had
    // been looked at and a failure could no longer be returned.
    settings.sync();
    // A FormatError is the reading's: the lines that were settings are written again with these.
    if (settings.status() == QSettings::AccessError) {
        return {StatusCode::Unwritable, QStringLiteral("%1: cannot be written").arg(path)};
    }
    return {};
}

} // namespace transfold
