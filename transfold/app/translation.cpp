// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfold/app/translation.h"

#include <QCoreApplication>
#include <QTranslator>

namespace transfold::app {

// Looks up the window's texts and picks, loads and installs the translation they come from. The
// system's locale goes through the two Wants tests, English first, and the first match leads to
// the shared Install step; with no match nothing is loaded.
QString WindowText(const char* sourceText)
{
    return QCoreApplication::translate(kWindowTextContext, sourceText);
}

namespace {

bool FirstLanguageIs(QLocale::Language wanted, QLocale::Language localeLanguage,
                     const QStringList& uiLanguages)
{
    // The empty check also guards first() below, which needs at least one entry.
    if (localeLanguage == QLocale::C || uiLanguages.isEmpty()) {
        return false;
    }
    // Only the first entry counts: with "en-US" before "ja", English matches and Japanese does
    // not.
    return QLocale(uiLanguages.first()).language() == wanted;
}

bool Install(QTranslator& translator, const char* resource)
{
    // A failed load returns before the translator is registered with the application.
    if (!translator.load(QString::fromLatin1(resource))) {
        return false;
    }
    return QCoreApplication::installTranslator(&translator);
}

} // namespace

bool WantsEnglish(QLocale::Language localeLanguage, const QStringList& uiLanguages)
{
    return FirstLanguageIs(QLocale::English, localeLanguage, uiLanguages);
}

bool WantsJapanese(QLocale::Language localeLanguage, const QStringList& uiLanguages)
{
    return FirstLanguageIs(QLocale::Japanese, localeLanguage, uiLanguages);
}

bool InstallEnglish(QTranslator& translator)
{
    return Install(translator, kEnglishTranslation);
}

bool InstallJapanese(QTranslator& translator)
{
    return Install(translator, kJapaneseTranslation);
}

bool InstallTranslationForSystem(QTranslator& translator)
{
    const QLocale system = QLocale::system();
    if (WantsEnglish(system.language(), system.uiLanguages())) {
        return InstallEnglish(translator);
    }
    if (WantsJapanese(system.language(), system.uiLanguages())) {
        return InstallJapanese(translator);
    }
    return false;
}

} // namespace transfold::app
