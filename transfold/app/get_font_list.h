// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font list: every installed family once, sorted as the system sorts names.
#include <QString>
#include <QStringList>

class QComboBox;

namespace transfold::app {

// A family name without the foundry suffix the font database adds when several foundries have
// the family: "C059 [urw]" is "C059"; a name without one stays.
QString FamilyWithoutFoundry(const QString& family);

// The family names as the font list shows them: a foundry suffix such as " [urw]" dropped (the
// font database names a family that way when several foundries have it), each family once, sorted
// with the system locale's collation.
QStringList FontListFamilies(const QStringList& databaseFamilies);

// Empties the list and adds FontListFamilies of QFontDatabase::families(), without a selection and
// without running the list's change handling.
void FillFontList(QComboBox* list);

// Adds one face name at the end of the list.
void AddFontFamily(const QString& faceName, QComboBox* list);

} // namespace transfold::app
