// SPDX-License-Identifier: GPL-3.0-or-later
#include "loopsmith/app/translation.h"

#include <QCoreApplication>

// The translation is compiled into this static library, whose resources must be registered by hand.
static void RegisterTranslationResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace, so this helper is defined before
    // loopsmith opens.
    Q_INIT_RESOURCE(loopsmith_window_translations);
}

namespace loopsmith {

namespace {

const QString kEnglishTranslation = QStringLiteral(":/i18n/loopsmith_en.qm");
const QString kJapaneseTranslation = QStringLiteral(":/i18n/loopsmith_ja.qm");

// The language the user reads first; C (none) under the C locale.
QLocale::Language FirstLanguage(const QString& messagesLocale, const QStringList& uiLanguages)
{
    // an unset locale is C as well; "C.UTF-8" is C with another character set
    const bool cLocale = messagesLocale.isEmpty() || messagesLocale == QLatin1String("C") ||
                         messagesLocale == QLatin1String("POSIX") ||
                         messagesLocale.startsWith(QLatin1String("C.")) ||
                         messagesLocale.startsWith(QLatin1String("POSIX."));
    if (cLocale || uiLanguages.isEmpty()) {
        return QLocale::C;
    }
    // Only the first entry counts: {"de-DE", "en-US"} gives German, so neither Prefers function
    // holds and the texts stay as written.
    return QLocale(uiLanguages.first()).language();
}

std::unique_ptr<QTranslator> LoadTranslation(const QString& resource)
{
    // The resources must be registered before load() looks up a ":/i18n" path, or the file would
    // not be found.
    RegisterTranslationResources();
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(resource)) {
        return nullptr;
    }
    return translator;
}

} // namespace

bool PrefersEnglish(const QString& messagesLocale, const QStringList& uiLanguages)
{
    return FirstLanguage(messagesLocale, uiLanguages) == QLocale::English;
}

bool PrefersJapanese(const QString& messagesLocale, const QStringList& uiLanguages)
{
    return FirstLanguage(messagesLocale, uiLanguages) == QLocale::Japanese;
}

QString MessagesLocale()
{
    // LC_ALL goes before LC_MESSAGES and that before LANG, and an empty value counts as unset:
    // with LC_ALL="" and only LANG="ja_JP.UTF-8" besides, the result is "ja_JP.UTF-8".
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = qEnvironmentVariable(name);
        if (!value.isEmpty()) {
            return value;
        }
    }
    return {};
}

std::unique_ptr<QTranslator> LoadEnglishTranslation()
{
    return LoadTranslation(kEnglishTranslation);
}

std::unique_ptr<QTranslator> LoadJapaneseTranslation()
{
    return LoadTranslation(kJapaneseTranslation);
}

QString WindowText(const char* source)
{
    // With no installed translation for it, translate() gives back `source` itself, so a text
    // fetched before InstallTranslation has run keeps its source form.
    return QCoreApplication::translate("loopsmith::mainform", source);
}

bool InstallTranslation(QCoreApplication& app)
{
    const QString locale = MessagesLocale();
    const QStringList languages = QLocale::system().uiLanguages();
    std::unique_ptr<QTranslator> translator;
    if (PrefersEnglish(locale, languages)) {
        translator = LoadEnglishTranslation();
    } else if (PrefersJapanese(locale, languages)) {
        translator = LoadJapaneseTranslation();
    }
    if (!translator || !QCoreApplication::installTranslator(translator.get())) {
        return false;
    }
    // installTranslator() does not take ownership. If the unique_ptr kept the translator, it would
    // be deleted on return, and its destructor would take it out of the application again.
    translator.release()->setParent(&app);
    return true;
}

} // namespace loopsmith
