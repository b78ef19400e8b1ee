// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/get_font_list.h"

#include <algorithm>

#include <QCollator>
#include <QComboBox>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QSignalBlocker>

namespace transfold::app {

// Turns the font database's family names into the entries of a combo box: each name loses a
// trailing bracketed part, empty and repeated results are dropped, and the rest are sorted, then
// added in order.
QString FamilyWithoutFoundry(const QString& family)
{
    static const QRegularExpression foundry(QStringLiteral("\\s*\\[[^\\]]*\\]$"));
    QString name = family;
    name.remove(foundry);
    return name;
}

QStringList FontListFamilies(const QStringList& databaseFamilies)
{
    QStringList families;
    for (const QString& name : databaseFamilies) {
        const QString family = FamilyWithoutFoundry(name);
        // Compared after the suffix is gone, so "C059" and "C059 [urw]" give one entry.
        if (!family.isEmpty() && !families.contains(family)) {
            families << family;
        }
    }
    QCollator collator;
    std::sort(families.begin(), families.end(),
              [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
    return families;
}

void FillFontList(QComboBox* list)
{
    const QSignalBlocker quiet(list);
    list->clear();
    for (const QString& family : FontListFamilies(QFontDatabase::families())) {
        AddFontFamily(family, list);
    }
    // Adding to an empty combo box selects its first entry; this undoes that while signals are
    // still blocked.
    list->setCurrentIndex(-1);
}

void AddFontFamily(const QString& faceName, QComboBox* list)
{
    list->addItem(faceName);
}

} // namespace transfold::app
