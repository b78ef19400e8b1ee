// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/animation_formats.h"

#include <vector>

#include "transfold/core/animation_stream.h"

namespace transfold {

namespace {

// The GIF and WebP encoders of AnimationStream, as they are.
class StreamEncoder final : public AnimationEncoder {
public:
    StreamEncoder(AnimationFormat format, int pictures, const AnimationOptions& options)
        : m_stream(format, pictures, options)
    {}
    Status add(const Picture& picture) override { return m_stream.add(picture); }
    Result<QByteArray> finish() override { return m_stream.finish(); }

private:
    AnimationStream m_stream;
};

// The format is a template argument because makeEncoder is a plain function pointer whose
// signature has no place for it; each format gets its own function.
template <AnimationFormat kFormat>
std::unique_ptr<AnimationEncoder> MakeStreamEncoder(int pictures, const AnimationOptions& options)
{
    return std::make_unique<StreamEncoder>(kFormat, pictures, options);
}

// The rows are built on the first call and live until the program ends, so the span, references
// and row pointers handed out below stay valid. Their order matters: it is the order of names in
// messages and dialogs, and the first row supplies the default ending.
const std::vector<AnimationFormatRow>& Table()
{
    static const std::vector<AnimationFormatRow> formats{
        {AnimationFormat::Gif,
         {QStringLiteral(".gif")},
         QStringLiteral("GIF"),
         QStringLiteral("GIF (*.gif)"),
         false,
         MakeStreamEncoder<AnimationFormat::Gif>},
        {AnimationFormat::WebP,
         {QStringLiteral(".webp")},
         QStringLiteral("WebP"),
         QStringLiteral("WebP (*.webp)"),
         true,
         MakeStreamEncoder<AnimationFormat::WebP>},
    };
    return formats;
}

QString JoinedWithOr(const QStringList& items)
{
    // An empty list must leave here, since last() needs an item, and a single item would otherwise
    // get " or " in front of it.
    if (items.size() <= 1) {
        return items.join(QString());
    }
    // Three items a, b, c become "a, b or c"; with two, the join has one item and adds no comma.
    return items.mid(0, items.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" or ") + items.last();
}

} // namespace

std::span<const AnimationFormatRow> AnimationFormats()
{
    return Table();
}

const AnimationFormatRow* FindAnimationFormat(const QString& path)
{
    for (const AnimationFormatRow& row : Table()) {
        for (const QString& ending : row.endings) {
            if (path.endsWith(ending, Qt::CaseInsensitive)) {
                return &row;
            }
        }
    }
    return nullptr;
}

const AnimationFormatRow& AnimationFormatOf(AnimationFormat format)
{
    for (const AnimationFormatRow& row : Table()) {
        if (row.format == format) {
            return row;
        }
    }
    // A reference has to be returned, so a value without a row gets the first one.
    return Table().front();
}

std::optional<AnimationFormat> AnimationFormatFor(const QString& path)
{
    const AnimationFormatRow* row = FindAnimationFormat(path);
    return row != nullptr ? std::optional<AnimationFormat>(row->format) : std::nullopt;
}

QString AnimationEndingsText()
{
    QStringList endings;
    for (const AnimationFormatRow& row : Table()) {
        endings << row.endings;
    }
    return JoinedWithOr(endings);
}

QString AnimationNamesText()
{
    QStringList names;
    for (const AnimationFormatRow& row : Table()) {
        names << row.name;
    }
    return JoinedWithOr(names);
}

// With the present rows, true gives "WebP" and false "GIF"; if no row matched, the text would be
// empty.
QString QualityFormatNamesText(bool takesQuality)
{
    QStringList names;
    for (const AnimationFormatRow& row : Table()) {
        if (row.takesQuality == takesQuality) {
            names << row.name;
        }
    }
    return JoinedWithOr(names);
}

QString AnimationDialogFilter(const QString& allTitle)
{
    QStringList patterns;
    QStringList filters;
    for (const AnimationFormatRow& row : Table()) {
        for (const QString& ending : row.endings) {
            patterns << QLatin1Char('*') + ending;
        }
        filters << row.dialogFilter;
    }
    // The combined entry can only be made after the loop has gathered every pattern, hence the
    // prepend. For "Animations" the result is "Animations (*.gif *.webp);;GIF (*.gif);;WebP
    // (*.webp)", with ;; being Qt's separator between filters.
    filters.prepend(QStringLiteral("%1 (%2)").arg(allTitle, patterns.join(QLatin1Char(' '))));
    return filters.join(QStringLiteral(";;"));
}

// The ending is appended whatever baseName holds, so it should come without one: "trip" gives
// "trip.gif".
QString DefaultAnimationName(const QString& baseName)
{
    return baseName + Table().front().endings.front();
}

} // namespace transfold
