// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Installed stand-ins for the Windows faces the window and the captions name ("Impact", "ＭＳ Ｐゴシック",
// "ＭＳ ゴシック"), which Linux machines often lack.
#include <QString>
#include <QStringList>

namespace transfold {

// The face name itself when installed; else the first installed family of its list of
// stand-ins, ending with the default sans face:
//   "Impact": bold condensed sans faces ("Haettenschweiler", "Anton", "Oswald", "League Gothic",
//             "Bebas Neue", "Arial Narrow", "Liberation Sans Narrow", "DejaVu Sans Condensed",
//             "DejaVu Sans");
//   "ＭＳ Ｐゴシック": proportional Japanese gothics ("IPAPGothic", "VL PGothic", ...);
//   "ＭＳ ゴシック": fixed-width Japanese gothics ("IPAGothic", "VL Gothic", ...);
//   any other name: the default sans face.
// Returned as QFontDatabase::families() spells it (possibly with a " [foundry]" suffix).
// Needs a QGuiApplication.
QString ResolveFamily(const QString& faceName);

// Whether the family is installed, by QFontDatabase::families() (ignoring case and a foundry
// suffix), not by QFont's silent substitution.
bool IsFamilyInstalled(const QString& family);

} // namespace transfold
