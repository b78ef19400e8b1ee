// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/get_font_list.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QSignalBlocker>

namespace transfold::app {

void FillFontList(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& family : QFontDatabase::families()) {
        AddFontFamily(family, list);
    }
    list->setCurrentIndex(-1);
}

int AddFontFamily(const QString& faceName, QComboBox* list)
{
    list->addItem(faceName);
    return 1;
}

} // namespace transfold::app
