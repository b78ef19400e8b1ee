// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/message_reports.h"

#include <QCoreApplication>
#include <QFile>

#include "loopsmith/core/warning_groups.h"

namespace loopsmith {

namespace {

// Names shown in a box's own text before the rest are left to its details.
constexpr qsizetype kNamesShown = 5;

// `source` in the window's context, its "%Ln" the count `n` written as the locale writes numbers.
QString Counted(const char* source, qsizetype n)
{
    // The null is the disambiguation; passing the count lets translate choose the plural form and
    // fill in %Ln. The context must match the one in the QT_TRANSLATE_NOOP marks, otherwise the
    // lookup finds nothing and the source text itself is shown.
    return QCoreApplication::translate("loopsmith::mainform", source, nullptr, static_cast<int>(n));
}

QString Text(const char* source)
{
    return QCoreApplication::translate("loopsmith::mainform", source);
}

const char* KindLine(WarningKind kind)
{
    // QT_TRANSLATE_NOOP only marks a text for the translation tools and returns it unchanged; the
    // translating happens when WarningsReport hands the result to Counted. A new kind needs its
    // own case, since one without falls to the empty text below and its line would lose both
    // wording and count.
    switch (kind) {
    case WarningKind::ShortDelay:
        return QT_TRANSLATE_NOOP("loopsmith::mainform", "遅延が 0 か 1 のフレームが %Ln 個あります");
    case WarningKind::CutShort:
        return QT_TRANSLATE_NOOP("loopsmith::mainform", "途中で切れたファイルのフレームが %Ln 個あります");
    case WarningKind::SeveralImages:
        return QT_TRANSLATE_NOOP("loopsmith::mainform", "画像を二つ以上持つファイルが %Ln 個あります");
    case WarningKind::Other: return QT_TRANSLATE_NOOP("loopsmith::mainform", "ほかの警告が %Ln 件あります");
    }
    return "";
}

// `heading`, then the first kNamesShown of `names` and a line saying how many more there are.
QString WithFirstNames(const QString& heading, const QStringList& names)
{
    QStringList lines{heading};
    // mid stops at the end of a shorter list. Seven names give the heading, five names and a line
    // counting 7 - 5 = 2 more; exactly five give no such line.
    lines << names.mid(0, kNamesShown);
    if (names.size() > kNamesShown) {
        lines << Counted(QT_TRANSLATE_NOOP("loopsmith::mainform", "ほか %Ln 件（詳細を参照）"),
                         names.size() - kNamesShown);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

MessageReport WarningsReport(const std::vector<std::string>& warnings)
{
    QStringList lines{Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "アニメーションを作成しました。警告："))};
    QStringList details;
    // The details follow the order of the groups, so warnings of one kind stand together under the
    // same sequence as the counted lines.
    for (const WarningGroup& group : GroupWarnings(warnings)) {
        lines << Counted(KindLine(group.kind), static_cast<qsizetype>(group.warnings.size()));
        for (const std::string& warning : group.warnings) {
            // The text is decoded the way file names are, because a warning may carry a path in
            // the file system's bytes.
            details << QFile::decodeName(QByteArray::fromStdString(warning));
        }
    }
    return {MessageReport::Icon::Warning, lines.join(QLatin1Char('\n')), details.join(QLatin1Char('\n'))};
}

MessageReport LeftOutReport(const QStringList& reasons)
{
    const QString heading =
        Counted(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                  "GIF ファイルでないか読めないため、%Ln 個を追加しませんでした："),
                reasons.size());
    return {MessageReport::Icon::Warning, WithFirstNames(heading, reasons), reasons.join(QLatin1Char('\n'))};
}

MessageReport MakeFailedReport(const QString& message, const QStringList& unreadable)
{
    // With at most one unreadable frame the message is shown as it came, with empty details. From
    // two on, the counted heading and the names take its place, and `message` no longer appears.
    if (unreadable.size() <= 1) {
        return {MessageReport::Icon::Warning, message, QString()};
    }
    const QString heading = Counted(
        QT_TRANSLATE_NOOP("loopsmith::mainform", "読めないフレームが %Ln 個あるため、作成しませんでした："),
        unreadable.size());
    return {MessageReport::Icon::Warning, WithFirstNames(heading, unreadable),
            unreadable.join(QLatin1Char('\n'))};
}

MessageReport MissingFilesReport(const QStringList& missing)
{
    const QString heading =
        Counted(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                  "ファイルが見つからないフレームが %Ln 個あります（リストに残します）："),
                missing.size());
    // The box gets the shortened list and the details get the full one, so no name is lost however
    // many there are.
    return {MessageReport::Icon::Warning, WithFirstNames(heading, missing), missing.join(QLatin1Char('\n'))};
}

} // namespace loopsmith
