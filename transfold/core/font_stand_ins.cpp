// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/core/font_stand_ins.h"

#include <QFontDatabase>

namespace transfold {

namespace {

// "Nimbus Sans [urw]" names the family "Nimbus Sans" of the foundry "urw".
QString WithoutFoundry(const QString& family)
{
    // The cut falls before the space, so "Nimbus Sans [urw]" leaves no trailing blank that would
    // spoil the comparison.
    const qsizetype bracket = family.indexOf(QStringLiteral(" ["));
    return bracket < 0 ? family : family.left(bracket);
}

// Gives the name exactly as the font database lists it, or an empty string when nothing matches,
// which the callers take as not installed.
QString InstalledSpelling(const QString& family)
{
    const QStringList families = QFontDatabase::families();
    for (const QString& f : families) {
        if (f.compare(family, Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    // The second pass runs only after every full name has failed, so a full match wins over a
    // family that matches merely without its foundry.
    for (const QString& f : families) {
        if (WithoutFoundry(f).compare(family, Qt::CaseInsensitive) == 0) {
            return f;
        }
    }
    return {};
}

// The order is the order of preference, because ResolveFamily takes the first installed entry. A
// name without a list gives an empty one, which sends ResolveFamily straight to the system's
// general font.
QStringList StandIns(const QString& faceName)
{
    if (faceName.compare(QStringLiteral("Impact"), Qt::CaseInsensitive) == 0) {
        return {QStringLiteral("Haettenschweiler"),
                QStringLiteral("Anton"),
                QStringLiteral("Oswald"),
                QStringLiteral("League Gothic"),
                QStringLiteral("Bebas Neue"),
                QStringLiteral("Arial Narrow"),
                QStringLiteral("Liberation Sans Narrow"),
                QStringLiteral("DejaVu Sans Condensed"),
                QStringLiteral("DejaVu Sans")};
    }
    if (faceName == QStringLiteral("ＭＳ Ｐゴシック")) {
        return {QStringLiteral("IPAPGothic"), QStringLiteral("VL PGothic"),
                QStringLiteral("Noto Sans CJK JP"), QStringLiteral("TakaoPGothic"),
                QStringLiteral("Droid Sans Fallback")};
    }
    if (faceName == QStringLiteral("ＭＳ ゴシック")) {
        return {QStringLiteral("IPAGothic"), QStringLiteral("VL Gothic"),
                QStringLiteral("Noto Sans Mono CJK JP"), QStringLiteral("TakaoGothic"),
                QStringLiteral("Droid Sans Fallback")};
    }
    return {};
}

} // namespace

bool IsFamilyInstalled(const QString& family)
{
    return !family.isEmpty() && !InstalledSpelling(family).isEmpty();
}

QString ResolveFamily(const QString& faceName)
{
    if (const QString own = InstalledSpelling(faceName); !faceName.isEmpty() && !own.isEmpty()) {
        return own;
    }
    for (const QString& candidate : StandIns(faceName)) {
        if (const QString found = InstalledSpelling(candidate); !found.isEmpty()) {
            return found;
        }
    }
    const QString general = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString found = InstalledSpelling(general);
    // If the database does not list the general font, its name is returned as the system gave it,
    // so the result need not pass IsFamilyInstalled.
    return found.isEmpty() ? general : found;
}

} // namespace transfold
