// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The font list: every installed family once, in the order the font database reports them.
#include <QString>

class QComboBox;

namespace transfold::app {

// Empties the list and adds every family of QFontDatabase::families(), unsorted and unfiltered,
// without a selection and without running the list's change handling.
void FillFontList(QComboBox* list);

// Adds one face name at the end of the list; returns 1 so that the enumeration goes on.
int AddFontFamily(const QString& faceName, QComboBox* list);

} // namespace transfold::app
