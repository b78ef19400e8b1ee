// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace transfold::app {

// Looks up the window's texts in one shared context and decides whether their English translation
// is installed. InstallTranslationForSystem puts the system's locale to WantsEnglish and, on a
// yes, hands over to InstallEnglish, after which WindowText finds its answers in the installed
// translator.
QString WindowText(const char* sourceText)
{
    return QCoreApplication::translate(kWindowTextContext, sourceText);
}

bool WantsEnglish(QLocale::Language localeLanguage, const QStringList& uiLanguages)
{
    if (localeLanguage == QLocale::C || uiLanguages.isEmpty()) {
        return false;
    }
    // Later languages do not count: de-DE before en-US gives false, en-GB before de-DE gives true.
    return QLocale(uiLanguages.first()).language() == QLocale::English;
}

bool InstallEnglish(QTranslator& translator)
{
    if (!translator.load(QString::fromLatin1(kEnglishTranslation))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

bool InstallTranslationForSystem(QTranslator& translator)
{
    const QLocale system = QLocale::system();
    if (!WantsEnglish(system.language(), system.uiLanguages())) {
        return false;
    }
    return InstallEnglish(translator);
}

} // namespace transfold::app
