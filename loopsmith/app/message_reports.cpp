// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/message_reports.h"

#include <QCoreApplication>
#include <QFile>
#include <QRegularExpression>

#include "loopsmith/core/warning_groups.h"

namespace loopsmith {

namespace {

// Names shown in a box's own text before the rest are left to its details.
constexpr qsizetype kNamesShown = 5;

// `source` in the window's context, its "%Ln" the count `n` written as the locale writes numbers.
QString Counted(const char* source, qsizetype n)
{
    return QCoreApplication::translate("loopsmith::mainform", source, nullptr, static_cast<int>(n));
}

QString Text(const char* source)
{
    return QCoreApplication::translate("loopsmith::mainform", source);
}

const char* KindLine(WarningKind kind)
{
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
    lines << names.mid(0, kNamesShown);
    if (names.size() > kNamesShown) {
        lines << Counted(QT_TRANSLATE_NOOP("loopsmith::mainform", "ほか %Ln 件（詳細を参照）"),
                         names.size() - kNamesShown);
    }
    return lines.join(QLatin1Char('\n'));
}

// The reason of a failed read, translated when it is one of the usual ones.
QString Reason(const QString& reason)
{
    static const char* const kReasons[] = {
        QT_TRANSLATE_NOOP("loopsmith::mainform", "No such file or directory"),
        QT_TRANSLATE_NOOP("loopsmith::mainform", "Permission denied"),
        QT_TRANSLATE_NOOP("loopsmith::mainform", "it is a folder"),
        QT_TRANSLATE_NOOP("loopsmith::mainform", "it is not a regular file"),
        QT_TRANSLATE_NOOP("loopsmith::mainform", "it changed after it was read"),
    };
    for (const char* known : kReasons) {
        if (reason == QLatin1String(known)) {
            return Text(known);
        }
    }
    return reason;
}

// Each names its file in its first group, which the translation keeps.
struct EngineForm {
    QRegularExpression pattern;
    const char* text;
};

const std::vector<EngineForm>& EngineForms()
{
    static const std::vector<EngineForm> forms = {
        {QRegularExpression(QStringLiteral("^(.+): not a GIF file$")),
         QT_TRANSLATE_NOOP("loopsmith::mainform", "%1: not a GIF file")},
        {QRegularExpression(QStringLiteral("^(.+): no such file$")),
         QT_TRANSLATE_NOOP("loopsmith::mainform", "%1: no such file")},
        {QRegularExpression(QStringLiteral("^(.+): the folder holds no GIF file$")),
         QT_TRANSLATE_NOOP("loopsmith::mainform", "%1: the folder holds no GIF file")},
    };
    return forms;
}

} // namespace

QString EngineText(const QString& text)
{
    // "cannot read PATH: REASON", after what names the frame, if anything does
    static const QRegularExpression kCannotRead(QStringLiteral("^(.*)cannot read (.+): ([^:]+)$"));
    if (const QRegularExpressionMatch read = kCannotRead.match(text); read.hasMatch()) {
        return read.captured(1) + Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "cannot read %1: %2"))
                                      .arg(read.captured(2), Reason(read.captured(3)));
    }
    for (const EngineForm& form : EngineForms()) {
        if (const QRegularExpressionMatch match = form.pattern.match(text); match.hasMatch()) {
            return Text(form.text).arg(match.captured(1));
        }
    }
    return text;
}

MessageReport WarningsReport(const std::vector<std::string>& warnings)
{
    QStringList lines{Text(QT_TRANSLATE_NOOP("loopsmith::mainform", "アニメーションを作成しました。警告："))};
    QStringList details;
    for (const WarningGroup& group : GroupWarnings(warnings)) {
        lines << Counted(KindLine(group.kind), static_cast<qsizetype>(group.warnings.size()));
        for (const std::string& warning : group.warnings) {
            details << QFile::decodeName(QByteArray::fromStdString(warning));
        }
    }
    return {MessageReport::Icon::Warning, lines.join(QLatin1Char('\n')), details.join(QLatin1Char('\n'))};
}

namespace {

// Each of the engine's `texts` in the window's language.
QStringList EngineTexts(const QStringList& texts)
{
    QStringList translated;
    for (const QString& text : texts) {
        translated << EngineText(text);
    }
    return translated;
}

} // namespace

MessageReport LeftOutReport(const QStringList& given)
{
    const QStringList reasons = EngineTexts(given);
    const QString heading =
        Counted(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                  "GIF ファイルでないか読めないため、%Ln 個を追加しませんでした："),
                reasons.size());
    return {MessageReport::Icon::Warning, WithFirstNames(heading, reasons), reasons.join(QLatin1Char('\n'))};
}

MessageReport MakeFailedReport(const QString& given, const QStringList& frames)
{
    const QString message = EngineText(given);
    const QStringList unreadable = EngineTexts(frames);
    if (unreadable.size() <= 1) {
        return {MessageReport::Icon::Warning, message, QString()};
    }
    const QString heading = Counted(
        QT_TRANSLATE_NOOP("loopsmith::mainform", "読めないフレームが %Ln 個あるため、作成しませんでした："),
        unreadable.size());
    return {MessageReport::Icon::Warning, WithFirstNames(heading, unreadable),
            unreadable.join(QLatin1Char('\n'))};
}

MessageReport MissingFilesReport(const QStringList& given)
{
    const QStringList missing = EngineTexts(given);
    const QString heading =
        Counted(QT_TRANSLATE_NOOP("loopsmith::mainform",
                                  "ファイルが見つからないフレームが %Ln 個あります（リストに残します）："),
                missing.size());
    return {MessageReport::Icon::Warning, WithFirstNames(heading, missing), missing.join(QLatin1Char('\n'))};
}

} // namespace loopsmith
